// The phone's stored inspections, newest first: a row opens that inspection's report read-only.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "historyDialog"
    // Filled only while open.
    readonly property OverviewHistoryList history: OverviewView.historyList
    which: OverviewView.History
    title: OverviewView.texts.historyListTitle
    wanted: OverviewView.historyShown
    width: Math.min(520, dialog.windowWidth - 40)
    gap: 8
    Muted {
        objectName: "historyMessage"
        Layout.fillWidth: true
        visible: dialog.history.message !== ""
        text: dialog.history.message; wrapMode: Text.WordWrap
    }
    ListView {
        id: rowsView
        objectName: "historyRows"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(rowsView.contentHeight, dialog.windowHeight * 0.6)
        visible: rowsView.count > 0
        clip: true
        spacing: 6
        // Tab moves through the rows themselves; the view only scrolls.
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: rowsView.contentHeight > rowsView.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        model: dialog.history.rows
        delegate: PressButton {
            id: historyRow
            required property int index
            required property real storedId
            required property string time
            required property string verdict
            required property color color
            required property string issue
            objectName: "historyRow/" + storedId
            width: historyRow.ListView.view ? historyRow.ListView.view.width : 0
            Accessible.name: historyRow.time + " " + historyRow.verdict
            onActiveFocusChanged: if (historyRow.activeFocus && historyRow.ListView.view)
                historyRow.ListView.view.positionViewAtIndex(historyRow.index, ListView.Contain)
            onClicked: OverviewView.openStored(historyRow.storedId)
            contentItem: HistoryRowContent {
                time: historyRow.time
                verdict: historyRow.verdict
                verdictColor: historyRow.color
                issue: historyRow.issue
            }
        }
    }

    // A row's content, a component of its own so that its ids stand outside the button's
    // deferred contentItem. Plain positioners: a layout inside a delegate that the list remakes
    // on a change of its rows has crashed Qt 6.4's layout engine.
    component HistoryRowContent: Column {
        id: rowContent
        property string time
        property string verdict
        property color verdictColor
        property string issue
        spacing: 2
        Row {
            width: parent.width
            spacing: 12
            Text {
                id: timeText
                objectName: "historyTime"
                text: rowContent.time; textFormat: Text.PlainText
                font.pixelSize: 13; color: Theme.text
            }
            Text {
                objectName: "historyVerdict"
                width: parent.width - timeText.width - parent.spacing
                text: rowContent.verdict; textFormat: Text.PlainText
                font.pixelSize: 13; font.weight: 600; color: rowContent.verdictColor
                wrapMode: Text.WordWrap
            }
        }
        Text {
            objectName: "historyIssue"
            width: parent.width
            visible: rowContent.issue !== ""
            text: rowContent.issue; textFormat: Text.PlainText
            font.pixelSize: 12; color: Theme.muted
            wrapMode: Text.WordWrap
        }
    }
}
