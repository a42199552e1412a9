// Device details: every descriptive section of the overview in a grid of cards that follows the
// window's width.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

DetailDialogFrame {
    objectName: "detailsDialog"
    name: "details"
    title: overview.texts.actionDetails
    wanted: overview.detailsShown
    width: overview.detailsWidth(win.width)
    height: Math.min(implicitHeight, overview.detailsMaxHeight(win.height))
    ScrollView {
        id: scroll
        Layout.fillWidth: true
        Layout.fillHeight: true
        contentWidth: availableWidth
        clip: true
        GridLayout {
            width: scroll.availableWidth
            columns: overview.detailsColumns(overview.detailsWidth(win.width))
            columnSpacing: 16; rowSpacing: 16
            Repeater {
                // Filled only while open, so that an arriving overview does not build it closed.
                model: wanted ? overview.sections : []
                delegate: OverviewCard {
                    id: sectionCard
                    readonly property var section: modelData
                    objectName: "section/" + modelData.title
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 1
                    padTop: 14; padRight: 16
                    spacing: 10
                    Text {
                        text: modelData.title; textFormat: Text.PlainText
                        font.pixelSize: 13; font.bold: true; color: win.t.text
                    }
                    Muted {
                        Layout.fillWidth: true
                        visible: modelData.note !== ""
                        text: modelData.note; wrapMode: Text.Wrap
                    }
                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2; columnSpacing: 12; rowSpacing: 8
                        // Two cells per field: the label in a 150-wide track, the value in the rest.
                        Repeater {
                            model: sectionCard.section.fields.length * 2
                            delegate: TextEdit {
                                Layout.preferredWidth: index % 2 === 0 ? 150 : 0
                                Layout.maximumWidth: index % 2 === 0 ? 150 : -1
                                Layout.fillWidth: index % 2 === 1
                                Layout.alignment: Qt.AlignTop
                                readonly property var field: sectionCard.section.fields[Math.floor(index / 2)]
                                text: index % 2 === 0 ? field.label : field.value
                                textFormat: TextEdit.PlainText
                                readOnly: true; selectByMouse: true
                                font.pixelSize: 13
                                color: index % 2 === 0 ? win.t.muted : win.t.text
                                wrapMode: TextEdit.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
