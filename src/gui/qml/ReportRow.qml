// A row of the checks table, the list's delegate: a category's title, or a check's line with the
// check's name, its factory and read values (or its value, or "Not read"), its result, and its
// detail under the values when it did not pass. A passing check's detail is the line's tooltip.
// The model's roles arrive as typed properties, so that the line's bindings are compiled.
import QtQuick
import QtQuick.Controls.Basic

Loader {
    id: row
    required property string kind
    required property string key
    required property string name
    required property color shadeColor
    required property bool hasReadings
    required property string factoryValue
    required property string factoryDate
    required property bool factoryMuted
    required property string readValue
    required property string readDate
    required property bool readMuted
    required property string statusLabel
    required property string statusIcon
    required property color statusColor
    required property string detail
    required property string tooltip
    // Where the table stands in the list, and the theme's two text colours.
    property real indent
    property real tableWidth
    property color textColor
    property color mutedColor

    objectName: key
    // The loader takes its line's size, so the row itself stands where the table does.
    x: kind === "category" ? indent + 24 : indent + 12
    sourceComponent: kind === "category" ? categoryTitle : checkLine

    Component {
        id: categoryTitle
        Text {
            width: row.tableWidth - 48
            topPadding: 12; bottomPadding: 4
            text: row.name; textFormat: Text.PlainText
            font.pixelSize: 12; font.bold: true; color: row.mutedColor
        }
    }

    Component {
        id: checkLine
        Rectangle {
            id: line
            objectName: "checkLine"
            readonly property real inner: width - 24
            readonly property real cell: (inner - 140 - 84 - 36) / 2
            width: row.tableWidth - 24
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
                        text: row.name; textFormat: Text.PlainText
                        font.pixelSize: 13; color: row.textColor; wrapMode: Text.WordWrap
                    }
                    // A row skips a child of no height, so an empty cell keeps a height of 1 to
                    // hold its column.
                    Column {
                        objectName: "factory"
                        width: line.cell
                        height: Math.max(1, implicitHeight)
                        spacing: 2
                        LineText {
                            objectName: "factoryValue"
                            width: parent.width
                            visible: row.hasReadings
                            pointerOver: hover.hovered
                            text: row.factoryValue
                            wrapAnywhereIntended: true
                            color: row.factoryMuted ? row.mutedColor : row.textColor
                        }
                        Text {
                            visible: text !== ""
                            text: row.factoryDate; textFormat: Text.PlainText
                            font.pixelSize: 11; color: row.mutedColor; maximumLineCount: 1
                        }
                    }
                    Column {
                        objectName: "read"
                        width: line.cell
                        height: Math.max(1, implicitHeight)
                        spacing: 2
                        // A value read from the phone: a serial may be wider than its column.
                        LineText {
                            pointerOver: hover.hovered
                            width: parent.width
                            text: row.readValue
                            wrapAnywhereIntended: true
                            color: row.readMuted ? row.mutedColor : row.textColor
                        }
                        Text {
                            visible: text !== ""
                            text: row.readDate; textFormat: Text.PlainText
                            font.pixelSize: 11; color: row.mutedColor; maximumLineCount: 1
                        }
                    }
                    Row {
                        objectName: "result"
                        width: 84
                        spacing: 6
                        Icon { y: 2; name: row.statusIcon; tint: row.statusColor; size: 14 }
                        Text {
                            text: row.statusLabel; textFormat: Text.PlainText
                            font.pixelSize: 13; color: row.statusColor; maximumLineCount: 1
                        }
                    }
                }
                LineText {
                    objectName: "detail"
                    x: 152
                    width: line.inner - 152 - 96
                    visible: text !== ""
                    pointerOver: hover.hovered
                    text: row.detail
                    size: 12; color: row.mutedColor
                }
            }

            // The line's one hover handler: its texts turn selectable while the pointer is over
            // the line, and a passing check's detail shows as its tooltip.
            HoverHandler { id: hover }
            // Made only while the pointer rests on a passing line with a detail.
            Loader {
                active: hover.hovered && row.tooltip !== ""
                sourceComponent: ToolTip {
                    objectName: "tooltip"
                    visible: true
                    delay: 500
                    contentItem: Text {
                        text: line.tooltipText; textFormat: Text.PlainText
                        wrapMode: Text.WordWrap; font.pixelSize: 12; color: row.textColor
                    }
                }
            }
            // The tooltip's text without making the tooltip.
            readonly property string tooltipText: row.tooltip
            Accessible.description: tooltipText
        }
    }
}
