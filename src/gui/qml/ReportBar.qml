// The report bar: back to the overview, the title, hiding identifiers, inspect again, copy and
// export.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

RowLayout {
    objectName: "reportBar"
    spacing: 8
    ReportButton {
        objectName: "overviewButton"
        Layout.leftMargin: 28; Layout.topMargin: 12; Layout.bottomMargin: 12
        iconName: "device"; tip: ReportModel.texts.overview
        onClicked: ReportModel.showOverview()
    }
    Text {
        objectName: "reportTitle"
        Layout.leftMargin: 4
        Layout.fillWidth: true
        text: ReportModel.title; textFormat: Text.PlainText
        font.pixelSize: 15; font.bold: true; color: win.t.text
        maximumLineCount: 1; elide: Text.ElideRight
    }
    CheckBox {
        objectName: "hideIDs"
        text: ReportModel.texts.hideIdentifiers
        checked: ReportModel.hideIDs
        onToggled: ReportModel.hideIDs = checked
    }
    ReportButton {
        objectName: "inspectAgain"
        iconName: "refresh"; label: ReportModel.texts.inspectAgain
        enabled: !ReportModel.deviceGone
        onClicked: ReportModel.inspectAgain()
    }
    ReportButton {
        objectName: "copy"
        iconName: "copy"; label: ReportModel.texts.copy
        onClicked: ReportModel.copy()
    }
    ReportButton {
        objectName: "export"
        Layout.rightMargin: 28
        highlighted: true
        iconName: "download"; label: ReportModel.texts.export
        onClicked: ReportModel.exportReport()
    }
}
