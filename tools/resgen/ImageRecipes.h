#pragma once

// Draws one manifest entry from the SVG sources. Recipes:
//   icon   a glyph in the state's line colour; light glyphs get a plate
//          behind them on hover and press (options: ink, pad, plate, hoverfill)
//   plate  a white glyph on a filled circle, rounded square or card
//          (options: fill, shape, scale in percent, ink; diam and lift place
//          a circle smaller than the image and higher than its centre)
//   art    a whole picture; {label}, {n}, {title}, {sub} and {font} in the
//          source are replaced by the options of the same names (font: the
//          family that has the label's script)
//   pair   two glyphs with an arrow between them (source "left>right")
//   spin, pulse, slide, sweep
//          animation frames of a base image (option base: icon, plate, art);
//          frame n of count comes from the entry, or for a GIF from the
//          options frames and delay (ms)

#include "ResourceManifest.h"

#include <QDir>
#include <QImage>
#include <QVector>

namespace resgen {

class ImageRecipes
{
public:
    explicit ImageRecipes(const QDir& sourceDir);

    // The still image of an entry, or frame "frame" of "frameCount" for the
    // animation recipes. A null image and a message when it cannot be drawn.
    QImage draw(const ResourceEntry& entry, int frame, int frameCount, QString* error) const;

    // Every frame of an animated entry (a GIF), or the single still image.
    QVector<QImage> frames(const ResourceEntry& entry, QString* error) const;

    static bool isAnimation(const QString& recipe);

private:
    QImage drawBase(const ResourceEntry& entry, const QString& recipe, QString* error) const;
    QImage icon(const ResourceEntry& entry, QString* error) const;
    QImage plate(const ResourceEntry& entry, QString* error) const;
    QImage art(const ResourceEntry& entry, QString* error) const;
    QImage pair(const ResourceEntry& entry, QString* error) const;
    QImage animate(const ResourceEntry& entry, int frame, int frameCount, QString* error) const;

    // The source text with its colours and texts replaced; empty when missing.
    QByteArray sourceText(const QString& folder, const QString& name, const QColor& ink, const QColor& accent,
                          const ResourceEntry& entry, QString* error) const;
    bool renderSvg(const QByteArray& svg, QImage& target, const QRectF& box, QString* error) const;

    QDir m_sourceDir;
};

} // namespace resgen
