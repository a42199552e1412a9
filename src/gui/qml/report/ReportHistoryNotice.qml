// Why this inspection was not kept in the history; the report above it is complete.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    objectName: "historyNotice"
    visible: ReportView.historyNotice !== ""
    implicitHeight: noticeText.implicitHeight + 16
    color: Theme.dangerBox
    Text {
        id: noticeText
        objectName: "historyNoticeText"
        anchors.fill: parent; anchors.margins: 8
        anchors.leftMargin: 28; anchors.rightMargin: 28
        text: ReportView.historyNotice; textFormat: Text.PlainText
        wrapMode: Text.WordWrap; font.pixelSize: 12; color: Theme.text
    }
}
