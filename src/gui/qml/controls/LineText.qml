// Wrapping plain text of the report that can be selected and copied: a phone's words are never
// read as markup. A selectable text costs several times a plain one to make and a page holds
// dozens, so it is drawn plain, and while the pointer is over it (`pointerOver`, which the
// checks table's line sets for its texts from its one hover handler) or it holds a selection
// an editor of the same font and width lies on it that draws only the selection: nothing moves.
// The editor is made only then, without a loader waiting in every text.
import QtQuick
import Velkaro

Text {
    id: root
    property int size: 13
    property bool pointerOver: false
    property bool holdsSelection: false
    property Item editor: null
    readonly property bool selectable: editor !== null
    // Set for a phone's values such as a UDID, which have no space to break at: they break
    // between words where they can, else anywhere. Words of a language never break inside.
    property bool wrapAnywhereIntended: false
    textFormat: Text.PlainText
    wrapMode: wrapAnywhereIntended ? Text.Wrap : Text.WordWrap
    color: Theme.text
    font.pixelSize: size

    onPointerOverChanged: followPointer()
    onHoldsSelectionChanged: followPointer()
    function followPointer() {
        const wanted = pointerOver || holdsSelection
        if (wanted && editor === null) {
            editor = Qt.createComponent("../dialogs/SelectionEditor.qml").createObject(root, {target: root})
        } else if (!wanted && editor !== null) {
            editor.destroy()
            editor = null
        }
    }
}
