// One labelled value of a dialog: muted label, the value on the right in its colour.
import QtQuick
import QtQuick.Layouts

RowLayout {
    property var row
    property string family: ""
    objectName: "row/" + row.label
    Layout.fillWidth: true
    Layout.topMargin: 6; Layout.bottomMargin: 6
    spacing: 12
    Text {
        text: row.label; textFormat: Text.PlainText
        font.pixelSize: 13; color: win.t.muted; maximumLineCount: 1
    }
    Item { Layout.fillWidth: true }
    TextEdit {
        objectName: "value"
        text: row.value; textFormat: TextEdit.PlainText
        readOnly: true; selectByMouse: true
        font.pixelSize: 13; font.weight: row.strong ? 600 : 400
        font.family: family !== "" ? family : font.family
        color: row.color !== undefined ? row.color : win.t.text
        horizontalAlignment: TextEdit.AlignRight
    }
}
