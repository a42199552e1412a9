// iCloud details: what the device syncs, and its backup.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "icloudDialog"
    // Filled only while open, so that an arriving overview does not build closed dialogs.
    readonly property var d: wanted ? OverviewModel.icloudDetails : ({})
    name: "icloud"
    title: OverviewModel.texts.iCloudDetailsTitle
    wanted: OverviewModel.icloudShown
    width: 460
    OverviewCard {
        objectName: "syncCard"
        Layout.fillWidth: true
        padTop: 12; padRight: 18
        Text {
            Layout.bottomMargin: 4
            text: OverviewModel.texts.iCloudSyncTitle; font.pixelSize: 13; font.bold: true
            color: Theme.text
        }
        Repeater {
            model: d.sync || []
            delegate: OverviewKeyValue { row: modelData }
        }
        Muted {
            Layout.fillWidth: true; Layout.topMargin: 4
            text: OverviewModel.texts.iCloudSyncNote; wrapMode: Text.WordWrap
        }
    }
    OverviewCard {
        objectName: "backupCard"
        Layout.fillWidth: true
        padTop: 12; padRight: 18
        Repeater {
            model: d.backup || []
            delegate: OverviewKeyValue { row: modelData }
        }
    }
}
