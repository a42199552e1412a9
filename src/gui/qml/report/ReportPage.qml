// The report page: the bar, a divider, and the scrolling body.
import QtQuick
import Velkaro
import QtQuick.Layouts

ColumnLayout {
    id: page
    spacing: 0
    ReportBar { Layout.fillWidth: true; available: page.width }
    Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
    // The phone was unplugged while its report was open: the report stays until the user moves on.
    Rectangle {
        objectName: "goneNotice"
        visible: ReportView.deviceGone
        Layout.fillWidth: true
        implicitHeight: goneText.implicitHeight + 16
        color: Theme.dangerBox
        Text {
            id: goneText
            anchors.fill: parent; anchors.margins: 8
            anchors.leftMargin: 28; anchors.rightMargin: 28
            text: ReportView.texts.deviceGone; textFormat: Text.PlainText
            wrapMode: Text.WordWrap; font.pixelSize: 12; color: Theme.text
        }
    }
    ReportHistoryNotice { Layout.fillWidth: true }
    ReportStoredNotice { Layout.fillWidth: true }
    // Which station signs what is exported from this page.
    Text {
        objectName: "signedBy"
        visible: text !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 28; Layout.rightMargin: 28; Layout.topMargin: 6; Layout.bottomMargin: 6
        text: ReportView.texts.signedBy; textFormat: Text.PlainText
        wrapMode: Text.WordWrap; font.pixelSize: 12; color: Theme.muted
    }
    ReportBody { Layout.fillWidth: true; Layout.fillHeight: true }
}
