// The storage dialog's card of the chip's facts or its limits, hidden while it has no row.
import QtQuick
import Velkaro
import QtQuick.Layouts

OverviewCard {
    id: fieldsCard
    property string title
    property VariantRows rows
    property int count
    property bool mono
    // Filled only while the dialog is open.
    property bool filled
    visible: fieldsCard.count > 0
    Layout.fillWidth: true
    Layout.fillHeight: true
    Layout.preferredWidth: 1
    padTop: 12; padRight: 18
    Text {
        textFormat: Text.PlainText
        Layout.bottomMargin: 4
        text: fieldsCard.title; font.pixelSize: 13; font.bold: true; color: Theme.text
    }
    Repeater {
        model: fieldsCard.filled ? fieldsCard.rows : null
        delegate: OverviewKeyValue {
            id: fieldRow
            // The card the row stands in, through the card's column.
            readonly property StorageFieldsCard ownCard: fieldRow.parent ? fieldRow.parent.parent as StorageFieldsCard : null
            Layout.topMargin: 5; Layout.bottomMargin: 5
            family: fieldRow.ownCard && fieldRow.ownCard.mono ? OverviewView.monospacedFamily : ""
        }
    }
    Item { Layout.fillHeight: true }
}
