// Wrapping plain text of the report that can be selected and copied: a phone's words are never
// read as markup. A selectable text costs several times a plain one to make and a page holds
// dozens, so it is drawn plain, and while the pointer is over it (`pointerOver`, which the
// checks table's line sets for all its texts from its one hover handler) or it holds a selection
// an editor of the same font and width lies on it that draws only the selection: nothing moves.
import QtQuick

Text {
    id: root
    property int size: 13
    property bool pointerOver: false
    readonly property bool selectable: editor.item !== null
    property bool holdsSelection: false
    // Set for a phone's values such as a UDID, which have no space to break at: they break
    // between words where they can, else anywhere. Words of a language never break inside.
    property bool wrapAnywhereIntended: false
    textFormat: Text.PlainText
    wrapMode: wrapAnywhereIntended ? Text.Wrap : Text.WordWrap
    color: win.t.text
    font.pixelSize: size

    // The loader takes the editor's size; the editor's width follows the text's only while it
    // exists, so that laying the page out does not evaluate it for every text.
    Loader {
        id: editor
        active: root.pointerOver || root.holdsSelection
        sourceComponent: TextEdit {
            width: root.width
            text: root.text; textFormat: TextEdit.PlainText; wrapMode: root.wrapMode
            horizontalAlignment: root.horizontalAlignment
            font.pixelSize: root.size
            // The plain text below draws the words; this draws the selection over them.
            color: "transparent"
            readOnly: true; selectByMouse: true
            onSelectedTextChanged: root.holdsSelection = selectedText !== ""
        }
    }
}
