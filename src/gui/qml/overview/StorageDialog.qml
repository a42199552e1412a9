// Storage details: the usage bar with its legend, then the storage chip's facts and its transfer
// limits.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "storageDialog"
    readonly property OverviewStorageDetails details: OverviewView.storageDetails
    which: OverviewView.Storage
    title: dialog.details.title
    wanted: OverviewView.storageShown
    width: 760
    gap: 14
    OverviewCard {
        objectName: "usageCard"
        visible: dialog.details.showUsage
        Layout.fillWidth: true
        padTop: 18; padRight: 20
        spacing: 14
        StorageBarItem {
            objectName: "storageBar"
            Layout.fillWidth: true
            implicitHeight: 22
            // Filled only while open, so that an arriving overview does not build closed dialogs.
            total: dialog.wanted ? dialog.details.total : 0
            usage: dialog.wanted ? dialog.details.usage : []
            theme: Theme
        }
        Flow {
            Layout.fillWidth: true
            spacing: 28
            Repeater {
                model: dialog.wanted ? dialog.details.legend : null
                delegate: Column {
                    id: legendEntry
                    required property string label
                    required property string bytes
                    required property color color
                    objectName: "legend/" + label
                    spacing: 2
                    Row {
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; radius: 4; color: legendEntry.color
                        }
                        Muted { text: legendEntry.label }
                    }
                    Text {
                        objectName: "bytes"
                        leftPadding: 14
                        text: legendEntry.bytes; font.pixelSize: 13; color: Theme.text
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Muted {
            objectName: "appsNote"
            Layout.fillWidth: true
            visible: dialog.details.appsNote !== ""
            text: dialog.details.appsNote; wrapMode: Text.WordWrap
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        StorageFieldsCard {
            objectName: "fields/info"
            title: OverviewView.texts.storageInfoTitle
            rows: dialog.details.info
            count: dialog.wanted ? dialog.details.info.count : 0
            filled: dialog.wanted
            mono: false
        }
        StorageFieldsCard {
            objectName: "fields/limits"
            title: OverviewView.texts.storageLimitsTitle
            rows: dialog.details.limits
            count: dialog.wanted ? dialog.details.limits.count : 0
            filled: dialog.wanted
            mono: true
        }
    }
}
