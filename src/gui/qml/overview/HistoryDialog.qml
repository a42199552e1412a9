// The phone's stored inspections, newest first: a row opens that inspection's report read-only.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "historyDialog"
    // Filled only while open.
    readonly property var h: wanted ? OverviewView.historyList : ({})
    name: "history"
    title: OverviewView.texts.historyListTitle
    wanted: OverviewView.historyShown
    width: Math.min(520, win.width - 40)
    gap: 8
    Muted {
        objectName: "historyMessage"
        Layout.fillWidth: true
        visible: (h.message || "") !== ""
        text: h.message || ""; wrapMode: Text.WordWrap
    }
    ListView {
        id: rowsView
        objectName: "historyRows"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, win.height * 0.6)
        visible: count > 0
        clip: true
        spacing: 6
        // Tab moves through the rows themselves; the view only scrolls.
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: rowsView.contentHeight > rowsView.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
        model: h.rows || []
        delegate: PressButton {
            objectName: "historyRow/" + modelData.id
            width: rowsView.width
            Accessible.name: modelData.time + " " + modelData.verdict
            onActiveFocusChanged: if (activeFocus) rowsView.positionViewAtIndex(index, ListView.Contain)
            onClicked: OverviewView.openStored(modelData.id)
            // Plain positioners: a layout inside a delegate that the list remakes on a change of
            // its rows has crashed Qt 6.4's layout engine.
            contentItem: Column {
                spacing: 2
                Row {
                    width: parent.width
                    spacing: 12
                    Text {
                        id: timeText
                        objectName: "historyTime"
                        text: modelData.time; textFormat: Text.PlainText
                        font.pixelSize: 13; color: Theme.text
                    }
                    Text {
                        objectName: "historyVerdict"
                        width: parent.width - timeText.width - parent.spacing
                        text: modelData.verdict; textFormat: Text.PlainText
                        font.pixelSize: 13; font.weight: 600; color: modelData.color
                        wrapMode: Text.WordWrap
                    }
                }
                Text {
                    objectName: "historyIssue"
                    width: parent.width
                    visible: modelData.issue !== ""
                    text: modelData.issue; textFormat: Text.PlainText
                    font.pixelSize: 12; color: Theme.muted
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
