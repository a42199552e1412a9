// The main pane: the shown device in the panel its phase calls for, or the welcome page.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

Item {
    id: pane
    clip: true

    // Welcome page.
    Centered {
        objectName: "welcome"
        anchors.fill: parent
        visible: Shell.panel === Shell.Welcome
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 88; height: 88; radius: 44; color: Theme.welcomeCircle
            Icon { anchors.centerIn: parent; name: "plug"; tint: Theme.accent; size: 40 }
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 6
            text: Shell.texts.emptyTitle; font.pixelSize: 22; font.bold: true; color: Theme.text
        }
        Muted {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 560
            text: Shell.texts.emptySubtitle; font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 18
            spacing: 12
            // Three places whose texts follow the language: a list of the texts as the model
            // made the cards anew at each switch, and Qt 6.4's row layout then crashed on the
            // removed cards when the window was resized before its next frame.
            Repeater {
                model: 3
                delegate: Rectangle {
                    id: stepCard
                    required property int index
                    readonly property string step: [Shell.texts.emptyStepConnect, Shell.texts.emptyStepTrust,
                                                    Shell.texts.emptyStepDone][stepCard.index]
                    objectName: "stepCard" + (stepCard.index + 1)
                    Layout.preferredWidth: 180
                    Layout.fillHeight: true
                    implicitHeight: cardColumn.implicitHeight + 28
                    radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
                    // A plain rectangle for the shadow: the software renderer drops layer effects.
                    Rectangle {
                        z: -1; x: 0; y: 1; width: parent.width; height: parent.height
                        radius: 10; color: Theme.shadow
                    }
                    ColumnLayout {
                        id: cardColumn
                        anchors.fill: parent; anchors.margins: 14
                        spacing: 6
                        Rectangle {
                            width: 24; height: 24; radius: 12; color: Theme.accent
                            Text {
                                anchors.centerIn: parent
                                text: stepCard.index + 1
                                font.pixelSize: 12; font.bold: true; color: Theme.accentText
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: stepCard.step; font.pixelSize: 13; color: Theme.text
                            wrapMode: Text.WordWrap; Layout.fillWidth: true
                        }
                    }
                }
            }
        }
    }

    // Busy panel.
    Centered {
        objectName: "busy"
        anchors.fill: parent
        visible: Shell.panel === Shell.Busy
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; implicitWidth: 36; implicitHeight: 36; running: parent.visible }
        Text {
            objectName: "busyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: Shell.shownTitle; textFormat: Text.PlainText
            font.pixelSize: 20; font.bold: true; color: Theme.text
            elide: Text.ElideRight; Layout.maximumWidth: pane.width - 64
        }
        Muted {
            Layout.alignment: Qt.AlignHCenter
            visible: Shell.shownSubtitle !== ""
            text: Shell.shownSubtitle
        }
        Muted { objectName: "busyStep"; Layout.alignment: Qt.AlignHCenter; text: Shell.busyText }
    }

    // Pairing panel.
    Centered {
        objectName: "pairing"
        anchors.fill: parent
        visible: Shell.panel === Shell.Pairing
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 72; height: 72; radius: 36; color: Theme.pairingCircle
            Icon { anchors.centerIn: parent; name: "hand"; tint: Theme.warning; size: 34 }
        }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: Shell.texts.pairingTitle; font.pixelSize: 20; font.bold: true; color: Theme.text
        }
        Muted {
            objectName: "pairingStep"
            Layout.alignment: Qt.AlignHCenter; horizontalAlignment: Text.AlignHCenter
            text: Shell.stepText
        }
        Muted {
            Layout.alignment: Qt.AlignHCenter; horizontalAlignment: Text.AlignHCenter
            text: Shell.texts.pairingHint
        }
        BusyIndicator { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 6; running: parent.visible }
    }

    // Error panel.
    Centered {
        objectName: "error"
        anchors.fill: parent
        visible: Shell.panel === Shell.Error
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 72; height: 72; radius: 36; color: Theme.errorCircle
            Icon { anchors.centerIn: parent; name: "warning"; tint: Theme.danger; size: 32 }
        }
        Text {
            objectName: "errorTitle"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 560
            horizontalAlignment: Text.AlignHCenter
            text: Shell.errorTitle; textFormat: Text.PlainText
            font.pixelSize: 20; font.bold: true; color: Theme.text
            wrapMode: Text.WordWrap
        }
        TextEdit {
            objectName: "errorText"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 520
            Layout.preferredWidth: Math.min(520, implicitWidth)
            visible: text !== ""
            text: Shell.errorText
            textFormat: TextEdit.PlainText
            readOnly: true; selectByMouse: true
            wrapMode: TextEdit.WordWrap
            horizontalAlignment: TextEdit.AlignHCenter
            color: Theme.muted; font.pixelSize: 12
        }
        PressButton {
            objectName: "retry"
            visible: Shell.retryShown
            Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 6
            text: Shell.texts.retry
            highlighted: true
            onClicked: Shell.retry()
        }
    }

    // The overview page is made once, so that an arriving overview only updates its bindings;
    // it and the report page are made in the background after the window is first shown, which
    // starts the window sooner. A page wanted before it is ready is made at once.
    Loader {
        objectName: "overviewLoader"
        anchors.fill: parent
        visible: Shell.panel === Shell.Overview
        asynchronous: !visible
        source: "../overview/Overview.qml"
    }

    // The report page, likewise made once.
    Loader {
        objectName: "reportLoader"
        anchors.fill: parent
        visible: Shell.panel === Shell.Report
        asynchronous: !visible
        sourceComponent: Component { ReportPage { objectName: "report" } }
    }
}
