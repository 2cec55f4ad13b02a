#pragma once

// Finds the category grid's tiles in a picture of the screen by their
// colours (the fills of res/src/manifest.txt): the three large cards and the
// five discs of the small buttons, each as the bounding box of one connected
// area of its colour.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>

namespace tilefinder {

struct TileLook
{
    const char* name;
    QColor colour;
    bool large; // a 280 x 280 card, else a disc of 72 px on a 110 x 150 button
};

// In the order of the grid: first row, then second row.
const QList<TileLook>& gridTiles();

// Bounding boxes of the connected areas near colour of at least minSide
// pixels in width and height, largest first.
QList<QRect> colourAreas(const QImage& image, const QColor& colour, int minSide);

// The area found for each tile of gridTiles() (a null rect when missing):
// the largest area of its colour for a card, the area of disc size for a disc.
QList<QRect> findTiles(const QImage& image);

// Whether a found area has the tile's whole size.
bool isWhole(const TileLook& tile, const QRect& area);

} // namespace tilefinder
