/*
 * Renders a widget to an image, writes it to one or two folders, and measures how varied a picture
 * is.
 */
#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QSet>
#include <QWidget>

namespace testsupport {

QImage saveScreenshot(QWidget* widget, const QString& fileName)
{
    const QImage image = widget->grab().toImage();
    QStringList folders{QDir::tempPath() + QStringLiteral("/screenshots")};
    const QString extra = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (!extra.isEmpty())
        folders << extra;
    for (const QString& folder : folders) {
        QDir().mkpath(folder);
        image.save(folder + QLatin1Char('/') + fileName);
    }
    return image;
}

int distinctColours(const QImage& image, int limit)
{
    QSet<QRgb> colours;
    // One 32-bit QRgb per pixel, which the cast of the scan line below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // Both loops stop at limit, so a colourful picture ends early. A plain one of 100 by 60 pixels
    // costs 50 * 30 = 1500 samples.
    for (int y = 0; y < rgb.height() && colours.size() < limit; y += 2) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width() && colours.size() < limit; x += 2)
            colours.insert(line[x]);
    }
    return colours.size();
}

} // namespace testsupport
