// The station in the sidebar's settings: the name its signature shows and its key's fingerprint,
// what a buyer compares, and the command that checks a report someone was handed.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

ColumnLayout {
    spacing: 2
    Layout.leftMargin: 4; Layout.rightMargin: 4
    Repeater {
        model: Shell.verify.station
        delegate: Muted {
            required property string modelData
            required property int index
            objectName: "stationLine" + index
            Layout.fillWidth: true
            Layout.leftMargin: 4; Layout.rightMargin: 4
            text: modelData
            font.pixelSize: 11
            wrapMode: Text.WordWrap
        }
    }
    Button {
        objectName: "verifyButton"
        Layout.leftMargin: 4
        flat: true
        font.pixelSize: 12
        text: win.tx.actionVerifyReport
        Accessible.name: text
        onClicked: verifyDialog.open()
    }
}
