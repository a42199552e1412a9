// iCloud details: what the device syncs, and its backup.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "icloudDialog"
    // Filled only while open, so that an arriving overview does not build closed dialogs.
    readonly property var d: wanted ? OverviewView.icloudDetails : ({})
    name: "icloud"
    title: OverviewView.texts.iCloudDetailsTitle
    wanted: OverviewView.icloudShown
    width: 460
    OverviewCard {
        objectName: "syncCard"
        Layout.fillWidth: true
        padTop: 12; padRight: 18
        Text {
            Layout.bottomMargin: 4
            text: OverviewView.texts.iCloudSyncTitle; font.pixelSize: 13; font.bold: true
            color: Theme.text
        }
        Repeater {
            model: d.sync || []
            delegate: OverviewKeyValue { row: modelData }
        }
        Muted {
            Layout.fillWidth: true; Layout.topMargin: 4
            text: OverviewView.texts.iCloudSyncNote; wrapMode: Text.WordWrap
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
