/*
 * Decodes a picture from memory, shrinks it to fit 160 x 160 and encodes it again as JPEG, giving
 * an empty string when the extension is not accepted or a step fails.
 */
#include "Thumbnails.h"

#include "DataTypes.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace devbridge {

std::string makeThumbnail(const std::string& bytes, const std::string& extension)
{
    if (!typeAcceptsExtension(DT_PhotoLibrary, extension) || typeAcceptsExtension(DT_HomeVideo, extension))
        return {};
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        return {};
    // Smaller pictures keep their size; 4000 x 3000 becomes 160 x 120.
    if (image.width() > 160 || image.height() > 160)
        image = image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 85))
        return {};
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

} // namespace devbridge
