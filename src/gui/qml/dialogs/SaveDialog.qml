// The export's save dialog: the entries of a folder, the name to save under, the format, and the
// question before a file is replaced. Layout only; every text and decision comes from `SaveDialogBridge`.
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
    onClosed: if (SaveDialogBridge.open) SaveDialogBridge.cancel()
    Connections {
        target: SaveDialogBridge
        function onOpenChanged() { SaveDialogBridge.open ? dialog.open() : dialog.close() }
        function onAskingChanged() { SaveDialogBridge.asking ? question.open() : question.close() }
    }
    background: Rectangle {
        radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
    }
    // The content as the popup's one child, not its contentItem: ids inside a deferred
    // contentItem are out of the lint's and the compiler's sight.
    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Text {
            objectName: "saveTitle"
            Layout.fillWidth: true
            text: SaveDialogBridge.title; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            font.pixelSize: 15; font.bold: true; color: Theme.text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            PressButton {
                objectName: "saveUp"
                text: SaveDialogBridge.texts.exportUp
                enabled: SaveDialogBridge.canGoUp
                onClicked: SaveDialogBridge.goUp()
            }
            Text {
                objectName: "saveFolder"
                Layout.fillWidth: true
                text: SaveDialogBridge.folder; textFormat: Text.PlainText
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
                model: SaveDialogBridge.entries
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: entry
                    required property int index
                    required property string name
                    required property bool isFolder
                    objectName: "entry:" + entry.name
                    width: ListView.view.width
                    onClicked: SaveDialogBridge.pick(entry.index)
                    onDoubleClicked: if (!entry.isFolder) SaveDialogBridge.save()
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
                text: SaveDialogBridge.texts.exportNameLabel; textFormat: Text.PlainText
                color: Theme.text; font.pixelSize: 13
            }
            TextField {
                id: nameField
                objectName: "saveName"
                Layout.fillWidth: true
                Accessible.name: SaveDialogBridge.texts.exportNameLabel
                text: SaveDialogBridge.fileName
                selectByMouse: true
                onTextEdited: SaveDialogBridge.fileName = text
                onAccepted: SaveDialogBridge.save()
            }
            Text {
                text: SaveDialogBridge.texts.exportTypeLabel; textFormat: Text.PlainText
                color: Theme.text; font.pixelSize: 13
            }
            ComboBox {
                objectName: "saveType"
                Layout.fillWidth: true
                Accessible.name: SaveDialogBridge.texts.exportTypeLabel
                model: SaveDialogBridge.filters
                currentIndex: SaveDialogBridge.filter
                onActivated: (index) => SaveDialogBridge.chooseFilter(index)
            }
        }
        Text {
            objectName: "saveRefusal"
            Layout.fillWidth: true
            visible: SaveDialogBridge.refusal !== ""
            text: SaveDialogBridge.refusal; textFormat: Text.PlainText; wrapMode: Text.WordWrap
            color: Theme.danger; font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            PressButton {
                objectName: "saveCancel"
                text: SaveDialogBridge.texts.exportCancel
                onClicked: SaveDialogBridge.cancel()
            }
            PressButton {
                objectName: "saveButton"
                text: SaveDialogBridge.texts.exportSave
                highlighted: true
                enabled: SaveDialogBridge.canSave
                onClicked: SaveDialogBridge.save()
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
        onClosed: if (SaveDialogBridge.asking) SaveDialogBridge.keep()
        background: Rectangle {
            radius: 10; color: Theme.background; border.color: Theme.border; border.width: 1
        }
        contentItem: ColumnLayout {
            spacing: 16
            Text {
                objectName: "replaceText"
                Layout.fillWidth: true
                text: SaveDialogBridge.question; textFormat: Text.PlainText; wrapMode: Text.WordWrap
                color: Theme.text; font.pixelSize: 14
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Item { Layout.fillWidth: true }
                PressButton {
                    objectName: "replaceKeep"
                    text: SaveDialogBridge.texts.exportCancel
                    onClicked: SaveDialogBridge.keep()
                }
                PressButton {
                    objectName: "replaceButton"
                    text: SaveDialogBridge.texts.exportReplace
                    highlighted: true
                    onClicked: SaveDialogBridge.replace()
                }
            }
        }
    }
}
