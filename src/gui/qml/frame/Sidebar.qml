// The sidebar: mark, device list, multiplexer warning, language picker, the history's and the
// station's settings and privacy note.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic
import QtQuick.Layouts

Rectangle {
    id: side
    signal verifyRequested()
    implicitWidth: 248
    Layout.preferredWidth: 248
    color: Theme.sidebarBackground
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Theme.border }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 18; anchors.bottomMargin: 18
        anchors.leftMargin: 12; anchors.rightMargin: 13
        spacing: 6

        RowLayout {
            spacing: 10
            Layout.leftMargin: 6; Layout.rightMargin: 6; Layout.bottomMargin: 14
            Logo { width: 34; height: 34; radius: 9; iconSize: 20 }
            ColumnLayout {
                spacing: 1
                Text { text: "Velkaro"; font.pixelSize: 15; font.bold: true; color: Theme.text }
                Muted { text: Shell.texts.appTagline }
            }
        }
        Muted {
            objectName: "listTitle"
            text: Shell.texts.sidebarDevices
            font.weight: Font.DemiBold
            leftPadding: 8; rightPadding: 8; topPadding: 4; bottomPadding: 4
        }
        ColumnLayout {
            objectName: "emptyList"
            visible: Shell.devices.count === 0
            spacing: 4
            Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.topMargin: 10; Layout.bottomMargin: 10
            Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: Shell.texts.sidebarNoDevice; font.pixelSize: 13; color: Theme.text
                wrapMode: Text.WordWrap
            }
            Muted { text: Shell.texts.sidebarNoDeviceHint; wrapMode: Text.WordWrap; Layout.fillWidth: true }
        }
        // The phones: Tab reaches the list, the arrow keys choose the phone above or below. As
        // tall as its phones while they fit; more than fit scroll, so that the settings below
        // stay in the window at its smallest.
        ListView {
            id: phoneList
            objectName: "phoneList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            Layout.maximumHeight: contentHeight
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            spacing: 6
            model: Shell.devices
            currentIndex: Shell.shownIndex
            activeFocusOnTab: true
            Accessible.role: Accessible.List
            Accessible.name: Shell.texts.sidebarDevices
            Keys.onUpPressed: Shell.selectAdjacent(-1)
            Keys.onDownPressed: Shell.selectAdjacent(1)
            delegate: DeviceItem { width: ListView.view.width; focusShown: ListView.view.activeFocus }
        }
        Rectangle {
            objectName: "muxBox"
            visible: Shell.muxError !== ""
            Layout.fillWidth: true
            Layout.topMargin: 8; Layout.bottomMargin: 8
            radius: 8
            color: Theme.dangerBox
            implicitHeight: muxColumn.implicitHeight + 20
            ColumnLayout {
                id: muxColumn
                anchors.fill: parent; anchors.margins: 10
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    text: Shell.texts.sidebarNoUsbmuxd
                    font.pixelSize: 12; font.bold: true; color: Theme.danger
                }
                Text {
                    objectName: "muxHint"
                    text: Shell.muxHint; textFormat: Text.PlainText
                    font.pixelSize: 12; color: Theme.text
                    wrapMode: Text.WordWrap; Layout.fillWidth: true
                }
                // The cause in the system's own words, for whoever looks into it.
                Muted {
                    objectName: "muxReason"
                    text: Shell.muxError
                    font.pixelSize: 11
                    wrapMode: Text.WordWrap; Layout.fillWidth: true
                }
            }
        }
        Item { Layout.fillHeight: true }
        RowLayout {
            spacing: 8
            Layout.leftMargin: 8; Layout.rightMargin: 8; Layout.bottomMargin: 4
            Icon { name: "globe"; tint: Theme.muted; size: 16 }
            ComboBox {
                id: picker
                objectName: "languagePicker"
                Layout.fillWidth: true
                Accessible.name: Shell.texts.fieldLanguage
                model: Shell.languages
                textRole: "name"
                currentIndex: Shell.languageIndex
                onActivated: (index) => Shell.chooseLanguage(index)
            }
        }
        HistoryControls { Layout.fillWidth: true }
        StationControls { Layout.fillWidth: true; onVerifyRequested: side.verifyRequested() }
        Muted {
            objectName: "privacyNote"
            text: Shell.texts.sidebarPrivacy
            wrapMode: Text.WordWrap
            leftPadding: 8; rightPadding: 8
            Layout.fillWidth: true
        }
    }
}
