// The information card: the ten key fields with their value colours, the iCloud and warranty
// rows after the Activation Lock row, and the device details button.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

OverviewCard {
    objectName: "infoCard"
    padTop: 8; padRight: 18; padBottom: 16; padLeft: 18
    Repeater {
        model: OverviewView.infoRowsModel
        delegate: RowLayout {
            objectName: "info/" + modelData.key
            Layout.fillWidth: true
            Layout.topMargin: 8; Layout.bottomMargin: 8
            spacing: 12
            Text {
                Layout.alignment: Qt.AlignTop
                text: modelData.label; textFormat: Text.PlainText
                font.pixelSize: 13; color: Theme.muted; maximumLineCount: 1; elide: Text.ElideRight
            }
            // The value takes the rest of the row, so it wraps there and may shrink; plain and
            // selectable under the pointer, as the report's.
            ReportText {
                objectName: "value"
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: modelData.value
                color: modelData.color
                horizontalAlignment: Text.AlignRight
            }
            // Two rows of eleven have a link: the others make none.
            Loader {
                objectName: "linkLoader"
                active: modelData.hasLink
                visible: active
                Layout.alignment: Qt.AlignTop
                sourceComponent: OverviewLink {
                    objectName: "link"
                    label: modelData.linkLabel || ""
                    icon: modelData.linkExternal ? "external" : ""
                    active: modelData.linkEnabled || false
                    color: modelData.linkColor || Theme.muted
                    hoverColor: modelData.linkHoverColor || Theme.muted
                    onClicked: modelData.kind === "icloud" ? OverviewView.openDialog("icloud")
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
            text: OverviewView.texts.actionDetails
            onClicked: OverviewView.openDialog("details")
        }
    }
}
