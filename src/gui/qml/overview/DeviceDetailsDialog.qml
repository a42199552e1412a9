// Device details: every descriptive section of the overview in a grid of cards that follows the
// window's width.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    id: dialog
    objectName: "detailsDialog"
    which: OverviewView.Details
    title: OverviewView.texts.actionDetails
    wanted: OverviewView.detailsShown
    width: OverviewView.detailsWidth(dialog.windowWidth)
    height: Math.min(dialog.implicitHeight, OverviewView.detailsMaxHeight(dialog.windowHeight))
    // The phone's own word under a translated value while the pointer rests on it: one tooltip
    // for the dialog, not one waiting in each of its hundred fields.
    RawWordTip {
        id: rawWord
        objectName: "rawWord"
    }
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        // Cards of equal width in rows, each row as tall as its tallest card: a positioner
        // places them without a layout's polish of every card at each change of size.
        DetailsCardGrid {
            id: grid
            tip: rawWord
            width: scroll.availableWidth
            columns: OverviewView.detailsColumns(OverviewView.detailsWidth(dialog.windowWidth))
            columnSpacing: 16; rowSpacing: 16
            Repeater {
                // Filled only while open, so that an arriving overview does not build it closed.
                model: dialog.wanted ? OverviewView.sections : null
                delegate: OverviewCard {
                    id: sectionCard
                    required property string title
                    required property string note
                    required property VariantRows fields
                    // The grid the card stands in: the cards read their width and the tooltip
                    // through it, as a delegate sees nothing of the dialog.
                    readonly property DetailsCardGrid ownGrid: sectionCard.parent as DetailsCardGrid
                    objectName: "section/" + title
                    width: sectionCard.ownGrid ? sectionCard.ownGrid.cardWidth : 0
                    padTop: 14; padRight: 16
                    spacing: 10
                    Text {
                        text: sectionCard.title; textFormat: Text.PlainText
                        font.pixelSize: 13; font.bold: true; color: Theme.text
                    }
                    Muted {
                        Layout.fillWidth: true
                        visible: sectionCard.note !== ""
                        text: sectionCard.note; wrapMode: Text.WordWrap
                    }
                    // One row per field: the label in a 150-wide track, the value in the rest. Rows
                    // take the height of their wrapped value (a UDID has no spaces to break at),
                    // which a grid layout would not give them.
                    DetailsFieldColumn {
                        id: fieldColumn
                        tip: sectionCard.ownGrid ? sectionCard.ownGrid.tip : null
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: sectionCard.fields
                            delegate: Item {
                                id: field
                                required property string label
                                required property string value
                                required property string raw
                                readonly property DetailsFieldColumn column: field.parent as DetailsFieldColumn
                                objectName: "field/" + label
                                width: field.column ? field.column.width : 0
                                height: Math.max(fieldLabel.height, fieldValue.height)
                                // A label, plain as the overview's; the value drawn plain and
                                // selectable under the pointer: a dialog of dozens of fields
                                // opens several times faster than with editors.
                                Text {
                                    id: fieldLabel
                                    width: 150
                                    text: field.label; textFormat: Text.PlainText
                                    font.pixelSize: 13; color: Theme.muted; wrapMode: Text.WordWrap
                                }
                                ReportText {
                                    id: fieldValue
                                    objectName: "value"
                                    x: 162
                                    width: field.width - x
                                    text: field.value
                                    wrapAnywhereIntended: true
                                    // The phone's own word, where a translated one stands.
                                    Accessible.description: field.raw
                                    onHoveredChanged: if (field.column && field.column.tip)
                                        field.column.tip.follow(fieldValue, field.raw)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
