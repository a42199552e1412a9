// One labelled value of a dialog: muted label, the value on the right in its colour.
import QtQuick
import Velkaro
import QtQuick.Layouts

RowLayout {
    property var row
    property string family: ""
    objectName: "row/" + row.label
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
        font.family: family !== "" ? family : font.family
        color: row.color !== undefined ? row.color : Theme.text
        horizontalAlignment: TextEdit.AlignRight
    }
}
