// The battery card: level badge with the charging power, health and cycles, or the notes.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    id: card
    objectName: "batteryCard"
    readonly property var b: OverviewView.battery
    padTop: 14; padRight: 16
    spacing: 6
    // The title with the level, and the button beside them, or below them when both do not fit.
    GridLayout {
        id: header
        Layout.fillWidth: true
        // Measured against the card, not the grid: a grid of two columns is never narrower than
        // both, so its own width would keep it at two.
        columns: heading.implicitWidth + details.implicitWidth + columnSpacing
                 <= card.width - card.padLeft - card.padRight ? 2 : 1
        columnSpacing: 8; rowSpacing: 6
        RowLayout {
            id: heading
            Layout.fillWidth: true
            spacing: 8
            Text {
                text: b.title || ""; font.pixelSize: 13; font.bold: true; color: Theme.text
                maximumLineCount: 1
            }
            Rectangle {
                objectName: "levelBadge"
                visible: b.hasBadge || false
                radius: 4
                color: b.badgeColor || "transparent"
                implicitWidth: badgeRow.implicitWidth + 12
                implicitHeight: badgeRow.implicitHeight + 2
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 2
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: b.bolt || false; name: "bolt"; tint: Theme.white; size: 11
                    }
                    Text {
                        objectName: "levelText"
                        text: b.badgeText || ""; font.pixelSize: 12; font.bold: true
                        color: Theme.white; textFormat: Text.PlainText
                    }
                }
            }
            Muted {
                objectName: "watts"
                visible: (b.watts || "") !== ""
                text: b.watts || ""
            }
            Item { Layout.fillWidth: true }
        }
        PressButton {
            id: details
            objectName: "batteryDetailsButton"
            Layout.alignment: Qt.AlignRight
            visible: b.hasBattery || false
            text: OverviewView.texts.actionBatteryDetails
            onClicked: OverviewView.openDialog("battery")
        }
    }
    Repeater {
        model: OverviewView.batteryRowsModel
        delegate: RowLayout {
            objectName: "battery/" + modelData.icon
            Layout.fillWidth: true
            Layout.topMargin: 6; Layout.bottomMargin: 6
            spacing: 8
            Icon { name: modelData.icon; tint: Theme.muted; size: 15 }
            Text {
                text: modelData.label; font.pixelSize: 13; color: Theme.muted
                textFormat: Text.PlainText; maximumLineCount: 1
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "value"
                text: modelData.value; font.pixelSize: 13; color: Theme.text
                textFormat: Text.PlainText; horizontalAlignment: Text.AlignRight
            }
        }
    }
    Muted {
        objectName: "batteryNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: b.note || ""; font.pixelSize: 13; wrapMode: Text.WordWrap
    }
}
