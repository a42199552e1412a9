// The station in the sidebar's settings: the name its signature shows and its key's fingerprint,
// what a buyer compares, and the command that checks a report someone was handed.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

ColumnLayout {
    id: station
    // The verify button was clicked: the window opens its dialog.
    signal verifyRequested()
    spacing: 2
    Layout.leftMargin: 4; Layout.rightMargin: 4
    // Two plain texts rather than a repeater: items a repeater remakes inside a layout, at a
    // change of language, have crashed Qt 6.4's layout engine.
    Muted {
        objectName: "stationLine0"
        Layout.fillWidth: true
        Layout.leftMargin: 4; Layout.rightMargin: 4
        visible: text !== ""
        text: Shell.verify.station.length > 0 ? Shell.verify.station[0] : ""
        font.pixelSize: 11
        wrapMode: Text.WordWrap
    }
    Muted {
        objectName: "stationLine1"
        Layout.fillWidth: true
        Layout.leftMargin: 4; Layout.rightMargin: 4
        visible: text !== ""
        text: Shell.verify.station.length > 1 ? Shell.verify.station[1] : ""
        font.pixelSize: 11
        wrapMode: Text.WordWrap
    }
    Button {
        objectName: "verifyButton"
        Layout.leftMargin: 4
        flat: true
        font.pixelSize: 12
        text: Shell.texts.actionVerifyReport
        Accessible.name: text
        onClicked: station.verifyRequested()
    }
}
