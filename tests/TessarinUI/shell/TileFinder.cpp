/*
 * Finds tiles by colour instead of asking the widgets. colourAreas() marks the pixels close to a
 * fill, joins neighbouring ones into areas and returns their boxes, largest first. findTiles()
 * runs it once per entry of gridTiles() and picks one box by size class, so its result runs
 * parallel to that table. isWhole() then tells a complete tile from a clipped or partly covered
 * one.
 */
#include "TileFinder.h"

#include <QVector>

#include <cstdlib>

namespace tilefinder {

namespace {

// The pictures carry a gentle gradient over their fill.
bool near(QRgb pixel, const QColor& colour)
{
    // The channel differences are summed: 19 off in each channel gives 57 and matches, 20 off
    // gives 60 and does not.
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
               + std::abs(qBlue(pixel) - colour.blue())
           < 60;
}

constexpr int CardSide = 280;
constexpr int DiscSide = 72;

} // namespace

const QList<TileLook>& gridTiles()
{
    // Audio and Podcast share a colour, so only the large flag tells them apart.
    static const QList<TileLook> tiles{
        {"Audio", QColor(0x7C, 0x80, 0xFF), true},    {"Photo", QColor(0x5A, 0xC7, 0xF9), true},
        {"Video", QColor(0xEC, 0x5B, 0x9A), true},    {"Contact", QColor(0xF2, 0xB7, 0x05), false},
        {"Message", QColor(0x22, 0xB5, 0x73), false}, {"App", QColor(0x2D, 0x8C, 0xF0), false},
        {"Podcast", QColor(0x7C, 0x80, 0xFF), false}, {"More", QColor(0x8A, 0x94, 0xA8), false},
    };
    return tiles;
}

QList<QRect> colourAreas(const QImage& picture, const QColor& colour, int minSide)
{
    // The scan lines are read as QRgb below, which needs a 32-bit format.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    QVector<char> inArea(w * h, 0);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            inArea[y * w + x] = near(line[x], colour);
    }
    QList<QRect> areas;
    QVector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (!inArea[start])
            continue;
        QRect box(start % w, start / w, 1, 1);
        inArea[start] = 0;
        stack = {start};
        while (!stack.isEmpty()) {
            const int at = stack.takeLast();
            const int x = at % w;
            const int y = at / w;
            box |= QRect(x, y, 1, 1);
            // Neighbours across a row's end are ruled out by the x checks; pixels touching only at
            // a corner do not connect.
            for (const int next :
                 {x > 0 ? at - 1 : -1, x + 1 < w ? at + 1 : -1, y > 0 ? at - w : -1, y + 1 < h ? at + w : -1}) {
                if (next >= 0 && inArea[next]) {
                    // Cleared when pushed, not when popped, so a pixel enters the stack only once.
                    inArea[next] = 0;
                    stack.append(next);
                }
            }
        }
        if (box.width() >= minSide && box.height() >= minSide)
            areas.append(box);
    }
    std::sort(areas.begin(), areas.end(),
              [](const QRect& a, const QRect& b) { return a.width() * a.height() > b.width() * b.height(); });
    return areas;
}

bool isWhole(const TileLook& tile, const QRect& area)
{
    const int side = tile.large ? CardSide : DiscSide;
    return std::abs(area.width() - side) <= 4 && std::abs(area.height() - side) <= 4;
}

QList<QRect> findTiles(const QImage& image)
{
    QList<QRect> found;
    for (const TileLook& tile : gridTiles()) {
        QRect match;
        for (const QRect& area : colourAreas(image, tile.colour, 16)) {
            // The limit is 140 px: for Podcast the 280 px Audio card is passed over and the 72 px
            // disc taken.
            const bool cardSized = area.width() > CardSide / 2;
            if (cardSized == tile.large) {
                match = area;
                break;
            }
        }
        // Appended even when null, to keep the indexes in step with gridTiles().
        found.append(match);
    }
    return found;
}

} // namespace tilefinder
