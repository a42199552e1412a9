// The report page: the bar, a divider, and the scrolling body.
import QtQuick
import QtQuick.Layouts

ColumnLayout {
    spacing: 0
    ReportBar { Layout.fillWidth: true }
    Rectangle { Layout.fillWidth: true; height: 1; color: win.t.border }
    ReportBody { Layout.fillWidth: true; Layout.fillHeight: true }
}
