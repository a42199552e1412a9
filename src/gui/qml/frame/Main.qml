// The window's frame: sidebar and main pane. Layout only; every text comes from Shell and every
// colour from Theme.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window

Window {
    id: win
    title: Shell.windowTitle
    width: WindowPlace.known ? WindowPlace.width : 1180
    height: WindowPlace.known ? WindowPlace.height : 780
    minimumWidth: 940
    minimumHeight: 620
    visible: true
    color: Theme.background
    Component.onCompleted: if (WindowPlace.known) { x = WindowPlace.x; y = WindowPlace.y }
    onClosing: WindowPlace.save(x, y, width, height)

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar { Layout.fillHeight: true; onVerifyRequested: verifyDialog.open() }
        MainPane { Layout.fillHeight: true; Layout.fillWidth: true }
    }

    Toast { id: toast }
    Connections {
        target: Shell
        function onToastShown(text) { toast.show(text) }
    }

    VerifyDialog { id: verifyDialog }
    // Above the verify dialog, which opens it to choose a report.
    SaveDialog { z: 1 }
}
