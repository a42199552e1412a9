// The verify dialog: a report file opened or the pasted text of its QR code, and the answer:
// authentic or not, who signed it and when, what it attests, whether this computer trusts the
// key. Layout only; every text and colour comes from Shell.verify.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

Popup {
    id: dialog
    objectName: "verifyDialog"
    readonly property VerifyView v: Shell.verify
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(640, dialog.parent.width - 40)
    height: Math.min(implicitHeight, dialog.parent.height - 40)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    onClosed: { codeField.text = ""; v.forget() }
    background: Rectangle {
        radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
    }
    // The content as the popup's one child, not its contentItem: ids inside a deferred
    // contentItem are out of the lint's and the compiler's sight.
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Text {
            Layout.fillWidth: true
            text: Shell.texts.verifyDialogTitle; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            font.pixelSize: 15; font.bold: true; color: Theme.text
        }
        Muted {
            Layout.fillWidth: true
            text: Shell.texts.verifyDialogHint; wrapMode: Text.WordWrap
        }
        PressButton {
            objectName: "verifyOpenFile"
            text: Shell.texts.verifyOpenFile
            onClicked: dialog.v.openFile()
        }
        Text {
            text: Shell.texts.verifyCodeLabel; textFormat: Text.PlainText
            color: Theme.text; font.pixelSize: 13
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            // Several lines, as a phone's camera hands the code's text over.
            TextArea {
                id: codeField
                objectName: "verifyCode"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                Accessible.name: Shell.texts.verifyCodeLabel
                selectByMouse: true
                wrapMode: TextEdit.WrapAnywhere
                font.pixelSize: 12
                color: Theme.text
                background: Rectangle {
                    color: Theme.background; radius: 4; border.width: 1
                    border.color: codeField.activeFocus ? Theme.accent : Theme.border
                }
            }
            PressButton {
                objectName: "verifyCheckCode"
                text: Shell.texts.verifyCheckCode
                enabled: codeField.text !== ""
                onClicked: dialog.v.checkCode(codeField.text)
            }
        }
        Muted {
            objectName: "verifyBusy"
            visible: dialog.v.busy
            text: Shell.texts.verifyChecking
        }
        // The answer scrolls when its facts are more than the window's height leaves room for.
        ScrollView {
            id: answerView
            objectName: "verifyAnswer"
            visible: dialog.v.answered && !dialog.v.busy
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: answer.implicitHeight
            contentWidth: availableWidth
            // Room for the scroll bar, which lies over the right edge.
            rightPadding: 14
            clip: true
            // Shown whenever there is more below, so that a long answer is seen to go on.
            ScrollBar.vertical.policy: answer.implicitHeight > answerView.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            // Plain positioners: items a repeater remakes inside a layout, at a change of the
            // answer or the language, have crashed Qt 6.4's layout engine.
            Column {
                id: answer
                width: answerView.availableWidth
                spacing: 6
                Text {
                    objectName: "verifyHeadline"
                    width: parent.width
                    text: dialog.v.headline; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                    font.pixelSize: 14; font.bold: true; color: dialog.v.headlineColor
                }
                Repeater {
                    model: dialog.v.signer
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "verifySigner" + index
                        width: parent.width
                        text: modelData; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                        font.pixelSize: 13; color: Theme.text
                    }
                }
                Text {
                    visible: dialog.v.facts.length > 0
                    topPadding: 4
                    text: Shell.texts.verifyFactsTitle; textFormat: Text.PlainText
                    font.pixelSize: 13; font.weight: 600; color: Theme.text
                }
                Repeater {
                    model: dialog.v.facts
                    delegate: Text {
                        required property string modelData
                        required property int index
                        objectName: "verifyFact" + index
                        x: 12
                        width: parent.width - 12
                        text: modelData; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                        font.pixelSize: 13; color: Theme.text
                    }
                }
                Muted {
                    objectName: "verifyNote"
                    width: parent.width
                    visible: text !== ""
                    text: dialog.v.note; wrapMode: Text.WordWrap
                }
                Text {
                    objectName: "verifyTrust"
                    width: parent.width
                    topPadding: 4
                    visible: text !== ""
                    text: dialog.v.trust; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                    font.pixelSize: 13; font.weight: 600; color: dialog.v.trustColor
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item { Layout.fillWidth: true }
            PressButton {
                objectName: "verifyClose"
                text: Shell.texts.actionClose
                onClicked: dialog.close()
            }
        }
    }
}
