// The verdict card: the verdict in its colour and one chip per status.
import QtQuick
import Velkaro
import QtQuick.Layouts

ReportCard {
    id: card
    readonly property ReportVerdictCard verdict: ReportView.verdict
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
            // One place per status, the empty ones hidden, kept from one report to the next.
            Repeater {
                model: card.verdict.chips
                delegate: Text {
                    required property int index
                    required property string caption
                    required property color paint
                    objectName: "chip" + index
                    visible: caption !== ""
                    text: caption; textFormat: Text.PlainText
                    font.pixelSize: 12; font.weight: 600; color: paint
                    maximumLineCount: 1
                }
            }
        }
    }
}
