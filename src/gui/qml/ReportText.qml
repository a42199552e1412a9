// Selectable, wrapping plain text of the report: a phone's words are never read as markup.
import QtQuick

TextEdit {
    readOnly: true
    selectByMouse: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    color: win.t.text
    font.pixelSize: 13
}
