// A card of the report page: rounded, bordered, with a one-pixel shadow below it.
import QtQuick
import Velkaro

Rectangle {
    radius: 10
    color: Theme.background
    border.color: Theme.border
    border.width: 1
    // A plain rectangle for the shadow: the software renderer drops layer effects.
    Rectangle {
        z: -1; x: 0; y: 1; width: parent.width; height: parent.height
        radius: parent.radius; color: Theme.shadow
    }
}
