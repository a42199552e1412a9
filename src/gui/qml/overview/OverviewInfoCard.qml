// The information card: the ten key fields with their value colours, the iCloud and warranty
// rows after the Activation Lock row, and the device details button.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    id: card
    // The rows' roles: key, kind, label, value, color, strong and the link's.
    required property VariantRows rows
    required property OverviewTexts texts
    objectName: "infoCard"
    padTop: 8; padRight: 18; padBottom: 16; padLeft: 18
    Repeater {
        model: card.rows
        delegate: RowLayout {
            id: infoRow
            required property string key
            required property string kind
            required property string label
            required property string value
            required property color color
            required property bool hasLink
            required property string linkLabel
            required property bool linkEnabled
            required property bool linkExternal
            required property color linkColor
            required property color linkHoverColor
            objectName: "info/" + key
            Layout.fillWidth: true
            Layout.topMargin: 8; Layout.bottomMargin: 8
            spacing: 12
            Text {
                Layout.alignment: Qt.AlignTop
                text: infoRow.label; textFormat: Text.PlainText
                font.pixelSize: 13; color: Theme.muted; maximumLineCount: 1; elide: Text.ElideRight
            }
            // The value takes the rest of the row, so it wraps there and may shrink; plain and
            // selectable under the pointer, as the report's.
            ReportText {
                objectName: "value"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: infoRow.value
                color: infoRow.color
                horizontalAlignment: Text.AlignRight
            }
            // Two rows of eleven have a link: the others make none.
            Loader {
                id: linkLoader
                objectName: "linkLoader"
                active: infoRow.hasLink
                visible: active
                Layout.alignment: Qt.AlignTop
                sourceComponent: OverviewLink { objectName: "link" }
            }
            // The loaded link sees nothing of its row, so the row binds what it shows and hears
            // its click.
            Binding { target: linkLoader.item; property: "label"; value: infoRow.linkLabel }
            Binding {
                target: linkLoader.item; property: "icon"
                value: infoRow.linkExternal ? "external" : ""
            }
            Binding { target: linkLoader.item; property: "active"; value: infoRow.linkEnabled }
            Binding { target: linkLoader.item; property: "color"; value: infoRow.linkColor }
            Binding { target: linkLoader.item; property: "hoverColor"; value: infoRow.linkHoverColor }
            Connections {
                target: linkLoader.item as OverviewLink
                function onClicked() {
                    infoRow.kind === "icloud" ? OverviewView.openDialog(OverviewView.ICloud)
                                              : OverviewView.checkWarranty()
                }
            }
        }
    }
    Item { Layout.fillHeight: true }
    RowLayout {
        Layout.fillWidth: true; Layout.topMargin: 8
        spacing: 8
        Item { Layout.fillWidth: true }
        PressButton {
            objectName: "detailsButton"
            text: card.texts.actionDetails
            onClicked: OverviewView.openDialog(OverviewView.Details)
        }
    }
}
