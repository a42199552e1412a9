// The battery card: level badge with the charging power, health and cycles, or the notes.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    id: card
    objectName: "batteryCard"
    required property OverviewBattery battery
    required property OverviewTexts texts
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
                textFormat: Text.PlainText
                text: card.battery.title; font.pixelSize: 13; font.bold: true; color: Theme.text
                maximumLineCount: 1
            }
            Rectangle {
                objectName: "levelBadge"
                visible: card.battery.hasBadge
                radius: 4
                color: card.battery.badgeColor
                implicitWidth: badgeRow.implicitWidth + 12
                implicitHeight: badgeRow.implicitHeight + 2
                Row {
                    id: badgeRow
                    anchors.centerIn: parent
                    spacing: 2
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.battery.bolt; name: "bolt"; tint: Theme.white; size: 11
                    }
                    Text {
                        objectName: "levelText"
                        text: card.battery.badgeText; font.pixelSize: 12; font.bold: true
                        color: Theme.white; textFormat: Text.PlainText
                    }
                }
            }
            Muted {
                objectName: "watts"
                visible: card.battery.watts !== ""
                text: card.battery.watts
            }
            Item { Layout.fillWidth: true }
        }
        PressButton {
            id: details
            objectName: "batteryDetailsButton"
            Layout.alignment: Qt.AlignRight
            visible: card.battery.hasBattery
            text: card.texts.actionBatteryDetails
            onClicked: OverviewView.openDialog(OverviewView.Battery)
        }
    }
    Repeater {
        model: card.battery.rows
        delegate: RowLayout {
            id: batteryRow
            required property string icon
            required property string label
            required property string value
            objectName: "battery/" + icon
            Layout.fillWidth: true
            Layout.topMargin: 6; Layout.bottomMargin: 6
            spacing: 8
            Icon { name: batteryRow.icon; tint: Theme.muted; size: 15 }
            Text {
                text: batteryRow.label; font.pixelSize: 13; color: Theme.muted
                textFormat: Text.PlainText; maximumLineCount: 1
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "value"
                text: batteryRow.value; font.pixelSize: 13; color: Theme.text
                textFormat: Text.PlainText; horizontalAlignment: Text.AlignRight
            }
        }
    }
    Muted {
        objectName: "batteryNote"
        Layout.fillWidth: true
        visible: text !== ""
        text: card.battery.note; font.pixelSize: 13; wrapMode: Text.WordWrap
    }
}
