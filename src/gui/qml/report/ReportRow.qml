// A row of the checks table, the list's delegate: a check's line with the check's name, its
// factory and read values (or its value, or "Not read"), its result, and its detail under the
// values when it did not pass; above it its category's title when it opens its category. A
// passing check's detail is the line's tooltip.
// The model's roles arrive as typed properties, so that the line's bindings are compiled, and
// every row is of one kind, so that the list changes a row's texts instead of making it anew.
// Its texts are placed by hand rather than by rows and columns: a table shows dozens of lines,
// and each positioner is one more item to make and lay out.
import QtQuick
import QtQuick.Controls.Basic
import Velkaro

Item {
    id: row
    required property string key
    required property string category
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
    x: indent + 12
    width: tableWidth - 24
    height: line.y + line.height

    Text {
        id: categoryTitle
        objectName: "categoryTitle"
        x: 12
        width: row.width - 24
        visible: row.category !== ""
        topPadding: 12; bottomPadding: 4
        text: row.category; textFormat: Text.PlainText
        font.pixelSize: 12; font.bold: true; color: row.mutedColor
    }

    Rectangle {
        id: line
        objectName: "checkLine"
        y: categoryTitle.visible ? categoryTitle.height : 0
        width: row.width
        height: 8 + upper + (detailText.visible ? 4 + detailText.height : 0) + 8
        radius: 6
        color: row.shadeColor
        readonly property real inner: width - 24
        readonly property real cell: (inner - 140 - 84 - 36) / 2
        readonly property real factoryX: 12 + 140 + 12
        readonly property real readX: factoryX + cell + 12
        // The upper part, the tallest of the name, the two value cells and the result.
        readonly property real upper: Math.max(nameText.height, cellHeight(factoryText, factoryDate),
                                             cellHeight(readText, readDate), statusText.height)
        function cellHeight(value: Text, date: Text): real {
            return (value.visible ? value.height : 0) + (date.visible ? 2 + date.height : 0)
        }

        Text {
            id: nameText
            objectName: "name"
            x: 12; y: 8; width: 140
            text: row.name; textFormat: Text.PlainText
            font.pixelSize: 13; color: row.textColor; wrapMode: Text.WordWrap
        }
        LineText {
            id: factoryText
            objectName: "factoryValue"
            x: line.factoryX; y: 8; width: line.cell
            visible: row.hasReadings
            pointerOver: line.pointerOn(factoryText)
            text: row.factoryValue
            wrapAnywhereIntended: true
            color: row.factoryMuted ? row.mutedColor : row.textColor
        }
        Text {
            id: factoryDate
            objectName: "factoryDate"
            x: line.factoryX; y: 8 + (factoryText.visible ? factoryText.height + 2 : 0)
            visible: text !== ""
            text: row.factoryDate; textFormat: Text.PlainText
            font.pixelSize: 11; color: row.mutedColor; maximumLineCount: 1
        }
        // A value read from the phone: a serial may be wider than its column.
        LineText {
            id: readText
            objectName: "readValue"
            x: line.readX; y: 8; width: line.cell
            pointerOver: line.pointerOn(readText)
            text: row.readValue
            wrapAnywhereIntended: true
            color: row.readMuted ? row.mutedColor : row.textColor
        }
        Text {
            id: readDate
            objectName: "readDate"
            x: line.readX; y: 8 + readText.height + 2
            visible: text !== ""
            text: row.readDate; textFormat: Text.PlainText
            font.pixelSize: 11; color: row.mutedColor; maximumLineCount: 1
        }
        Icon {
            objectName: "result"
            x: line.readX + line.cell + 12; y: 10
            name: row.statusIcon; tint: row.statusColor; size: 14
        }
        Text {
            id: statusText
            objectName: "statusLabel"
            x: line.readX + line.cell + 12 + 20; y: 8
            text: row.statusLabel; textFormat: Text.PlainText
            font.pixelSize: 13; color: row.statusColor; maximumLineCount: 1
        }
        LineText {
            id: detailText
            objectName: "detail"
            x: 12 + 152; y: 8 + line.upper + 4
            width: line.inner - 152 - 96
            visible: text !== ""
            pointerOver: line.pointerOn(detailText)
            text: row.detail
            size: 12; color: row.mutedColor
        }

        // The line's one hover handler: the text under the pointer turns selectable, and a
        // passing check's detail shows as its tooltip.
        HoverHandler { id: hover }
        // Whether the pointer rests on `text`; read in a binding, it follows the pointer's
        // moves over this line only.
        function pointerOn(text: Item): bool {
            if (!hover.hovered) return false
            const p = text.mapFromItem(line, hover.point.position)
            return p.x >= 0 && p.y >= 0 && p.x < text.width && p.y < text.height
        }
        // Made only while the pointer rests on a passing line with a detail.
        Loader {
            id: tipLoader
            active: hover.hovered && row.tooltip !== ""
            sourceComponent: LineTip {}
        }
        // The loaded tooltip sees nothing of the line, so the line binds what it shows.
        Binding { target: tipLoader.item; property: "at"; value: hover.point.position }
        Binding { target: tipLoader.item; property: "shownText"; value: line.tooltipText }
        Binding { target: tipLoader.item; property: "textColor"; value: row.textColor }
        // The tooltip's text without making the tooltip.
        readonly property string tooltipText: row.tooltip
        Accessible.description: tooltipText
    }

    // A passing line's tooltip at the pointer `at`, in the line's coordinates.
    component LineTip: ToolTip {
        id: tip
        property point at
        property string shownText
        property color textColor
        objectName: "tooltip"
        // Under the pointer, not over the line above at the line's far left.
        x: tip.at.x + 8
        y: tip.at.y + 20
        visible: true
        delay: 500
        contentItem: Text {
            text: tip.shownText; textFormat: Text.PlainText
            wrapMode: Text.WordWrap; font.pixelSize: 12; color: tip.textColor
        }
    }
}
