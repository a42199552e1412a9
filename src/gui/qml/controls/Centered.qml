// A column centred in the pane, gap 10, padding 32.
import QtQuick
import Velkaro
import QtQuick.Layouts

Item {
    default property alias content: column.data
    ColumnLayout {
        id: column
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 64)
        spacing: 10
    }
}
