// The details dialog's one tooltip: the phone's own word under a translated value.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic

ToolTip {
    id: wordTip
    delay: 400
    property Item over: null
    contentItem: Text {
        text: wordTip.text; textFormat: Text.PlainText
        font.pixelSize: 12; color: Theme.text
    }
    function follow(value: ReportText, raw: string) {
        if (value.hovered && raw !== "") {
            wordTip.over = value
            wordTip.parent = value
            wordTip.text = raw
            wordTip.open()
        } else if (wordTip.over === value) {
            wordTip.over = null
            wordTip.close()
        }
    }
}
