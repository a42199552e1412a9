// One device of the list: icon, name, model line and status dot.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

Rectangle {
    id: item
    required property string udid
    required property string title
    required property string subtitle
    required property string link
    required property color dot
    required property bool dotHollow
    required property string dotTip
    required property bool selected
    // The list has the keyboard's focus: the chosen phone carries a ring.
    property bool focusShown: false
    objectName: "device:" + udid
    radius: 8
    implicitHeight: row.implicitHeight + 18
    color: item.selected ? Theme.selectedItem : (hover.hovered ? Theme.hoveredItem : "transparent")
    border.width: item.selected && item.focusShown ? 2 : 0
    border.color: Theme.accent
    Accessible.role: Accessible.ListItem
    Accessible.name: item.title + ", " + item.subtitle + (item.link !== "" ? " · " + item.link : "")
    Accessible.description: item.dotTip
    Accessible.selected: item.selected
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: Shell.select(item.udid) }
    RowLayout {
        id: row
        anchors.fill: parent
        anchors.topMargin: 9; anchors.bottomMargin: 9; anchors.leftMargin: 10; anchors.rightMargin: 10
        spacing: 10
        Icon { name: "device"; tint: Theme.muted; size: 20 }
        ColumnLayout {
            spacing: 1
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Text {
                objectName: "title"
                // The owner's name for the phone may be of any length.
                property bool elideIntended: true
                text: item.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13; font.weight: Font.DemiBold
                color: Theme.text
                Layout.fillWidth: true
            }
            // The model line gives way before " · Wi-Fi" does.
            RowLayout {
                spacing: 0
                Layout.fillWidth: true
                Muted {
                    objectName: "subtitle"
                    property bool elideIntended: true
                    text: item.subtitle
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                }
                Muted {
                    objectName: "link"
                    visible: item.link !== ""
                    text: " · " + item.link
                }
                Item { Layout.fillWidth: true }
            }
        }
        // A ring while the phone is on its way, a filled dot for its verdict; the tip says which.
        Rectangle {
            objectName: "dot"
            // The phase's colour, whether drawn as a ring or filled.
            readonly property color tone: item.dot
            width: 10; height: 10; radius: 5
            color: item.dotHollow ? "transparent" : tone
            border.width: item.dotHollow ? 2.5 : 0
            border.color: tone
            HoverHandler { id: dotHover }
            ToolTip.visible: dotHover.hovered
            ToolTip.text: item.dotTip
        }
    }
}
