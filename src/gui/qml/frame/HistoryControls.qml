// The history's controls in the sidebar: whether Inspect keeps its inspections, and the button
// that deletes them after a question. The question belongs to the phone shown when it was asked
// and closes when another phone is shown.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

ColumnLayout {
    visible: Shell.historyShown
    spacing: 2
    Layout.leftMargin: 4; Layout.rightMargin: 4
    CheckBox {
        id: keep
        objectName: "keepHistory"
        Layout.fillWidth: true
        checked: Shell.keepHistory
        text: Shell.texts.settingKeepHistory
        font.pixelSize: 12
        onToggled: Shell.keepHistory = checked
        // Wrapped, never elided: the setting is read in full in every language.
        contentItem: Text {
            leftPadding: keep.indicator.width + keep.spacing
            text: keep.text; textFormat: Text.PlainText
            font: keep.font; color: Theme.text
            wrapMode: Text.WordWrap; verticalAlignment: Text.AlignVCenter
        }
    }
    Button {
        objectName: "clearHistoryButton"
        Layout.leftMargin: 4
        flat: true
        font.pixelSize: 12
        text: Shell.texts.actionClearHistory
        onClicked: question.ask()
    }

    Popup {
        id: question
        objectName: "clearHistoryDialog"
        property string udid
        function ask() { udid = Shell.shownUDID; open() }
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: 420
        modal: true
        focus: true
        padding: 20
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Connections {
            target: Shell
            function onShownUDIDChanged() { if (question.opened && Shell.shownUDID !== question.udid) question.close() }
        }
        background: Rectangle {
            radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
        }
        contentItem: ColumnLayout {
            spacing: 14
            Text {
                text: Shell.texts.clearHistoryTitle; textFormat: Text.PlainText
                font.pixelSize: 15; font.bold: true; color: Theme.text
            }
            Text {
                objectName: "clearHistoryQuestion"
                Layout.fillWidth: true
                text: Shell.clearHistoryQuestion; textFormat: Text.PlainText
                wrapMode: Text.WordWrap; font.pixelSize: 13; color: Theme.text
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                spacing: 8
                Button {
                    objectName: "clearHistoryCancel"
                    text: Shell.texts.actionCancel
                    onClicked: question.close()
                }
                Button {
                    objectName: "clearHistoryPhone"
                    visible: question.udid !== ""
                    text: Shell.texts.clearHistoryPhone
                    onClicked: { Shell.clearHistory(question.udid); question.close() }
                }
                Button {
                    objectName: "clearHistoryAll"
                    text: Shell.texts.clearHistoryAll
                    onClicked: { Shell.clearHistory(""); question.close() }
                }
            }
        }
    }
}
