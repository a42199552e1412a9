// One labelled value of a dialog: muted label, the value on the right in its colour. A delegate
// of a key-value model, whose roles fill it.
import QtQuick
import Velkaro
import QtQuick.Layouts

RowLayout {
    id: row
    required property string label
    required property string value
    required property color color
    required property bool strong
    property string family: ""
    objectName: "row/" + label
    Layout.fillWidth: true
    Layout.topMargin: 6; Layout.bottomMargin: 6
    spacing: 12
    // The label gives way, wrapping between words; the value keeps its one line.
    Text {
        objectName: "label"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: row.label; textFormat: Text.PlainText
        font.pixelSize: 13; color: Theme.muted; wrapMode: Text.WordWrap
    }
    TextEdit {
        objectName: "value"
        Layout.alignment: Qt.AlignTop | Qt.AlignRight
        text: row.value; textFormat: TextEdit.PlainText
        readOnly: true; selectByMouse: true
        font.pixelSize: 13; font.weight: row.strong ? 600 : 400
        font.family: row.family !== "" ? row.family : font.family
        color: row.color
        horizontalAlignment: TextEdit.AlignRight
    }
}
