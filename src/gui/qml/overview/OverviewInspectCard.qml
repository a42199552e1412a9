// The inspection card: the verdict and one status per category once a report exists, and the
// buttons that inspect or open the report.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    objectName: "inspectCard"
    readonly property var c: OverviewView.inspection
    padTop: 14; padRight: 16
    spacing: 10
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Icon { name: "inspect"; tint: Theme.accent; size: 16 }
        Text {
            text: OverviewView.texts.inspectCardTitle; font.pixelSize: 13; font.bold: true
            color: Theme.text
        }
        Item { Layout.fillWidth: true }
    }
    // The verdict has a line of its own: a long one wraps instead of pushing the statuses out.
    Text {
        objectName: "inspectVerdict"
        Layout.fillWidth: true
        Layout.topMargin: -4
        visible: c.hasReport || false
        text: c.verdictText || ""; font.pixelSize: 12; font.weight: 600
        color: c.verdictColor || Theme.text; textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    // The phone's last stored inspection, from the history.
    Text {
        objectName: "lastInspected"
        visible: (c.lastInspected || "") !== ""
        Layout.fillWidth: true
        text: c.lastInspected || ""; textFormat: Text.PlainText
        wrapMode: Text.WordWrap; font.pixelSize: 12; color: Theme.muted
    }
    PressButton {
        objectName: "historyButton"
        visible: c.hasHistory || false
        Layout.fillWidth: true
        text: OverviewView.texts.actionHistory
        onClicked: OverviewView.openDialog("history")
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2; columnSpacing: 20; rowSpacing: 2
        Repeater {
            model: OverviewView.categoriesModel
            delegate: RowLayout {
                objectName: "category/" + modelData.label
                Layout.fillWidth: true
                Layout.topMargin: 5; Layout.bottomMargin: 5
                spacing: 6
                Text {
                    text: modelData.label; font.pixelSize: 13; color: Theme.text
                    maximumLineCount: 1
                }
                Item { Layout.fillWidth: true }
                Icon {
                    objectName: "statusIcon"
                    visible: modelData.hasStatus
                    name: modelData.icon || "question"; tint: modelData.color; size: 15
                    Accessible.name: modelData.tooltip
                    ToolTip.text: modelData.tooltip
                    ToolTip.visible: iconHover.hovered
                    HoverHandler { id: iconHover }
                }
                Text {
                    visible: !modelData.hasStatus
                    text: "--"; font.pixelSize: 13; color: Theme.muted
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
    RowLayout {
        Layout.fillWidth: true
        visible: c.hasReport || false
        spacing: 8
        PressButton {
            objectName: "viewReportButton"
            Layout.fillWidth: true
            highlighted: true
            text: OverviewView.texts.actionViewReport
            onClicked: OverviewView.viewReport()
        }
        PressButton {
            objectName: "inspectAgainButton"
            icon.source: Shell.icon("refresh", Theme.text)
            Accessible.name: OverviewView.texts.actionInspectAgain
            ToolTip.text: OverviewView.texts.actionInspectAgain
            ToolTip.visible: hovered
            enabled: OverviewView.inspection.canInspect === true
            onClicked: OverviewView.inspect()
        }
    }
    PressButton {
        objectName: "inspectButton"
        Layout.fillWidth: true
        visible: !(c.hasReport || false)
        highlighted: true
        icon.source: Shell.icon("inspect", Theme.accentText)
        text: OverviewView.texts.actionInspect
        ToolTip.text: OverviewView.texts.overviewHint
        ToolTip.visible: hovered
        ToolTip.delay: 500
        enabled: OverviewView.inspection.canInspect === true
        onClicked: OverviewView.inspect()
    }
}
