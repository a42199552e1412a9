// Device details: every descriptive section of the overview in a grid of cards that follows the
// window's width.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "detailsDialog"
    name: "details"
    title: OverviewView.texts.actionDetails
    wanted: OverviewView.detailsShown
    width: OverviewView.detailsWidth(win.width)
    height: Math.min(implicitHeight, OverviewView.detailsMaxHeight(win.height))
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
        function follow(value, raw) {
            if (value.hovered && raw !== "") {
                over = value
                parent = value
                text = raw
                open()
            } else if (over === value) {
                over = null
                close()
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
            columns: OverviewView.detailsColumns(OverviewView.detailsWidth(win.width))
            // Whole pixels, so that text stands on the pixel grid.
            readonly property real cardWidth: Math.floor((width - (columns - 1) * columnSpacing) / columns)
            columnSpacing: 16; rowSpacing: 16
            Repeater {
                // Filled only while open, so that an arriving overview does not build it closed.
                model: wanted ? OverviewView.sections : []
                delegate: OverviewCard {
                    id: sectionCard
                    readonly property var section: modelData
                    objectName: "section/" + modelData.title
                    width: grid.cardWidth
                    padTop: 14; padRight: 16
                    spacing: 10
                    Text {
                        text: modelData.title; textFormat: Text.PlainText
                        font.pixelSize: 13; font.bold: true; color: Theme.text
                    }
                    Muted {
                        Layout.fillWidth: true
                        visible: modelData.note !== ""
                        text: modelData.note; wrapMode: Text.WordWrap
                    }
                    // One row per field: the label in a 150-wide track, the value in the rest. Rows
                    // take the height of their wrapped value (a UDID has no spaces to break at),
                    // which a grid layout would not give them.
                    Column {
                        Layout.fillWidth: true
                        spacing: 8
                        Repeater {
                            model: sectionCard.section.fields
                            delegate: Item {
                                objectName: "field/" + modelData.label
                                width: parent.width
                                height: Math.max(fieldLabel.height, fieldValue.height)
                                // A label, plain as the overview's; the value drawn plain and
                                // selectable under the pointer: a dialog of dozens of fields
                                // opens several times faster than with editors.
                                Text {
                                    id: fieldLabel
                                    width: 150
                                    text: modelData.label; textFormat: Text.PlainText
                                    font.pixelSize: 13; color: Theme.muted; wrapMode: Text.WordWrap
                                }
                                ReportText {
                                    id: fieldValue
                                    objectName: "value"
                                    x: 162
                                    width: parent.width - x
                                    text: modelData.value
                                    wrapAnywhereIntended: true
                                    // The phone's own word, where a translated one stands.
                                    Accessible.description: modelData.raw
                                    onHoveredChanged: rawWord.follow(fieldValue, modelData.raw)
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
