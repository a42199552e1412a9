// The frame of a detail dialog: modal, open exactly while `wanted` (its flag, with its data)
// holds; Escape, a click beside it and "Close" clear the flag.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

Popup {
    id: dialog
    // Which of the overview's dialogs this is (OverviewView.Details, .Battery...).
    required property int which
    property string title
    property bool wanted
    property int gap: 12
    default property alias content: body.data
    parent: T.Overlay.overlay
    // The window's size: the overlay covers it.
    readonly property real windowWidth: T.Overlay.overlay ? T.Overlay.overlay.width : 0
    readonly property real windowHeight: T.Overlay.overlay ? T.Overlay.overlay.height : 0
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onWantedChanged: dialog.wanted ? dialog.open() : dialog.close()
    Component.onCompleted: if (dialog.wanted) dialog.open()
    onClosed: if (dialog.wanted) OverviewView.closeDialog(dialog.which)
    background: Rectangle {
        radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
    }
    // The content as the popup's one child, not its contentItem: ids inside a deferred
    // contentItem are out of the lint's and the compiler's sight.
    ColumnLayout {
        anchors.fill: parent
        spacing: dialog.gap
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 2
                Text {
                    objectName: "dialogTitle"
                    text: dialog.title; textFormat: Text.PlainText
                    font.pixelSize: 15; font.bold: true; color: Theme.text
                }
                // The phone the dialog belongs to.
                Text {
                    objectName: "dialogDevice"
                    text: OverviewView.title; textFormat: Text.PlainText
                    font.pixelSize: 12; color: Theme.muted
                    elide: Text.ElideRight; Layout.maximumWidth: 360
                }
            }
            Item { Layout.fillWidth: true }
            PressButton {
                objectName: "closeButton"
                text: OverviewView.texts.actionClose
                onClicked: OverviewView.closeDialog(dialog.which)
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: dialog.gap
        }
    }
}
