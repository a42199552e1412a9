// The report body's list with the places of its columns, which its header, rows and footer read
// through the view they stand in.
import QtQuick

ListView {
    id: list
    // What the facts card needs, and where the verdict and facts column ends: set by the body.
    property real factsWanted
    property real sideHeight
    property real sideBottom
    // The verdict and facts column: 220 wide, wider when the language's labels need it.
    readonly property real sideWidth: Math.max(220, list.factsWanted)
    // Too narrow for the column beside a readable table: the verdict and the facts go above it,
    // side by side.
    readonly property bool narrow: list.width - list.sideWidth - 72 < 560
    readonly property real indent: list.narrow ? 28 : 28 + list.sideWidth + 16
    readonly property real tableWidth: list.width - list.indent - 28

    // A new report opens at its top, and the top stays in view while the cards above the table
    // grow to their final height; a person who scrolled away is left where they are.
    property bool keepTop: true
    onMovementEnded: list.keepTop = list.atYBeginning
    function showTop() { if (list.keepTop) list.positionViewAtBeginning() }
}
