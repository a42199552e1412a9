// The storage card: its title with the capacity, and while the free space is plausible the used
// share as a bar with the used and free amounts.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    id: card
    objectName: "storageCard"
    required property OverviewStorage storage
    required property OverviewTexts texts
    visible: card.storage.shown
    padTop: 14; padRight: 16
    spacing: 6
    // One amount: its dot and text, named in its tooltip.
    component Amount: Item {
        id: amountItem
        property alias name: amount.objectName
        property string label
        property string text
        property color dot
        implicitWidth: amount.implicitWidth
        implicitHeight: amount.implicitHeight
        Row {
            id: amount
            spacing: 6
            Accessible.name: amountItem.label
            ToolTip.text: amountItem.label
            ToolTip.visible: hover.hovered
            HoverHandler { id: hover }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 8; height: 8; radius: 4
                color: amountItem.dot
            }
            Text {
                objectName: "text"
                text: amountItem.text; font.pixelSize: 13
                color: Theme.text; textFormat: Text.PlainText
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: card.storage.title; font.pixelSize: 13; font.bold: true; color: Theme.text
            textFormat: Text.PlainText; elide: Text.ElideRight
        }
        PressButton {
            objectName: "storageDetailsButton"
            visible: card.storage.hasDetails
            text: card.texts.actionStorageDetails
            onClicked: OverviewView.openDialog(OverviewView.Storage)
        }
    }
    Rectangle {
        objectName: "usedBar"
        visible: card.storage.showUsage
        Layout.fillWidth: true; Layout.topMargin: 6; Layout.bottomMargin: 2
        implicitHeight: 6
        radius: 3
        color: card.storage.trackColor
        Rectangle {
            width: parent.width * card.storage.usedFraction; height: parent.height
            radius: 3; color: Theme.accent
        }
    }
    RowLayout {
        visible: card.storage.showUsage
        Layout.fillWidth: true; Layout.topMargin: 4; Layout.bottomMargin: 4
        Amount {
            name: "storageUsed"
            label: card.storage.usedLabel
            text: card.storage.usedText
            dot: card.storage.usedColor
        }
        Item { Layout.fillWidth: true }
        Amount {
            name: "storageFree"
            label: card.storage.freeLabel
            text: card.storage.freeText
            dot: card.storage.freeColor
        }
    }
}
