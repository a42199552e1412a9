// A button of the report bar: an icon and, when given, a label on one line.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velkaro

PressButton {
    id: button
    property string iconName
    property string label
    property string tip: label
    readonly property color ink: highlighted ? Theme.accentText : Theme.text
    Accessible.name: tip
    ToolTip.visible: hovered && tip !== ""
    ToolTip.delay: 600
    ToolTip.text: tip
    contentItem: RowLayout {
        spacing: 6
        Icon { name: button.iconName; tint: button.ink; size: 16 }
        Text {
            visible: button.label !== ""
            text: button.label; textFormat: Text.PlainText
            color: button.ink; font.pixelSize: 13
            maximumLineCount: 1
        }
    }
}
