// An icon of the set in a colour, `size` tall and wide.
import QtQuick
import Velkaro

Image {
    property string name
    property color tint
    property int size: 20
    width: size
    height: size
    sourceSize: Qt.size(size * 2, size * 2)
    source: Shell.icon(name, tint)
}
