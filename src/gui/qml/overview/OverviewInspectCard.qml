// The inspection card: the verdict and one status per category once a report exists, and the
// buttons that inspect or open the report.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    id: card
    objectName: "inspectCard"
    required property OverviewInspection inspection
    required property OverviewTexts texts
    padTop: 14; padRight: 16
    spacing: 10
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Icon { name: "inspect"; tint: Theme.accent; size: 16 }
        Text {
            textFormat: Text.PlainText
            text: card.texts.inspectCardTitle; font.pixelSize: 13; font.bold: true
            color: Theme.text
        }
        Item { Layout.fillWidth: true }
    }
    // The verdict has a line of its own: a long one wraps instead of pushing the statuses out.
    Text {
        objectName: "inspectVerdict"
        Layout.fillWidth: true
        Layout.topMargin: -4
        visible: card.inspection.hasReport
        text: card.inspection.verdictText; font.pixelSize: 12; font.weight: 600
        color: card.inspection.verdictColor; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    // The phone's last stored inspection, from the history.
    Text {
        objectName: "lastInspected"
        visible: card.inspection.lastInspected !== ""
        Layout.fillWidth: true
        text: card.inspection.lastInspected; textFormat: Text.PlainText
        wrapMode: Text.WordWrap; font.pixelSize: 12; color: Theme.muted
    }
    PressButton {
        objectName: "historyButton"
        visible: card.inspection.hasHistory
        Layout.fillWidth: true
        text: card.texts.actionHistory
        onClicked: OverviewView.openDialog(OverviewView.History)
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2; columnSpacing: 20; rowSpacing: 2
        Repeater {
            model: card.inspection.categories
            delegate: RowLayout {
                id: category
                required property string label
                required property bool hasStatus
                required property string icon
                required property color color
                required property string tooltip
                objectName: "category/" + label
                Layout.fillWidth: true
                Layout.topMargin: 5; Layout.bottomMargin: 5
                spacing: 6
                Text {
                    textFormat: Text.PlainText
                    text: category.label; font.pixelSize: 13; color: Theme.text
                    maximumLineCount: 1
                }
                Item { Layout.fillWidth: true }
                Icon {
                    objectName: "statusIcon"
                    visible: category.hasStatus
                    name: category.icon; tint: category.color; size: 15
                    Accessible.name: category.tooltip
                    ToolTip.text: category.tooltip
                    ToolTip.visible: iconHover.hovered
                    HoverHandler { id: iconHover }
                }
                Text {
                    visible: !category.hasStatus
                    text: "--"; font.pixelSize: 13; color: Theme.muted
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
    RowLayout {
        Layout.fillWidth: true
        visible: card.inspection.hasReport
        spacing: 8
        PressButton {
            objectName: "viewReportButton"
            Layout.fillWidth: true
            highlighted: true
            text: card.texts.actionViewReport
            onClicked: OverviewView.viewReport()
        }
        PressButton {
            objectName: "inspectAgainButton"
            icon.source: Shell.icon("refresh", Theme.text)
            Accessible.name: card.texts.actionInspectAgain
            ToolTip.text: card.texts.actionInspectAgain
            ToolTip.visible: hovered
            enabled: card.inspection.canInspect
            onClicked: OverviewView.inspect()
        }
    }
    PressButton {
        objectName: "inspectButton"
        Layout.fillWidth: true
        visible: !card.inspection.hasReport
        highlighted: true
        icon.source: Shell.icon("inspect", Theme.accentText)
        text: card.texts.actionInspect
        ToolTip.text: card.texts.overviewHint
        ToolTip.visible: hovered
        ToolTip.delay: 500
        enabled: card.inspection.canInspect
        onClicked: OverviewView.inspect()
    }
}
