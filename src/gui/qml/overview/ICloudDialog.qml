// iCloud details: what the device syncs, and its backup.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "icloudDialog"
    readonly property OverviewICloudDetails details: OverviewView.icloudDetails
    which: OverviewView.ICloud
    title: OverviewView.texts.iCloudDetailsTitle
    wanted: OverviewView.icloudShown
    width: 460
    OverviewCard {
        objectName: "syncCard"
        Layout.fillWidth: true
        padTop: 12; padRight: 18
        Text {
            textFormat: Text.PlainText
            Layout.bottomMargin: 4
            text: OverviewView.texts.iCloudSyncTitle; font.pixelSize: 13; font.bold: true
            color: Theme.text
        }
        Repeater {
            // Filled only while open, so that an arriving overview does not build closed dialogs.
            model: dialog.wanted ? dialog.details.sync : null
            delegate: OverviewKeyValue {}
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
            model: dialog.wanted ? dialog.details.backup : null
            delegate: OverviewKeyValue {}
        }
    }
}
