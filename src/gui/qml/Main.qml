// The window's frame: sidebar and main pane. Layout only; every text and colour comes from
// `shell`.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window

Window {
    id: win
    readonly property var t: shell.theme
    readonly property var tx: shell.texts
    title: shell.windowTitle
    width: place.known ? place.width : 1180
    height: place.known ? place.height : 780
    minimumWidth: 940
    minimumHeight: 620
    visible: true
    color: t.background
    Component.onCompleted: if (place.known) { x = place.x; y = place.y }
    onClosing: place.save(x, y, width, height)

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar { Layout.fillHeight: true }
        MainPane { Layout.fillHeight: true; Layout.fillWidth: true }
    }

    Toast { id: toast; theme: win.t }
    Connections {
        target: shell
        function onToastShown(text) { toast.show(text) }
    }

    SaveDialog {}
}
