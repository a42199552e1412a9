// The verdict card: the verdict in its colour and one chip per status.
import QtQuick
import Velkaro
import QtQuick.Layouts

ReportCard {
    id: card
    // Read once per change: each read of the view model's map or list makes a new JS copy of it.
    readonly property var verdict: ReportView.verdict
    objectName: "verdict"
    implicitHeight: column.implicitHeight + 32
    ColumnLayout {
        id: column
        x: 18; y: 16; width: parent.width - 36
        spacing: 12
        RowLayout {
            spacing: 12
            Rectangle {
                width: 40; height: 40; radius: 20; color: card.verdict.color
                Icon { anchors.centerIn: parent; name: card.verdict.icon; tint: Theme.white; size: 22 }
            }
            Text {
                objectName: "verdictText"
                Layout.fillWidth: true
                text: card.verdict.text; textFormat: Text.PlainText
                font.pixelSize: 14; font.bold: true; color: card.verdict.color
                wrapMode: Text.WordWrap
            }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 12
            // One place per status, kept from one report to the next.
            Repeater {
                model: 5
                delegate: Text {
                    readonly property var chip: card.verdict.chips[index] || {text: "", color: "transparent"}
                    objectName: "chip" + index
                    visible: index < card.verdict.chips.length
                    text: chip.text; textFormat: Text.PlainText
                    font.pixelSize: 12; font.weight: 600; color: chip.color
                    maximumLineCount: 1
                }
            }
        }
    }
}
