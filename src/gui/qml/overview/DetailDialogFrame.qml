// The frame of a detail dialog: modal, open exactly while `wanted` (its flag, with its data)
// holds; Escape, a click beside it and "Close" clear the flag.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

Popup {
    id: dialog
    property string name
    property string title
    property bool wanted
    property int gap: 12
    default property alias content: body.data
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onWantedChanged: wanted ? open() : close()
    Component.onCompleted: if (wanted) open()
    onClosed: if (wanted) OverviewView.closeDialog(name)
    background: Rectangle {
        radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
    }
    contentItem: ColumnLayout {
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
                onClicked: OverviewView.closeDialog(dialog.name)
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
