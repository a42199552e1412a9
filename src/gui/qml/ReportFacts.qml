// The facts card: nine rows of the device's key facts, masked while identifiers are hidden.
import QtQuick
import QtQuick.Layouts

ReportCard {
    objectName: "facts"
    implicitHeight: column.implicitHeight + 28
    ColumnLayout {
        id: column
        x: 18; y: 14; width: parent.width - 36
        spacing: 4
        Text {
            Layout.bottomMargin: 4
            text: report.texts.factsTitle; textFormat: Text.PlainText
            font.pixelSize: 13; font.bold: true; color: win.t.text
        }
        Repeater {
            model: report.facts
            delegate: RowLayout {
                objectName: "fact:" + modelData.label
                Layout.fillWidth: true
                Layout.topMargin: 4; Layout.bottomMargin: 4
                spacing: 10
                Text {
                    Layout.preferredWidth: 76
                    Layout.alignment: Qt.AlignTop
                    text: modelData.label; textFormat: Text.PlainText
                    font.pixelSize: 12; color: win.t.muted; wrapMode: Text.Wrap
                }
                ReportText {
                    objectName: "value"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: modelData.value
                    font.pixelSize: 12; color: modelData.muted ? win.t.muted : win.t.text
                }
            }
        }
    }
}
