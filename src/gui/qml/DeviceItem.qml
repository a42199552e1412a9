// One device of the list: icon, name, model line and status dot.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    id: item
    required property string udid
    required property string title
    required property string subtitle
    required property color dot
    required property bool selected
    // The list has the keyboard's focus: the chosen phone carries a ring.
    property bool focusShown: false
    objectName: "device:" + udid
    radius: 8
    implicitHeight: row.implicitHeight + 18
    color: item.selected ? win.t.selectedItem : (hover.hovered ? win.t.hoveredItem : "transparent")
    border.width: item.selected && item.focusShown ? 2 : 0
    border.color: win.t.accent
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title + ", " + item.subtitle
    Accessible.selected: item.selected
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: Shell.select(item.udid) }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 9; anchors.bottomMargin: 9; anchors.leftMargin: 10; anchors.rightMargin: 10
        spacing: 10
        Icon { name: "device"; tint: win.t.muted; size: 20 }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Text {
                objectName: "title"
                text: item.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13; font.weight: Font.DemiBold
                color: win.t.text
                Layout.fillWidth: true
            }
            Muted {
                objectName: "subtitle"
                text: item.subtitle
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
        Rectangle { objectName: "dot"; width: 8; height: 8; radius: 4; color: item.dot }
    }
}
