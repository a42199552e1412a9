// What changed since the phone's previous stored inspection: the heading as -compare prints it
// and one line per change, an identity change in the danger colour.
import QtQuick
import Velkaro
import QtQuick.Layouts

Rectangle {
    id: panel
    readonly property ReportChangesPanel changes: ReportView.changes
    objectName: "changesPanel"
    visible: panel.changes.shown
    height: visible ? column.implicitHeight + 20 : 0
    radius: 8
    color: Theme.background
    border.color: Theme.border
    border.width: 1
    Column {
        id: column
        x: 14; y: 10; width: parent.width - 28
        spacing: 4
        Row {
            width: parent.width
            spacing: 8
            Icon { name: "refresh"; tint: Theme.accent; size: 16 }
            Text {
                objectName: "changesHeading"
                width: parent.width - 24
                text: panel.changes.heading; textFormat: Text.PlainText
                wrapMode: Text.WordWrap; font.pixelSize: 13; font.weight: 600; color: Theme.text
            }
        }
        Repeater {
            model: panel.changes.lines
            delegate: Text {
                required property int index
                required property string caption
                required property color paint
                objectName: "change" + index
                x: 24; width: parent ? parent.width - 24 : 0
                text: "· " + caption; textFormat: Text.PlainText
                wrapMode: Text.WordWrap; font.pixelSize: 13; color: paint
            }
        }
    }
}
