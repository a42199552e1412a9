// One line of the checks table: the check's name, its factory and read values (or its value, or
// "Not read"), its result, and its detail under the values when it did not pass. A passing
// check's detail is the line's tooltip.
import QtQuick
import QtQuick.Controls.Basic

Rectangle {
    id: line
    required property var row
    readonly property real inner: width - 24
    readonly property real cell: (inner - 140 - 84 - 36) / 2
    height: body.height + 16
    radius: 6
    color: row.shadeColor

    Column {
        id: body
        x: 12; y: 8; width: line.inner
        spacing: 4
        Row {
            spacing: 12
            Text {
                objectName: "name"
                width: 140
                text: line.row.name; textFormat: Text.PlainText
                font.pixelSize: 13; color: win.t.text; wrapMode: Text.WordWrap
            }
            // A row skips a child of no height, so an empty cell keeps a height of 1 to hold its
            // column.
            Column {
                objectName: "factory"
                width: line.cell
                height: Math.max(1, implicitHeight)
                spacing: 2
                // Selectable text is costly to make, so a line without readings makes none here.
                Loader {
                    objectName: "factoryValue"
                    width: parent.width
                    active: line.row.hasReadings
                    sourceComponent: ReportText {
                        text: line.row.factoryValue
                        wrapAnywhereIntended: true
                        color: line.row.factoryMuted ? win.t.muted : win.t.text
                    }
                }
                Text {
                    visible: text !== ""
                    text: line.row.factoryDate; textFormat: Text.PlainText
                    font.pixelSize: 11; color: win.t.muted; maximumLineCount: 1
                }
            }
            Column {
                objectName: "read"
                width: line.cell
                height: Math.max(1, implicitHeight)
                spacing: 2
                // A value read from the phone: a serial may be wider than its column.
                ReportText {
                    width: parent.width
                    text: line.row.readValue
                    wrapAnywhereIntended: true
                    color: line.row.readMuted ? win.t.muted : win.t.text
                }
                Text {
                    visible: text !== ""
                    text: line.row.readDate; textFormat: Text.PlainText
                    font.pixelSize: 11; color: win.t.muted; maximumLineCount: 1
                }
            }
            Row {
                objectName: "result"
                width: 84
                spacing: 6
                Icon { y: 2; name: line.row.statusIcon; tint: line.row.statusColor; size: 14 }
                Text {
                    text: line.row.statusLabel; textFormat: Text.PlainText
                    font.pixelSize: 13; color: line.row.statusColor; maximumLineCount: 1
                }
            }
        }
        Loader {
            objectName: "detail"
            x: 152
            width: line.inner - 152 - 96
            active: line.row.detail !== ""
            visible: active
            sourceComponent: ReportText {
                text: line.row.detail
                size: 12; color: win.t.muted
            }
        }
    }

    HoverHandler { id: hover; enabled: line.row.tooltip !== "" }
    // Made only while the pointer rests on a passing line with a detail.
    Loader {
        active: hover.hovered
        sourceComponent: ToolTip {
            objectName: "tooltip"
            visible: true
            delay: 500
            contentItem: Text {
                text: line.tooltipText; textFormat: Text.PlainText
                wrapMode: Text.WordWrap; font.pixelSize: 12; color: win.t.text
            }
        }
    }
    // The tooltip's text without making the tooltip.
    readonly property string tooltipText: row.tooltip
    Accessible.description: tooltipText
}
