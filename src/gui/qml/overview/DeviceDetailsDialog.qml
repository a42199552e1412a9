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
    ToolTip {
        id: rawWord
        objectName: "rawWord"
        delay: 400
        property Item over: null
        contentItem: Text {
            text: rawWord.text; textFormat: Text.PlainText
            font.pixelSize: 12; color: Theme.text
        }
        function follow(value: ReportText, raw: string) {
            if (value.hovered && raw !== "") {
                rawWord.over = value
                rawWord.parent = value
                rawWord.text = raw
                rawWord.open()
            } else if (rawWord.over === value) {
                rawWord.over = null
                rawWord.close()
            }
        }
    }
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        // Cards of equal width in rows, each row as tall as its tallest card: a positioner
        // places them without a layout's polish of every card at each change of size.
        Grid {
            id: grid
            width: scroll.availableWidth
            columns: OverviewView.detailsColumns(OverviewView.detailsWidth(dialog.windowWidth))
            // Whole pixels, so that text stands on the pixel grid.
            readonly property real cardWidth: Math.floor((grid.width - (grid.columns - 1) * grid.columnSpacing) / grid.columns)
            columnSpacing: 16; rowSpacing: 16
            Repeater {
                // Filled only while open, so that an arriving overview does not build it closed.
                model: dialog.wanted ? OverviewView.sections : null
                delegate: OverviewCard {
                    id: sectionCard
                    required property string title
                    required property string note
                    required property VariantRows fields
                    objectName: "section/" + title
                    width: grid.cardWidth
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
                    Column {
                        id: fieldColumn
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: sectionCard.fields
                            delegate: Item {
                                id: field
                                required property string label
                                required property string value
                                required property string raw
                                objectName: "field/" + label
                                width: fieldColumn.width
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
                                    onHoveredChanged: rawWord.follow(fieldValue, field.raw)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
