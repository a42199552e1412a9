// Below the checks table: the items to check by hand and the items that could not be read, each
// card only when it has items.
import QtQuick
import Velkaro
import QtQuick.Layouts

Column {
    id: notes
    readonly property ReportTexts texts: ReportView.texts
    spacing: 16
    topPadding: visible ? 16 : 0
    visible: ReportView.manualRows.count > 0 || ReportView.errorRows.count > 0
    ReportCard {
        objectName: "manual"
        visible: ReportView.manualRows.count > 0
        width: parent.width
        height: manualColumn.implicitHeight + 28
        ColumnLayout {
            id: manualColumn
            x: 16; y: 14; width: parent.width - 32
            spacing: 8
            RowLayout {
                spacing: 8
                Icon { Layout.alignment: Qt.AlignTop; name: "hand"; tint: Theme.infoBlue; size: 16 }
                Text {
                    Layout.alignment: Qt.AlignTop
                    text: notes.texts.manualTitle; textFormat: Text.PlainText
                    font.pixelSize: 13; font.bold: true; color: Theme.text
                }
            }
            // The hint on a line of its own: beside the title it wraps into a narrow column.
            Text {
                Layout.fillWidth: true
                Layout.topMargin: -4
                text: notes.texts.manualHint; textFormat: Text.PlainText
                font.pixelSize: 12; color: Theme.muted; wrapMode: Text.WordWrap
            }
            Repeater {
                model: ReportView.manualRows
                // Placed by hand: a layout sizes a wrapping text by its unwrapped height.
                delegate: Item {
                    id: manualItem
                    required property string caption
                    Layout.fillWidth: true
                    implicitHeight: note.implicitHeight
                    Rectangle {
                        x: 2; y: 7
                        width: 5; height: 5; radius: 3; color: Theme.muted
                    }
                    ReportText { id: note; x: 15; width: parent.width - x; text: manualItem.caption }
                }
            }
        }
    }
    ReportCard {
        objectName: "errors"
        visible: ReportView.errorRows.count > 0
        width: parent.width
        height: errorsColumn.implicitHeight + 28
        ColumnLayout {
            id: errorsColumn
            x: 16; y: 14; width: parent.width - 32
            spacing: 6
            Text {
                text: notes.texts.errorsTitle; textFormat: Text.PlainText
                font.pixelSize: 13; font.bold: true; color: Theme.warning
            }
            Repeater {
                model: ReportView.errorRows
                delegate: Item {
                    id: errorItem
                    required property string caption
                    Layout.fillWidth: true
                    implicitHeight: error.implicitHeight
                    ReportText {
                        id: error
                        width: parent.width
                        text: errorItem.caption; size: 12; color: Theme.muted
                    }
                }
            }
        }
    }
}
