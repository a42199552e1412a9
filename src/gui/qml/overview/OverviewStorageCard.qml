// The storage card: its title with the capacity, and while the free space is plausible the used
// share as a bar with the used and free amounts.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    objectName: "storageCard"
    readonly property var s: OverviewView.storage
    visible: s.shown
    padTop: 14; padRight: 16
    spacing: 6
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Text {
            Layout.fillWidth: true
            text: s.title || ""; font.pixelSize: 13; font.bold: true; color: Theme.text
            textFormat: Text.PlainText; elide: Text.ElideRight
        }
        PressButton {
            objectName: "storageDetailsButton"
            visible: s.hasDetails || false
            text: OverviewView.texts.actionStorageDetails
            onClicked: OverviewView.openDialog("storage")
        }
    }
    Rectangle {
        objectName: "usedBar"
        visible: s.showUsage || false
        Layout.fillWidth: true; Layout.topMargin: 6; Layout.bottomMargin: 2
        implicitHeight: 6
        radius: 3
        color: s.trackColor || "transparent"
        Rectangle {
            width: parent.width * (s.usedFraction || 0); height: parent.height
            radius: 3; color: Theme.accent
        }
    }
    RowLayout {
        visible: s.showUsage || false
        Layout.fillWidth: true; Layout.topMargin: 4; Layout.bottomMargin: 4
        Repeater {
            model: OverviewView.storageAmountsModel
            delegate: Item {
                Layout.fillWidth: !modelData
                implicitWidth: modelData ? amount.implicitWidth : 0
                implicitHeight: modelData ? amount.implicitHeight : 0
                Row {
                    id: amount
                    objectName: modelData ? (index === 0 ? "storageUsed" : "storageFree") : ""
                    visible: !!modelData
                    spacing: 6
                    Accessible.name: modelData ? modelData.label : ""
                    ToolTip.text: modelData ? modelData.label : ""
                    ToolTip.visible: modelData ? hover.hovered : false
                    HoverHandler { id: hover }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 8; height: 8; radius: 4
                        color: modelData ? modelData.color : "transparent"
                    }
                    Text {
                        objectName: "text"
                        text: modelData ? modelData.text : ""; font.pixelSize: 13
                        color: Theme.text; textFormat: Text.PlainText
                    }
                }
            }
        }
    }
}
