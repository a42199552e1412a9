// A card: a column on the background with a thin border and a soft shadow. Callers set the
// paddings (top, right, bottom, left) and the gap.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    id: card
    default property alias content: column.data
    property int padTop: 14
    property int padRight: 16
    property int padBottom: padTop
    property int padLeft: padRight
    property alias spacing: column.spacing
    implicitWidth: column.implicitWidth + padLeft + padRight
    implicitHeight: column.implicitHeight + padTop + padBottom
    radius: 10
    color: Theme.background
    border.color: Theme.border
    border.width: 1
    // A plain rectangle for the shadow: the software renderer drops layer effects.
    Rectangle {
        z: -1; x: 0; y: 1; width: parent.width; height: parent.height
        radius: 10; color: Theme.shadow
    }
    ColumnLayout {
        id: column
        x: card.padLeft; y: card.padTop
        width: card.width - card.padLeft - card.padRight
        height: card.height - card.padTop - card.padBottom
        spacing: 0
    }
}
