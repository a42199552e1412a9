// A muted text of size 12; phone texts stay plain text.
import QtQuick

Text {
    color: win.t.muted
    font.pixelSize: 12
    textFormat: Text.PlainText
}
