// The report's scrolling body. The checks table is the list's model, so only the rows on screen
// are made; the banner and the table's header ride in the list's header, the notes in its footer,
// and the verdict and facts column and the table's card move with the list's content.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic

ReportBodyList {
    id: list
    objectName: "checksList"
    factsWanted: facts.wanted
    sideHeight: side.height
    sideBottom: side.y + side.height
    clip: true
    bottomMargin: 28
    boundsBehavior: Flickable.StopAtBounds
    reuseItems: true
    model: ReportView.rows
    ScrollBar.vertical: ScrollBar {}

    Connections {
        target: ReportView.rows
        function onAnotherReportShown() { list.keepTop = true; list.showTop() }
    }

    header: ReportBodyHeader {}

    delegate: ReportRow {
        indent: ListView.view ? (ListView.view as ReportBodyList).indent : 0
        tableWidth: ListView.view ? (ListView.view as ReportBodyList).tableWidth : 0
        textColor: Theme.text
        mutedColor: Theme.muted
    }

    component Footer: Column {
        id: foot
        readonly property ReportBodyList body: ListView.view as ReportBodyList
        width: foot.body ? foot.body.width : 0
        Item { width: 1; height: 12 }
        ReportNotes {
            x: foot.body ? foot.body.indent : 0
            width: foot.body ? foot.body.tableWidth : 0
        }
        // Room for the left column when the table is shorter than it.
        Item {
            width: 1
            height: foot.body && !foot.body.narrow
                    ? Math.max(0, foot.body.sideBottom - foot.y - y) : 0
        }
    }
    footer: Footer {}

    ReportCard {
        objectName: "checks"
        parent: list.contentItem
        z: -1
        x: list.indent; width: list.tableWidth
        y: list.headerItem ? list.headerItem.y + (list.headerItem as ReportBodyHeader).tableTop : 0
        height: list.footerItem ? list.footerItem.y + 12 - y : 0
    }

    Grid {
        id: side
        parent: list.contentItem
        onHeightChanged: list.showTop()
        readonly property real cell: list.narrow ? (list.tableWidth - 16) / 2 : list.sideWidth
        x: 28
        y: list.headerItem ? list.headerItem.y + (list.headerItem as ReportBodyHeader).topPadding : 0
        columns: list.narrow ? 2 : 1
        spacing: 16
        ReportVerdict { width: side.cell }
        ReportFacts { id: facts; width: side.cell }
    }
}
