// Battery details: the drawn battery with the charge rows, the health rows with the ring, and
// every battery reading, then the notes.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "batteryDialog"
    // Filled only while open, so that an arriving overview does not build closed dialogs.
    readonly property var d: wanted ? OverviewView.batteryDetails : ({})
    name: "battery"
    title: OverviewView.texts.batteryDetailsTitle
    wanted: OverviewView.batteryShown
    width: 720
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        ColumnLayout {
            Layout.preferredWidth: 310; Layout.maximumWidth: 310
            Layout.fillHeight: true
            spacing: 12
            OverviewCard {
                objectName: "chargeCard"
                Layout.fillWidth: true
                padTop: 16; padRight: 18
                spacing: 8
                BatteryGlyphItem {
                    objectName: "batteryGlyph"
                    Layout.fillWidth: true
                    implicitHeight: 84
                    level: d.level !== undefined ? d.level : -1
                    theme: Theme
                }
                ColumnLayout {
                    Layout.fillWidth: true; Layout.topMargin: 8
                    spacing: 0
                    Repeater {
                        model: d.chargeRows || []
                        delegate: OverviewKeyValue { row: modelData }
                    }
                }
            }
            OverviewCard {
                objectName: "healthCard"
                Layout.fillWidth: true
                Layout.fillHeight: true
                padTop: 12; padRight: 18
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 16
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Repeater {
                            model: d.healthRows || []
                            delegate: OverviewKeyValue { row: modelData }
                        }
                    }
                    Item {
                        visible: d.ring ? d.ring.shown : false
                        implicitWidth: 64; implicitHeight: 64
                        Accessible.name: d.ring ? d.ring.label || "" : ""
                        RingItem {
                            objectName: "healthRing"
                            anchors.fill: parent
                            fraction: d.ring ? d.ring.fraction || 0 : 0
                            color: d.ring && d.ring.color ? d.ring.color : "transparent"
                            theme: Theme
                        }
                        Text {
                            anchors.centerIn: parent
                            text: d.ring ? d.ring.label || "" : ""
                            font.pixelSize: 13; font.bold: true; color: Theme.text
                        }
                    }
                }
            }
        }
        OverviewCard {
            objectName: "readingsCard"
            Layout.fillWidth: true
            Layout.fillHeight: true
            padTop: 10; padRight: 18
            Repeater {
                model: d.readings || []
                delegate: OverviewKeyValue { row: modelData }
            }
            Item { Layout.fillHeight: true }
        }
    }
    Repeater {
        model: d.notes || []
        delegate: Muted {
            Layout.fillWidth: true
            text: modelData; wrapMode: Text.WordWrap
        }
    }
}
