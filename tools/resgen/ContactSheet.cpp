/*
 * Lays the entries out as a grid of captioned pictures on one image, in list order and row by row.
 * The pictures are read back from the resource folder, so a file that cannot be read shows as a
 * red "missing" in its tile. Within a tile the background comes first, chosen by how light the
 * picture is, then the picture, then its path.
 */
#include "ContactSheet.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>

namespace resgen {

namespace {

constexpr int kTile = 120;
// With the 6 pixel gap above it, the picture leaves 120 - 6 - 88 = 26 pixels of the tile for the
// name.
constexpr int kPicture = 88;
constexpr int kColumns = 14;

// White pictures are shown on the indigo of the bars they sit on.
bool isLightPicture(const QImage& image)
{
    // One 32-bit layout without premultiplied alpha lets the lines be read as QRgb and keeps
    // half-transparent white from counting as grey.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    qint64 opaque = 0;
    qint64 light = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Faint pixels, such as the soft rims of shapes, have no say in the verdict.
            if (qAlpha(line[x]) < 64)
                continue;
            ++opaque;
            light += qGray(line[x]) >= 225 ? 1 : 0;
        }
    }
    // Of 1000 counted pixels at least 970 must be light; a fully transparent picture counts none
    // and is not light.
    return opaque > 0 && light * 100 >= opaque * 97;
}

void drawChecker(QPainter& painter, const QRect& area)
{
    const int step = 8;
    for (int y = area.top(); y < area.bottom(); y += step) {
        for (int x = area.left(); x < area.right(); x += step) {
            const bool dark = ((x - area.left()) / step + (y - area.top()) / step) % 2;
            painter.fillRect(QRect(x, y, step, step).intersected(area), dark ? QColor(226, 229, 236) : Qt::white);
        }
    }
}

} // namespace

QImage contactSheet(const QVector<ResourceEntry>& entries, const QDir& resDir)
{
    // Rounds up, so 15 entries take (15 + 13) / 14 = 2 rows; the qMax below keeps an empty list
    // from giving an image of no height.
    const int rows = (entries.size() + kColumns - 1) / kColumns;
    QImage sheet(kColumns * kTile, qMax(1, rows) * kTile, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(246, 247, 250));
    QPainter painter(&sheet);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    const QFontMetrics metrics(font);

    for (int i = 0; i < entries.size(); ++i) {
        const QRect tile((i % kColumns) * kTile, (i / kColumns) * kTile, kTile, kTile);
        const QRect pictureArea(tile.left() + (kTile - kPicture) / 2, tile.top() + 6, kPicture, kPicture);
        QImageReader reader(resDir.filePath(entries.at(i).path));
        const QImage image = reader.read();
        if (!image.isNull() && isLightPicture(image))
            painter.fillRect(pictureArea, QColor(0x46, 0x52, 0x9D));
        else
            drawChecker(painter, pictureArea);
        if (image.isNull()) {
            painter.setPen(Qt::red);
            painter.drawText(pictureArea, Qt::AlignCenter, QStringLiteral("missing"));
        } else {
            // A picture that fits both ways keeps its own size; a larger one shrinks in
            // proportion, 176x88 to 88x44.
            const QSize shown = image.size().boundedTo(pictureArea.size()) == image.size()
                                    ? image.size()
                                    : image.size().scaled(pictureArea.size(), Qt::KeepAspectRatio);
            QRect target(QPoint(0, 0), shown);
            target.moveCenter(pictureArea.center());
            painter.drawImage(target, image);
        }
        painter.setPen(QColor(60, 66, 80));
        const QString name = metrics.elidedText(entries.at(i).path, Qt::ElideMiddle, kTile - 6);
        painter.drawText(QRect(tile.left() + 3, pictureArea.bottom() + 4, kTile - 6, 20), Qt::AlignHCenter, name);
    }
    return sheet;
}

} // namespace resgen
