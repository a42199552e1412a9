// The report's scrolling body. The checks table is the list's model, so only the rows on screen
// are made; the banner and the table's header ride in the list's header, the notes in its footer,
// and the verdict and facts column and the table's card move with the list's content.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic

ListView {
    id: list
    objectName: "checksList"
    // The verdict and facts column: 220 wide, wider when the language's labels need it.
    readonly property real sideWidth: Math.max(220, facts.wanted)
    // Too narrow for the column beside a readable table: the verdict and the facts go above it,
    // side by side.
    readonly property bool narrow: width - sideWidth - 72 < 560
    readonly property real indent: narrow ? 28 : 28 + sideWidth + 16
    readonly property real tableWidth: width - indent - 28
    clip: true
    bottomMargin: 28
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: ReportView.rows
    ScrollBar.vertical: ScrollBar {}

    // A new report opens at its top, and the top stays in view while the cards above the table
    // grow to their final height; a person who scrolled away is left where they are.
    property bool keepTop: true
    onMovementEnded: keepTop = atYBeginning
    function showTop() { if (keepTop) positionViewAtBeginning() }
    Connections {
        target: ReportView.rows
        function onAnotherReportShown() { list.keepTop = true; list.showTop() }
    }

    header: Column {
        readonly property real tableTop: tableHeader.y
        width: list.width
        // The page's top padding rides in the header, so that the list's beginning shows it.
        topPadding: 20
        onHeightChanged: list.showTop()
        spacing: 16
        // The place of the verdict and facts when they stand above the table.
        Item { width: 1; height: list.narrow ? side.height : 0; visible: list.narrow }
        ReportBanner { x: list.indent; width: list.tableWidth }
        ReportChanges { x: list.indent; width: list.tableWidth }
        Item {
            id: tableHeader
            x: list.indent; width: list.tableWidth
            height: 8 + titles.height + 20
            Row {
                id: titles
                x: 24; y: 18; width: parent.width - 48
                spacing: 12
                readonly property real cell: (width - 140 - 84 - 36) / 2
                Repeater {
                    model: ReportView.header
                    delegate: Text {
                        required property string caption
                        required property real columnWidth
                        width: columnWidth > 0 ? columnWidth : titles.cell
                        text: caption; textFormat: Text.PlainText
                        font.pixelSize: 12; font.bold: true; color: Theme.text
                        maximumLineCount: 1; elide: Text.ElideRight
                    }
                }
            }
        }
    }

    delegate: ReportRow {
        indent: list.indent
        tableWidth: list.tableWidth
        textColor: Theme.text
        mutedColor: Theme.muted
    }

    footer: Column {
        width: list.width
        Item { width: 1; height: 12 }
        ReportNotes { x: list.indent; width: list.tableWidth }
        // Room for the left column when the table is shorter than it.
        Item {
            width: 1
            height: list.footerItem && !list.narrow
                    ? Math.max(0, side.y + side.height - list.footerItem.y - y) : 0
        }
    }

    ReportCard {
        objectName: "checks"
        parent: list.contentItem
        z: -1
        x: list.indent; width: list.tableWidth
        y: list.headerItem ? list.headerItem.y + list.headerItem.tableTop : 0
        height: list.footerItem ? list.footerItem.y + 12 - y : 0
    }

    Grid {
        id: side
        parent: list.contentItem
        onHeightChanged: list.showTop()
        readonly property real cell: list.narrow ? (list.tableWidth - 16) / 2 : list.sideWidth
        x: 28
        y: list.headerItem ? list.headerItem.y + list.headerItem.topPadding : 0
        columns: list.narrow ? 2 : 1
        spacing: 16
        ReportVerdict { width: side.cell }
        ReportFacts { id: facts; width: side.cell }
    }
}
