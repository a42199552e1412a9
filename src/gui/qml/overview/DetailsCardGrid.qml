// The details dialog's grid of cards, with the width of a card and the dialog's one tooltip.
import QtQuick
import Velkaro

Grid {
    id: cardGrid
    property RawWordTip tip
    // Whole pixels, so that text stands on the pixel grid.
    readonly property real cardWidth: Math.floor((cardGrid.width - (cardGrid.columns - 1) * cardGrid.columnSpacing) / cardGrid.columns)
}
