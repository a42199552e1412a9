// The report bar: back to the overview, the title, hiding identifiers, inspect again, copy and
// export.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

RowLayout {
    objectName: "reportBar"
    spacing: 8
    ReportButton {
        objectName: "overviewButton"
        Layout.leftMargin: 28; Layout.topMargin: 12; Layout.bottomMargin: 12
        iconName: "device"; tip: report.texts.overview
        onClicked: report.showOverview()
    }
    Text {
        objectName: "reportTitle"
        Layout.leftMargin: 4
        Layout.fillWidth: true
        text: report.title; textFormat: Text.PlainText
        font.pixelSize: 15; font.bold: true; color: win.t.text
        maximumLineCount: 1; elide: Text.ElideRight
    }
    CheckBox {
        objectName: "hideIDs"
        text: report.texts.hideIdentifiers
        checked: report.hideIDs
        onToggled: report.hideIDs = checked
    }
    ReportButton {
        objectName: "inspectAgain"
        iconName: "refresh"; label: report.texts.inspectAgain
        onClicked: report.inspectAgain()
    }
    ReportButton {
        objectName: "copy"
        iconName: "copy"; label: report.texts.copy
        onClicked: report.copy()
    }
    ReportButton {
        objectName: "export"
        Layout.rightMargin: 28
        highlighted: true
        iconName: "download"; label: report.texts.export
        onClicked: report.exportReport()
    }
}
