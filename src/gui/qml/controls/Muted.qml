// A muted text of size 12; phone texts stay plain text.
import QtQuick
import Velkaro

Text {
    color: Theme.muted
    font.pixelSize: 12
    textFormat: Text.PlainText
}
