/*
 * Turns manifest entries into images by filling colours and texts into SVG sources and rendering
 * them with Qt. The draw method sends animation recipes to animate and the others to drawBase,
 * which picks the method for the recipe; an animation frame is itself a drawBase picture that is
 * then moved, scaled or recoloured. The still recipes share sourceText and renderSvg and differ in
 * colours, boxes and what is painted behind the glyph. A failure travels up as a null image with
 * the message in the error string, which callers must supply.
 */
#include "ImageRecipes.h"

#include "Palette.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QtMath>

namespace resgen {

namespace {

QImage blank(const QSize& size)
{
    // A new QImage holds undefined pixels, so it must be cleared before anything is blended onto
    // it.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A side longer than the image is allowed and hangs over equally at both ends. A side of 10 in
// 40x20 starts at (15, 5).
QRectF centredSquare(const QSize& size, double side)
{
    return QRectF((size.width() - side) / 2.0, (size.height() - side) / 2.0, side, side);
}

// Alpha is dropped here; sourceText passes it on separately as an opacity.
QString colorText(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// Fast start, slow end: 0 gives 0, 0.5 gives 0.75 and 1 gives 1.
double easeOut(double t)
{
    return 1.0 - (1.0 - t) * (1.0 - t);
}

} // namespace

ImageRecipes::ImageRecipes(const QDir& sourceDir) : m_sourceDir(sourceDir)
{
}

// Keep this list in step with the branches in animate, where a recipe that is not spin, pulse or
// slide is drawn as a sweep.
bool ImageRecipes::isAnimation(const QString& recipe)
{
    return recipe == QLatin1String("spin") || recipe == QLatin1String("pulse") || recipe == QLatin1String("slide")
           || recipe == QLatin1String("sweep");
}

QByteArray ImageRecipes::sourceText(const QString& folder, const QString& name, const QColor& ink, const QColor& accent,
                                    const ResourceEntry& entry, QString* error) const
{
    QFile file(m_sourceDir.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".svg")));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("missing source %1").arg(file.fileName());
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    // The accent pass also sees the ink just written. An ink of #2D8CF0 would be recoloured by it,
    // which changes nothing as long as the callers pair that ink with the same accent, as they do
    // here.
    text.replace(palette::sourceInk, colorText(ink), Qt::CaseInsensitive);
    text.replace(palette::sourceAccent, colorText(accent), Qt::CaseInsensitive);
    // The hex colour cannot carry alpha, so a see-through ink becomes an opacity on the svg tag,
    // about 0.45 for a disabled white icon.
    if (ink.alpha() < 255)
        text.replace(QStringLiteral("<svg "), QStringLiteral("<svg opacity=\"%1\" ").arg(ink.alphaF()));
    for (const char* key : {"label", "n", "title", "sub", "font"}) {
        // Values are escaped after the underscores are swapped, so that an ampersand or angle
        // bracket in a label leaves the XML well formed.
        const QString name = QLatin1String(key);
        // Option values cannot hold blanks; an underscore stands for one.
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'),
                     entry.option(name).replace(QLatin1Char('_'), QLatin1Char(' ')).toHtmlEscaped());
    }
    return text.toUtf8();
}

// Paints over what the target already holds, so plates must be drawn before. The caller must have
// no painter open on the target, because an image takes one painter at a time.
bool ImageRecipes::renderSvg(const QByteArray& svg, QImage& target, const QRectF& box, QString* error) const
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        *error = QStringLiteral("invalid SVG");
        return false;
    }
    QPainter painter(&target);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    renderer.render(&painter, box);
    return true;
}

// Draws an optional plate and then the glyph over it. A light ink keeps its colour on hover and
// press, so the plate is what shows those states; a darker ink changes colour and gets a plate
// just when hoverfill is set.
QImage ImageRecipes::icon(const ResourceEntry& entry, QString* error) const
{
    const QSize size = entry.size;
    const QColor normal = namedColor(entry.option(QStringLiteral("ink")));
    const QColor ink = stateInk(normal, entry.state);
    QImage image = blank(size);

    const bool pressed = entry.state == QLatin1String("press");
    const bool hovered = entry.state == QLatin1String("hover");
    const QString plateColor = entry.option(QStringLiteral("hoverfill"));
    if ((hovered || pressed) && (isLight(normal) || !plateColor.isEmpty())) {
        QColor fill = plateColor.isEmpty() ? QColor(255, 255, 255) : namedColor(plateColor);
        // The default plate is a white veil, about 18 percent opaque on hover and 31 on press. A
        // named colour is used as it is on hover and darkened on press.
        if (plateColor.isEmpty())
            fill.setAlpha(pressed ? 80 : 46);
        else if (pressed)
            fill = fill.darker(115);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        const double radius = qMin(size.width(), size.height()) * 0.18;
        painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1), radius, radius);
    }

    const int side = qMin(size.width(), size.height());
    // The pad is in pixels on each side. A 32 pixel icon defaults to qRound(4.48) = 4, which
    // leaves a glyph box of 24.
    const int pad = entry.intOption(QStringLiteral("pad"), qRound(side * 0.14));
    const QByteArray svg = sourceText(QStringLiteral("glyphs"), entry.source, ink,
                                      entry.state == QLatin1String("disable") ? palette::muted : palette::accent, entry,
                                      error);
    if (svg.isEmpty() || !renderSvg(svg, image, centredSquare(size, side - 2 * pad), error))
        return {};
    return image;
}

