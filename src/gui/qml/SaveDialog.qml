// The export's save dialog: the entries of a folder, the name to save under, the format, and the
// question before a file is replaced. Layout only; every text and decision comes from `SaveDialogs`.
import QtQuick
import Velkaro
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
    onClosed: if (SaveDialogs.open) SaveDialogs.cancel()
    Connections {
        target: SaveDialogs
        function onOpenChanged() { SaveDialogs.open ? dialog.open() : dialog.close() }
        function onAskingChanged() { SaveDialogs.asking ? question.open() : question.close() }
    }
    background: Rectangle {
        radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
    }
    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "saveTitle"
            Layout.fillWidth: true
            text: SaveDialogs.title; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            font.pixelSize: 15; font.bold: true; color: Theme.text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PressButton {
                objectName: "saveUp"
                text: SaveDialogs.texts.exportUp
                enabled: SaveDialogs.canGoUp
                onClicked: SaveDialogs.goUp()
            }
            Text {
                objectName: "saveFolder"
                Layout.fillWidth: true
                text: SaveDialogs.folder; textFormat: Text.PlainText
                elide: Text.ElideMiddle; color: Theme.muted; font.pixelSize: 13
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: "transparent"; border.color: Theme.border; border.width: 1; radius: 6
            ListView {
                objectName: "saveEntries"
                anchors.fill: parent
                anchors.margins: 1
                clip: true
                model: SaveDialogs.entries
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property string name
                    required property bool isFolder
                    objectName: "entry:" + entry.name
                    width: ListView.view.width
                    onClicked: SaveDialogs.pick(entry.index)
                    onDoubleClicked: if (!entry.isFolder) SaveDialogs.save()
                    contentItem: RowLayout {
                        spacing: 8
                        Icon { name: entry.isFolder ? "folder" : "file"; tint: Theme.muted; size: 16 }
                        Text {
                            Layout.fillWidth: true
                            text: entry.name; textFormat: Text.PlainText
                            elide: Text.ElideRight; color: Theme.text; font.pixelSize: 13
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
                text: SaveDialogs.texts.exportNameLabel; textFormat: Text.PlainText
                color: Theme.text; font.pixelSize: 13
            }
            TextField {
                id: nameField
                objectName: "saveName"
                Layout.fillWidth: true
                Accessible.name: SaveDialogs.texts.exportNameLabel
                text: SaveDialogs.fileName
                selectByMouse: true
                onTextEdited: SaveDialogs.fileName = text
                onAccepted: SaveDialogs.save()
            }
            Text {
                text: SaveDialogs.texts.exportTypeLabel; textFormat: Text.PlainText
                color: Theme.text; font.pixelSize: 13
            }
            ComboBox {
                objectName: "saveType"
                Layout.fillWidth: true
                Accessible.name: SaveDialogs.texts.exportTypeLabel
                model: SaveDialogs.filters
                currentIndex: SaveDialogs.filter
                onActivated: (index) => SaveDialogs.chooseFilter(index)
            }
        }
        Text {
            objectName: "saveRefusal"
            Layout.fillWidth: true
            visible: SaveDialogs.refusal !== ""
            text: SaveDialogs.refusal; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            color: Theme.danger; font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            PressButton {
                objectName: "saveCancel"
                text: SaveDialogs.texts.exportCancel
                onClicked: SaveDialogs.cancel()
            }
            PressButton {
                objectName: "saveButton"
                text: SaveDialogs.texts.exportSave
                highlighted: true
                enabled: SaveDialogs.canSave
                onClicked: SaveDialogs.save()
            }
        }
    }

    Popup {
        id: question
        objectName: "replaceQuestion"
        // Above its own dialog, whatever that is stacked above.
        z: dialog.z + 1
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: 420
        modal: true
        focus: true
        padding: 20
        closePolicy: Popup.CloseOnEscape
        onClosed: if (SaveDialogs.asking) SaveDialogs.keep()
        background: Rectangle {
            radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
        }
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                objectName: "replaceText"
                Layout.fillWidth: true
                text: SaveDialogs.question; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                color: Theme.text; font.pixelSize: 14
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Item { Layout.fillWidth: true }
                PressButton {
                    objectName: "replaceKeep"
                    text: SaveDialogs.texts.exportCancel
                    onClicked: SaveDialogs.keep()
                }
                PressButton {
                    objectName: "replaceButton"
                    text: SaveDialogs.texts.exportReplace
                    highlighted: true
                    onClicked: SaveDialogs.replace()
                }
            }
        }
    }
}
