// The facts card: nine rows of the device's key facts, masked while identifiers are hidden.
import QtQuick
import Velkaro
import QtQuick.Layouts

ReportCard {
    id: card
    objectName: "facts"
    // The label column takes the width its longest label needs in this language, at most 130;
    // longer labels wrap between words.
    readonly property real labelWidth: ReportView.factsLabelWidth
    // What the card needs to show a serial number beside its label.
    readonly property real wanted: labelWidth + 10 + 36 + 104
    implicitHeight: column.implicitHeight + 28

    ColumnLayout {
        id: column
        x: 18; y: 14; width: parent.width - 36
        spacing: 4
        Text {
            Layout.bottomMargin: 4
            text: ReportView.texts.factsTitle; textFormat: Text.PlainText
            font.pixelSize: 13; font.bold: true; color: Theme.text
        }
        // Changed in place, so that new facts change texts instead of making rows again.
        Repeater {
            model: ReportView.facts
            // Placed by hand: a row layout kept the label at its first width after the column's
            // width changed with the language.
            delegate: Item {
                id: fact
                required property string label
                required property string value
                required property bool muted
                objectName: "fact:" + fact.label
                Layout.fillWidth: true
                Layout.topMargin: 4; Layout.bottomMargin: 4
                implicitHeight: Math.max(factLabel.implicitHeight, factValue.implicitHeight)
                Text {
                    id: factLabel
                    width: ReportView.factsLabelWidth
                    text: fact.label; textFormat: Text.PlainText
                    font.pixelSize: 12; color: Theme.muted; wrapMode: Text.WordWrap
                }
                ReportText {
                    id: factValue
                    objectName: "value"
                    x: ReportView.factsLabelWidth + 10
                    width: parent.width - x
                    text: fact.value
                    size: 12; color: fact.muted ? Theme.muted : Theme.text
                }
            }
        }
    }
}