// The filled shape is painted in its own block so that its painter has ended before renderSvg
// opens another one on the same image.
QImage ImageRecipes::plate(const ResourceEntry& entry, QString* error) const
{
    const QSize size = entry.size;
    const QColor fill = stateFill(namedColor(entry.option(QStringLiteral("fill")), palette::accent), entry.state);
    const QString shape = entry.option(QStringLiteral("shape"), QStringLiteral("circle"));
    QImage image = blank(size);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QLinearGradient gradient(0, 0, size.width(), size.height());
        gradient.setColorAt(0, fill.lighter(108));
        gradient.setColorAt(1, fill.darker(104));
        painter.setBrush(gradient);
        const QRectF area = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
        if (shape == QLatin1String("circle")) {
            // One pixel less than the shorter side leaves half a pixel all round for the smoothed
            // edge: in 40x40 the circle runs from 0.5 to 39.5. The lift is subtracted because y
            // grows downwards.
            const double side = entry.intOption(QStringLiteral("diam"), qMin(size.width(), size.height()) - 1);
            painter.drawEllipse(centredSquare(size, side).translated(0, -entry.intOption(QStringLiteral("lift"), 0)));
        } else {
            // Cards have a fixed corner radius; shape names other than circle and card get corners
            // that grow with the image.
            const double radius = shape == QLatin1String("card") ? 14.0 : qMin(size.width(), size.height()) * 0.22;
            painter.drawRoundedRect(area, radius, radius);
        }
    }
    const double scale = entry.intOption(QStringLiteral("scale"), 56) / 100.0;
    // Diameter and lift are applied again to the glyph so that it stays centred in a smaller or
    // raised circle. At the default scale a 40 pixel plate gets a glyph box of 22.4.
    const int side = entry.intOption(QStringLiteral("diam"), qMin(size.width(), size.height()));
    const QColor ink = namedColor(entry.option(QStringLiteral("ink")), QColor(255, 255, 255));
    const QByteArray svg = sourceText(QStringLiteral("glyphs"), entry.source, ink, ink, entry, error);
    QRectF box = centredSquare(size, side * scale);
    box.translate(0, -entry.intOption(QStringLiteral("lift"), 0));
    if (svg.isEmpty() || !renderSvg(svg, image, box, error))
        return {};
    return image;
}

// The ink passed on is the source's own, so the state shows in the accent alone: muted when
// disabled, dark on hover and press.
QImage ImageRecipes::art(const ResourceEntry& entry, QString* error) const
{
    const bool disabled = entry.state == QLatin1String("disable");
    const bool strong = entry.state == QLatin1String("hover") || entry.state == QLatin1String("press");
    const QColor accent = disabled ? palette::muted : (strong ? palette::accentDark : palette::accent);
    const QByteArray svg = sourceText(QStringLiteral("art"), entry.source, QColor(palette::sourceInk), accent, entry,
                                      error);
    QImage image = blank(entry.size);
    if (svg.isEmpty() || !renderSvg(svg, image, QRectF(QPointF(0, 0), QSizeF(entry.size)), error))
        return {};
    return image;
}

QImage ImageRecipes::pair(const ResourceEntry& entry, QString* error) const
{
    const QStringList names = entry.source.split(QLatin1Char('>'));
    if (names.size() != 2) {
        *error = QStringLiteral("pair needs a source 'left>right'");
        return {};
    }
    const QSize size = entry.size;
    // A cell is at most a third of the width, so the boxes cannot overlap. In 90x24 the cell is
    // 24: the glyphs span 0 to 24 and 66 to 90, and the 14.4 wide arrow starts at 37.8.
    const double cell = qMin(size.width() / 3.0, double(size.height()));
    const QColor ink = namedColor(entry.option(QStringLiteral("ink")));
    QImage image = blank(size);
    const double top = (size.height() - cell) / 2.0;
    const QRectF boxes[3] = {
        QRectF(0, top, cell, cell),
        QRectF((size.width() - cell * 0.6) / 2.0, top + cell * 0.2, cell * 0.6, cell * 0.6),
        QRectF(size.width() - cell, top, cell, cell),
    };
    const QString glyphs[3] = {names.at(0), QStringLiteral("arrow_right"), names.at(1)};
    for (int i = 0; i < 3; ++i) {
        const QColor color = i == 1 ? palette::accent : ink;
        const QByteArray svg = sourceText(QStringLiteral("glyphs"), glyphs[i], color, palette::accent, entry, error);
        if (svg.isEmpty() || !renderSvg(svg, image, boxes[i], error))
            return {};
    }
    return image;
}

