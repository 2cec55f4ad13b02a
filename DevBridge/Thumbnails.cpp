#include "Thumbnails.h"

#include "DataTypes.h"
#include "PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

namespace devbridge {

std::string makeThumbnail(int fd, const std::string& extension)
{
    if (!typeAcceptsExtension(DT_PhotoLibrary, extension) || typeAcceptsExtension(DT_HomeVideo, extension))
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    // The size comes from the header; a picture whose size is unknown or too
    // large is not decoded at all.
    const QSize size = reader.size();
    if (!size.isValid() || static_cast<long long>(size.width()) * size.height() > MaxDecodedPicturePixels)
        return {};
    if (size.width() > 160 || size.height() > 160)
        reader.setScaledSize(size.scaled(160, 160, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    QImage image = reader.read();
    if (image.isNull())
        return {};
    if (image.width() > 160 || image.height() > 160)
        image = image.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 85))
        return {};
    return std::string(out.constData(), static_cast<std::size_t>(out.size()));
}

bool isPicture(int fd)
{
    bool picture = false;
    {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return false;
        QImageReader reader(&file);
        picture = reader.canRead() && reader.size().isValid();
    }
    // The copy that follows reads from the start.
    return ::lseek(fd, 0, SEEK_SET) == 0 && picture;
}

} // namespace devbridge
