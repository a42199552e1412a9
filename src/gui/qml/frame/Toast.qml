// A short message at the bottom of the window for about three seconds.
import QtQuick
import Velkaro

Rectangle {
    id: toast
    objectName: "toast"
    function show(text) { label.text = text; visible = true; timer.restart() }
    visible: false
    anchors.horizontalCenter: parent.horizontalCenter
    anchors.bottom: parent.bottom
    anchors.bottomMargin: 24
    radius: 8
    color: Theme.text
    width: label.implicitWidth + 32
    height: label.implicitHeight + 16
    Text {
        id: label
        anchors.centerIn: parent
        color: Theme.background
        font.pixelSize: 13
        textFormat: Text.PlainText
    }
    Timer { id: timer; interval: 3000; onTriggered: toast.visible = false }
}
