// The report bar: back to the overview, the phone's name, hiding identifiers, inspect again, copy
// and export. The buttons keep their labels: when they do not fit beside the title they move to
// a second row.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

GridLayout {
    id: bar
    readonly property ReportTexts texts: ReportView.texts
    objectName: "reportBar"
    // The width the bar is given, from the page: the bar's own width follows its columns.
    property real available: width
    readonly property bool twoRows: lead.implicitWidth + actions.implicitWidth + columnSpacing + 56
                                    > available
    columns: twoRows ? 1 : 2
    columnSpacing: 8; rowSpacing: 4
    RowLayout {
        id: lead
        Layout.fillWidth: true
        Layout.leftMargin: 28; Layout.rightMargin: bar.twoRows ? 28 : 0
        Layout.topMargin: 12; Layout.bottomMargin: bar.twoRows ? 0 : 12
        spacing: 8
        ReportButton {
            objectName: "overviewButton"
            iconName: "device"; label: bar.texts.overview
            onClicked: ReportView.showOverview()
        }
        // The phone's name, then its model and capacity.
        Text {
            objectName: "reportTitle"
            // A name the phone's owner chose may be of any length.
            property bool elideIntended: true
            Layout.leftMargin: 4
            // Its whole width when there is room; the model line gives way first.
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: Math.min(implicitWidth, 80)
            text: ReportView.title; textFormat: Text.PlainText
            font.pixelSize: 15; font.bold: true; color: Theme.text
            maximumLineCount: 1; elide: Text.ElideRight
        }
        Text {
            objectName: "reportModel"
            property bool elideIntended: true
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            visible: text !== ""
            text: ReportView.subtitle; textFormat: Text.PlainText
            font.pixelSize: 13; color: Theme.muted
            maximumLineCount: 1; elide: Text.ElideRight
        }
    }
    RowLayout {
        id: actions
        Layout.alignment: Qt.AlignRight
        Layout.rightMargin: 28; Layout.leftMargin: bar.twoRows ? 28 : 0
        Layout.topMargin: bar.twoRows ? 0 : 12; Layout.bottomMargin: 12
        spacing: 8
        CheckBox {
            objectName: "hideIDs"
            text: bar.texts.hideIdentifiers
            Accessible.name: text
            checked: ReportView.hideIDs
            onToggled: ReportView.hideIDs = checked
            Keys.onReturnPressed: toggle(), toggled()
            Keys.onEnterPressed: toggle(), toggled()
        }
        ReportButton {
            objectName: "inspectAgain"
            iconName: "refresh"; label: bar.texts.inspectAgain
            enabled: !ReportView.deviceGone
            onClicked: ReportView.inspectAgain()
        }
        ReportButton {
            objectName: "copy"
            iconName: "copy"; label: bar.texts.copy
            onClicked: ReportView.copy()
        }
        ReportButton {
            objectName: "export"
            highlighted: true
            iconName: "download"; label: bar.texts.exportText
            onClicked: ReportView.exportReport()
        }
    }
}
