// A text link with an optional icon: accent with a pointing hand while enabled, muted and inert
// while not. Colours come from the view model.
import QtQuick
import Velkaro

Item {
    id: link
    property string label
    property string icon
    property bool active: true
    property color color
    property color hoverColor
    signal clicked()
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.Link
    Accessible.name: label
    Accessible.onPressAction: if (active) link.clicked()
    // Tab reaches an enabled link; Enter or Space follows it.
    activeFocusOnTab: active
    Keys.onReturnPressed: if (active) link.clicked()
    Keys.onEnterPressed: if (active) link.clicked()
    Keys.onSpacePressed: if (active) link.clicked()
    Rectangle {
        anchors.fill: parent; anchors.margins: -3
        visible: link.activeFocus
        color: "transparent"; radius: 4
        border.width: 2; border.color: link.color
    }
    readonly property color shown: active && area.containsMouse ? hoverColor : color
    Row {
        id: row
        spacing: 3
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: link.label; textFormat: Text.PlainText
            font.pixelSize: 13; color: link.shown
        }
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            visible: link.icon !== ""; name: link.icon || "external"; tint: link.shown; size: 12
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        enabled: link.active
        hoverEnabled: true
        cursorShape: link.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: link.clicked()
    }
}
