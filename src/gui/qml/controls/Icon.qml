// An icon of the set in a colour, `size` tall and wide.
import QtQuick
import Velkaro

// An item around the image: layouts size a child by its implicit size, which for an image is its
// source's, drawn at twice the size for sharp edges.
Item {
    property string name
    property color tint
    property int size: 20
    implicitWidth: size
    implicitHeight: size
    width: size
    height: size
    Image {
        anchors.fill: parent
        sourceSize.width: parent.size * 2
        sourceSize.height: parent.size * 2
        source: Shell.icon(parent.name, parent.tint)
    }
}
