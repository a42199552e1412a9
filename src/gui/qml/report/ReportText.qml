// A report text on its own, selectable while the pointer is over it. Hover handlers cost the
// window a walk through their items at every frame, so the checks table's texts share their
// line's instead (LineText).
import QtQuick
import Velkaro

LineText {
    readonly property alias hovered: hover.hovered
    pointerOver: hover.hovered
    HoverHandler { id: hover }
}
