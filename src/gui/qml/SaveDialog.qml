// The export's save dialog: the entries of a folder, the name to save under, the format, and the
// question before a file is replaced. Layout only; every text and decision comes from `dialogs`.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T

Popup {
    id: dialog
    objectName: "saveDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: 620
    height: 460
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    onOpened: nameField.forceActiveFocus()
    onClosed: if (dialogs.open) dialogs.cancel()
    Connections {
        target: dialogs
        function onOpenChanged() { dialogs.open ? dialog.open() : dialog.close() }
        function onAskingChanged() { dialogs.asking ? question.open() : question.close() }
    }
    background: Rectangle {
        radius: 10; color: win.t.background; border.color: win.t.border; border.width: 1
    }
    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "saveTitle"
            Layout.fillWidth: true
            text: dialogs.title; textFormat: Text.PlainText; wrapMode: Text.Wrap
            font.pixelSize: 15; font.bold: true; color: win.t.text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Button {
                objectName: "saveUp"
                text: dialogs.texts.exportUp
                enabled: dialogs.canGoUp
                onClicked: dialogs.goUp()
            }
            Text {
                objectName: "saveFolder"
                Layout.fillWidth: true
                text: dialogs.folder; textFormat: Text.PlainText
                elide: Text.ElideMiddle; color: win.t.muted; font.pixelSize: 13
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"; border.color: win.t.border; border.width: 1; radius: 6
            ListView {
                objectName: "saveEntries"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: dialogs.entries
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    required property int index
                    required property string name
                    required property bool isFolder
                    objectName: "entry:" + name
                    width: ListView.view.width
                    onClicked: dialogs.pick(index)
                    onDoubleClicked: if (!isFolder) dialogs.save()
                    contentItem: RowLayout {
                        spacing: 8
                        Icon { name: isFolder ? "folder" : "file"; tint: win.t.muted; size: 16 }
                        Text {
                            Layout.fillWidth: true
                            text: name; textFormat: Text.PlainText
                            elide: Text.ElideRight; color: win.t.text; font.pixelSize: 13
                        }
                    }
                }
            }
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 10
            Text {
                text: dialogs.texts.exportNameLabel; textFormat: Text.PlainText
                color: win.t.text; font.pixelSize: 13
            }
            TextField {
                id: nameField
                objectName: "saveName"
                Layout.fillWidth: true
                text: dialogs.fileName
                selectByMouse: true
                onTextEdited: dialogs.fileName = text
                onAccepted: dialogs.save()
            }
            Text {
                text: dialogs.texts.exportTypeLabel; textFormat: Text.PlainText
                color: win.t.text; font.pixelSize: 13
            }
            ComboBox {
                objectName: "saveType"
                Layout.fillWidth: true
                model: dialogs.filters
                currentIndex: dialogs.filter
                onActivated: (index) => dialogs.chooseFilter(index)
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            Button {
                objectName: "saveCancel"
                text: dialogs.texts.exportCancel
                onClicked: dialogs.cancel()
            }
            Button {
                objectName: "saveButton"
                text: dialogs.texts.exportSave
                highlighted: true
                enabled: dialogs.canSave
                onClicked: dialogs.save()
            }
        }
    }

    Popup {
        id: question
        objectName: "replaceQuestion"
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: 420
        modal: true
        focus: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        onClosed: if (dialogs.asking) dialogs.keep()
        background: Rectangle {
            radius: 10; color: win.t.background; border.color: win.t.border; border.width: 1
        }
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                objectName: "replaceText"
                Layout.fillWidth: true
                text: dialogs.question; textFormat: Text.PlainText; wrapMode: Text.Wrap
                color: win.t.text; font.pixelSize: 14
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "replaceKeep"
                    text: dialogs.texts.exportCancel
                    onClicked: dialogs.keep()
                }
                Button {
                    objectName: "replaceButton"
                    text: dialogs.texts.exportReplace
                    highlighted: true
                    onClicked: dialogs.replace()
                }
            }
        }
    }
}
