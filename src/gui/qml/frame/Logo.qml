// The program's mark: the inspect icon in white on the violet gradient.
import QtQuick
import Velkaro

Rectangle {
    property int iconSize: 20
    radius: 9
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Theme.logoFrom }
        GradientStop { position: 1; color: Theme.logoTo }
    }
    rotation: 0
    Icon { anchors.centerIn: parent; name: "inspect"; tint: Theme.white; size: parent.iconSize }
}
