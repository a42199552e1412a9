// Over a stored inspection opened from the history list: which one it is, that it is read-only,
// and the way back to the phone's live page.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    objectName: "storedNotice"
    visible: ReportModel.stored.shown === true
    implicitHeight: row.implicitHeight + 16
    color: win.t.selectedItem
    RowLayout {
        id: row
        anchors.fill: parent; anchors.margins: 8
        anchors.leftMargin: 28; anchors.rightMargin: 28
        spacing: 12
        Text {
            objectName: "storedNoticeText"
            Layout.fillWidth: true
            text: ReportModel.stored.text || ""; textFormat: Text.PlainText
            wrapMode: Text.Wrap; font.pixelSize: 12; font.weight: 600; color: win.t.text
        }
        PressButton {
            objectName: "backToPhone"
            text: ReportModel.stored.back || ""
            onClicked: ReportModel.backToPhone()
        }
    }
}
