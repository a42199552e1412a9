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
    // The chip's facts or its limits, as a card hidden while it has no row.
    component FieldsCard: OverviewCard {
        id: fieldsCard
        property string title
        property VariantRows rows
        property int count
        property bool mono
        // Filled only while the dialog is open.
        property bool filled
        visible: fieldsCard.count > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 1
        padTop: 12; padRight: 18
        Text {
            Layout.bottomMargin: 4
            text: fieldsCard.title; font.pixelSize: 13; font.bold: true; color: Theme.text
        }
        Repeater {
            model: fieldsCard.filled ? fieldsCard.rows : null
            delegate: OverviewKeyValue {
                Layout.topMargin: 5; Layout.bottomMargin: 5
                family: fieldsCard.mono ? OverviewView.monospacedFamily : ""
            }
        }
        Item { Layout.fillHeight: true }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        FieldsCard {
            objectName: "fields/info"
            title: OverviewView.texts.storageInfoTitle
            rows: dialog.details.info
            count: dialog.wanted ? dialog.details.info.count : 0
            filled: dialog.wanted
            mono: false
        }
        FieldsCard {
            objectName: "fields/limits"
            title: OverviewView.texts.storageLimitsTitle
            rows: dialog.details.limits
            count: dialog.wanted ? dialog.details.limits.count : 0
            filled: dialog.wanted
            mono: true
        }
    }
}
