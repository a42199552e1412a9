// One device of the list: icon, name, model line and status dot.
import QtQuick
import QtQuick.Layouts

Rectangle {
    id: item
    property var device
    objectName: "device:" + device.udid
    radius: 8
    implicitHeight: row.implicitHeight + 18
    color: device.shown ? win.t.selectedItem : (hover.hovered ? win.t.hoveredItem : "transparent")
    Accessible.name: device.title
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: shell.select(item.device.udid) }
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
                text: item.device.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13; font.weight: Font.DemiBold
                color: win.t.text
                Layout.fillWidth: true
            }
            Muted {
                objectName: "subtitle"
                text: item.device.subtitle
                elide: Text.ElideRight
                maximumLineCount: 1
                Layout.fillWidth: true
            }
        }
        Rectangle { objectName: "dot"; width: 8; height: 8; radius: 4; color: item.device.dot }
    }
}
