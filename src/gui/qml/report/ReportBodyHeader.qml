// The report body's header: the page's top padding, the banner, the changes and the checks
// table's column titles; it reads the list through the view it stands in.
import QtQuick
import Velkaro

Column {
    id: head
    readonly property ReportBodyList body: ListView.view as ReportBodyList
    readonly property real indent: head.body ? head.body.indent : 0
    readonly property real tableWidth: head.body ? head.body.tableWidth : 0
    readonly property real tableTop: tableHeader.y
    width: head.body ? head.body.width : 0
    // The page's top padding rides in the header, so that the list's beginning shows it.
    topPadding: 20
    onHeightChanged: if (head.body) head.body.showTop()
    spacing: 16
    // The place of the verdict and facts when they stand above the table.
    Item {
        width: 1
        height: head.body && head.body.narrow ? head.body.sideHeight : 0
        visible: head.body ? head.body.narrow : false
    }
    ReportBanner { x: head.indent; width: head.tableWidth }
    ReportChanges { x: head.indent; width: head.tableWidth }
    Item {
        id: tableHeader
        x: head.indent; width: head.tableWidth
        height: 8 + titles.height + 20
        Row {
            id: titles
            x: 24; y: 18; width: parent.width - 48
            spacing: 12
            Repeater {
                model: ReportView.header
                delegate: Text {
                    required property string caption
                    required property real columnWidth
                    // A column without a width of its own takes half of what the fixed
                    // columns leave.
                    width: columnWidth > 0 ? columnWidth
                                           : (parent ? (parent.width - 140 - 84 - 36) / 2 : 0)
                    text: caption; textFormat: Text.PlainText
                    font.pixelSize: 12; font.bold: true; color: Theme.text
                    maximumLineCount: 1; elide: Text.ElideRight
                }
            }
        }
    }
}
