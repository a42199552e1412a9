// The overview page: the home bar, then the information card beside a column of the battery,
// storage and inspection cards; the detail dialogs and the list of stored inspections open over it.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

Item {
    id: page
    objectName: "overviewPage"
    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        Text {
            objectName: "homeTitle"
            Layout.fillWidth: true
            Layout.topMargin: 14; Layout.bottomMargin: 14
            Layout.leftMargin: 30; Layout.rightMargin: 30
            text: OverviewView.title; textFormat: Text.PlainText
            font.pixelSize: 15; font.bold: true; color: Theme.text
            maximumLineCount: 1; elide: Text.ElideRight
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            clip: true
            Item {
                width: scroll.availableWidth
                implicitHeight: cards.implicitHeight + 50
                // As tall as the view when the cards are stretched to it.
                height: Math.max(implicitHeight, scroll.availableHeight)
                RowLayout {
                    id: cards
                    x: 30; y: 20
                    width: parent.width - 60
                    height: parent.height - 50
                    spacing: 16
                    OverviewInfoCard {
                        rows: OverviewView.infoRows
                        texts: OverviewView.texts
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.minimumWidth: 0
                    }
                    ColumnLayout {
                        // The cards' own width: the information card gives way first.
                        Layout.preferredWidth: 290; Layout.maximumWidth: 290
                        Layout.minimumWidth: 290
                        Layout.fillHeight: true
                        spacing: 16
                        OverviewBatteryCard {
                            battery: OverviewView.battery
                            texts: OverviewView.texts
                            Layout.fillWidth: true
                        }
                        OverviewStorageCard {
                            storage: OverviewView.storage
                            texts: OverviewView.texts
                            Layout.fillWidth: true
                        }
                        OverviewInspectCard {
                            inspection: OverviewView.inspection
                            texts: OverviewView.texts
                            Layout.fillWidth: true; Layout.fillHeight: true
                        }
                    }
                }
            }
        }
    }
    DeviceDetailsDialog {}
    BatteryDialog {}
    StorageDialog {}
    ICloudDialog {}
    HistoryDialog {}
}
