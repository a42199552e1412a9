// A button that Enter presses as well as Space, named for screen readers by its text.
import QtQuick
import Velkaro
import QtQuick.Controls.Basic

Button {
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
}
