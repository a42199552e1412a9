// Battery details: the drawn battery with the charge rows, the health rows with the ring, and
// every battery reading, then the notes.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "batteryDialog"
    readonly property OverviewBatteryDetails details: OverviewView.batteryDetails
    which: OverviewView.Battery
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
                    level: dialog.wanted ? dialog.details.level : -1
                    theme: Theme
                }
                ColumnLayout {
                    Layout.fillWidth: true; Layout.topMargin: 8
                    spacing: 0
                    Repeater {
                        // Filled only while open, so that an arriving overview does not build
                        // closed dialogs.
                        model: dialog.wanted ? dialog.details.chargeRows : null
                        delegate: OverviewKeyValue {}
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
                            model: dialog.wanted ? dialog.details.healthRows : null
                            delegate: OverviewKeyValue {}
                        }
                    }
                    Item {
                        visible: dialog.details.ringShown
                        implicitWidth: 64; implicitHeight: 64
                        Accessible.name: dialog.details.ringLabel
                        RingItem {
                            objectName: "healthRing"
                            anchors.fill: parent
                            fraction: dialog.details.ringFraction
                            color: dialog.details.ringColor
                            theme: Theme
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: dialog.details.ringLabel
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
                model: dialog.wanted ? dialog.details.readings : null
                delegate: OverviewKeyValue {}
            }
            Item { Layout.fillHeight: true }
        }
    }
    Repeater {
        model: dialog.wanted ? dialog.details.notes : null
        delegate: Muted {
            id: noteText
            required property string note
            Layout.fillWidth: true
            text: noteText.note; wrapMode: Text.WordWrap
        }
    }
}
