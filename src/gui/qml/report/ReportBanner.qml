// The banner: the verdict when nothing warned or failed, else the first issues in their own
// colours; and the report's time.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    id: card
    // Read once per change: each read of the view model's map or list makes a new JS copy of it.
    readonly property var shown: ReportView.banner
    objectName: "banner"
    implicitHeight: row.implicitHeight + 20
    radius: 8
    color: card.shown.fill
    border.color: card.shown.border
    border.width: 1
    RowLayout {
        id: row
        x: 14; y: 10; width: parent.width - 28
        spacing: 10
        Icon { Layout.alignment: Qt.AlignTop; name: card.shown.icon; tint: card.shown.color; size: 18 }
        Flow {
            id: flow
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 6
            Text {
                objectName: "bannerVerdict"
                width: Math.min(implicitWidth, flow.width)
                wrapMode: Text.WordWrap
                visible: card.shown.verdictText !== ""
                text: card.shown.verdictText; textFormat: Text.PlainText
                font.pixelSize: 13; font.weight: 600; color: card.shown.color
            }
            // At most three issues; a fixed number of places keeps their items from one report
            // to the next.
            Repeater {
                model: 3
                delegate: Row {
                    id: issueRow
                    readonly property var issue: card.shown.issues[index] || {text: "", color: "transparent"}
                    visible: index < card.shown.issues.length
                    spacing: 6
                    Text {
                        visible: index > 0
                        text: "·"; font.pixelSize: 13; color: Theme.muted
                    }
                    Text {
                        objectName: "issue" + index
                        // A long issue (a company's MDM line) wraps inside the banner.
                        width: Math.min(implicitWidth, flow.width - (index > 0 ? 14 : 0))
                        wrapMode: Text.WordWrap
                        text: issue.text; textFormat: Text.PlainText
                        font.pixelSize: 13; font.weight: 600; color: issue.color
                    }
                }
            }
            Text {
                objectName: "bannerTotal"
                visible: card.shown.total !== ""
                text: card.shown.total; textFormat: Text.PlainText
                font.pixelSize: 13; color: Theme.muted
            }
        }
        Text {
            objectName: "bannerTime"
            Layout.alignment: Qt.AlignTop
            visible: card.shown.time !== ""
            text: card.shown.time; textFormat: Text.PlainText
            font.pixelSize: 12; color: Theme.muted; maximumLineCount: 1
        }
    }
}
