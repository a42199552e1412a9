// Storage details: the usage bar with its legend, then the storage chip's facts and its transfer
// limits.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "storageDialog"
    // Filled only while open, so that an arriving overview does not build closed dialogs.
    readonly property var d: wanted ? OverviewView.storageDetails : ({})
    name: "storage"
    title: d.title || ""
    wanted: OverviewView.storageShown
    width: 760
    gap: 14
    OverviewCard {
        objectName: "usageCard"
        visible: d.showUsage || false
        Layout.fillWidth: true
        padTop: 18; padRight: 20
        spacing: 14
        StorageBarItem {
            objectName: "storageBar"
            Layout.fillWidth: true
            implicitHeight: 22
            total: d.total || 0
            usage: d.usage || []
            theme: Theme
        }
        Flow {
            Layout.fillWidth: true
            spacing: 28
            Repeater {
                model: d.legend || []
                delegate: Column {
                    objectName: "legend/" + modelData.label
                    spacing: 2
                    Row {
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 8; height: 8; radius: 4; color: modelData.color
                        }
                        Muted { text: modelData.label }
                    }
                    Text {
                        objectName: "bytes"
                        leftPadding: 14
                        text: modelData.bytes; font.pixelSize: 13; color: Theme.text
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Muted {
            objectName: "appsNote"
            Layout.fillWidth: true
            visible: (d.appsNote || "") !== ""
            text: d.appsNote || ""; wrapMode: Text.WordWrap
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        Repeater {
            model: [
                {key: "info", title: OverviewView.texts.storageInfoTitle, fields: d.info || [], mono: false},
                {key: "limits", title: OverviewView.texts.storageLimitsTitle, fields: d.limits || [], mono: true}
            ]
            delegate: OverviewCard {
                objectName: "fields/" + modelData.key
                readonly property var card: modelData
                visible: card.fields.length > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 1
                padTop: 12; padRight: 18
                Text {
                    Layout.bottomMargin: 4
                    text: card.title; font.pixelSize: 13; font.bold: true; color: Theme.text
                }
                Repeater {
                    model: card.fields
                    delegate: OverviewKeyValue {
                        row: modelData
                        Layout.topMargin: 5; Layout.bottomMargin: 5
                        family: card.mono ? OverviewView.monospacedFamily : ""
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
