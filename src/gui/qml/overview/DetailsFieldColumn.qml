// A details card's fields, with the tooltip they show the phone's own word in.
import QtQuick
import Velkaro

Column {
    property RawWordTip tip
}
