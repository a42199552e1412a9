// The editor a report text lays on itself while it can be selected: same font, width and
// wrapping, drawing only the selection over the plain text below.
import QtQuick
import Velkaro

TextEdit {
    required property Text target
    width: target.width
    text: target.text; textFormat: TextEdit.PlainText; wrapMode: target.wrapMode
    horizontalAlignment: target.horizontalAlignment
    font.pixelSize: target.font.pixelSize
    color: "transparent"
    readOnly: true; selectByMouse: true
    onSelectedTextChanged: target.holdsSelection = selectedText !== ""
}