// The recipe is a parameter of its own because animate passes the base's name while the entry
// still names the animation. An animation given as base ends in the error below instead of calling
// itself.
QImage ImageRecipes::drawBase(const ResourceEntry& entry, const QString& recipe, QString* error) const
{
    if (recipe == QLatin1String("icon"))
        return icon(entry, error);
    if (recipe == QLatin1String("plate"))
        return plate(entry, error);
    if (recipe == QLatin1String("art"))
        return art(entry, error);
    if (recipe == QLatin1String("pair"))
        return pair(entry, error);
    *error = QStringLiteral("unknown recipe '%1'").arg(recipe);
    return {};
}

QImage ImageRecipes::animate(const ResourceEntry& entry, int frame, int frameCount, QString* error) const
{
    const QString recipe = entry.recipe;
    ResourceEntry still = entry;
    // Frames start from the normal colours, whatever state the entry names.
    still.state = QStringLiteral("normal");
    const QImage base = drawBase(still, entry.option(QStringLiteral("base"), QStringLiteral("icon")), error);
    if (base.isNull())
        return {};
    const QSize size = entry.size;
    // Stops one step short of 1, so a loop does not show its first position twice: 12 spin frames
    // go from 0 to 330 degrees in steps of 30.
    const double t = frameCount > 1 ? double(frame) / frameCount : 0.0;
    QImage image = blank(size);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    if (recipe == QLatin1String("spin")) {
        // Rotation works about the origin, so the image's centre is moved there and back; without
        // this pair the picture would swing round its corner.
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.rotate(360.0 * t);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
        painter.drawImage(0, 0, base);
    } else if (recipe == QLatin1String("pulse")) {
        // Grows into place; the last frame is the whole picture.
        const double progress = frameCount > 1 ? double(frame) / (frameCount - 1) : 1.0;
        // Halfway, the scale is 0.35 + 0.65 * 0.75, about 0.84, and the opacity 0.65. A single
        // frame has progress 1 and shows the whole picture.
        const double scale = 0.35 + 0.65 * easeOut(progress);
        painter.setOpacity(0.3 + 0.7 * progress);
        painter.translate(size.width() / 2.0, size.height() / 2.0);
        painter.scale(scale, scale);
        painter.translate(-size.width() / 2.0, -size.height() / 2.0);
        painter.drawImage(0, 0, base);
    } else if (recipe == QLatin1String("slide")) {
        const double offset = t * size.width();
        // The second copy follows one width behind and fills the gap. At t = 0.25 and a width of
        // 40 the copies sit at 10 and -30.
        painter.drawImage(QPointF(offset, 0), base);
        painter.drawImage(QPointF(offset - size.width(), 0), base);
    } else { // sweep: a band of accent light runs over a muted copy
        QImage muted = base;
        {
            QPainter tint(&muted);
            // SourceIn keeps the alpha of the picture and replaces its colour, giving a grey
            // silhouette. The base itself stays unchanged for the band drawn later.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(muted.rect(), palette::muted);
        }
        painter.drawImage(0, 0, muted);
        const double band = size.width() * 0.45;
        // The band starts just outside the left edge and would leave at the right edge when t is
        // 1, so the loop closes unseen. For a width of 100 it goes from -45 towards 100.
        const double x = -band + t * (size.width() + band);
        painter.setClipRect(QRectF(x, 0, band, size.height()));
        painter.drawImage(0, 0, base);
    }
    return image;
}

QImage ImageRecipes::draw(const ResourceEntry& entry, int frame, int frameCount, QString* error) const
{
    if (isAnimation(entry.recipe))
        return animate(entry, frame, frameCount, error);
    return drawBase(entry, entry.recipe, error);
}

// A frames option of 0 gives an empty list, which ImageWriter::write refuses. If one frame fails
// the whole list is dropped, so that no animation has gaps.
QVector<QImage> ImageRecipes::frames(const ResourceEntry& entry, QString* error) const
{
    QVector<QImage> images;
    const int count = isAnimation(entry.recipe) ? entry.intOption(QStringLiteral("frames"), 12) : 1;
    for (int i = 0; i < count; ++i) {
        QImage image = draw(entry, i, count, error);
        if (image.isNull())
            return {};
        images.append(image);
    }
    return images;
}

} // namespace resgen
