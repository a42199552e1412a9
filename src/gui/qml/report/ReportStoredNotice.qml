// Over a stored inspection opened from the history list: which one it is, that it is read-only,
// and the way back to the phone's live page.
import QtQuick
import Velkaro

Rectangle {
    id: notice
    readonly property ReportStoredPanel stored: ReportView.stored
    objectName: "storedNotice"
    visible: notice.stored.shown
    implicitHeight: Math.max(noticeText.implicitHeight, back.implicitHeight) + 16
    color: Theme.selectedItem
    Text {
        id: noticeText
        objectName: "storedNoticeText"
        anchors.left: parent.left; anchors.leftMargin: 28
        anchors.right: back.left; anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        text: notice.stored.text; textFormat: Text.PlainText
        wrapMode: Text.WordWrap; font.pixelSize: 12; font.weight: 600; color: Theme.text
    }
    PressButton {
        id: back
        objectName: "backToPhone"
        anchors.right: parent.right; anchors.rightMargin: 28
        anchors.verticalCenter: parent.verticalCenter
        text: notice.stored.back
        onClicked: ReportView.backToPhone()
    }
}
