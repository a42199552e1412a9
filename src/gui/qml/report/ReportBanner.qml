// The banner: the verdict when nothing warned or failed, else the first issues in their own
// colours; and the report's time.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    id: card
    readonly property ReportBannerCard shown: ReportView.banner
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
            // At most three issues; a fixed number of places, the empty ones hidden, keeps their
            // items from one report to the next.
            Repeater {
                model: card.shown.issues
                delegate: Row {
                    id: issueRow
                    required property int index
                    required property string caption
                    required property color paint
                    visible: issueRow.caption !== ""
                    spacing: 6
                    Text {
                        visible: issueRow.index > 0
                        text: "·"; font.pixelSize: 13; color: Theme.muted
                    }
                    Text {
                        objectName: "issue" + issueRow.index
                        // A long issue (a company's MDM line) wraps inside the banner.
                        // The row stands in the flow, whose width it may not pass.
                        width: Math.min(implicitWidth, (issueRow.parent ? issueRow.parent.width : 0)
                                                       - (issueRow.index > 0 ? 14 : 0))
                        wrapMode: Text.WordWrap
                        text: issueRow.caption; textFormat: Text.PlainText
                        font.pixelSize: 13; font.weight: 600; color: issueRow.paint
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
