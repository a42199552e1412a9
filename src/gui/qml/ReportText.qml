// Wrapping plain text of the report that can be selected and copied: a phone's words are never
// read as markup. A selectable text costs several times a plain one to make and a page holds
// dozens, so it is drawn plain and becomes selectable while the pointer is over it or while it
// holds a selection; both draw the same font at the same width, so nothing moves.
import QtQuick

Item {
    id: root
    property string text
    property color color: win.t.text
    property int size: 13
    readonly property bool selectable: loader.item instanceof TextEdit
    readonly property alias hovered: hover.hovered
    // The loader's size, not its item's: a text works out its size when first asked and announces
    // it while being asked, which a binding that asks the text itself takes for a loop.
    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    HoverHandler { id: hover }
    property bool holdsSelection: false
    Loader {
        id: loader
        width: root.width
        sourceComponent: hover.hovered || root.holdsSelection ? editable : plain
    }
    Component {
        id: plain
        Text {
            text: root.text; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            color: root.color; font.pixelSize: root.size
        }
    }
    Component {
        id: editable
        TextEdit {
            text: root.text; textFormat: TextEdit.PlainText; wrapMode: TextEdit.WordWrap
            color: root.color; font.pixelSize: root.size
            readOnly: true; selectByMouse: true
            onSelectedTextChanged: root.holdsSelection = selectedText !== ""
        }
    }
}
