#include "Thumbnails.h"

#include "DataTypes.h"
#include "PictureLimits.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <memory>

#include <unistd.h>

namespace devbridge {

namespace {

// A reader of the picture in file: of the format the extension names when
// that format's reader takes the bytes, else of whichever format the bytes
// are. The named format's reader knows its own bytes at a glance, where the
// others (raw camera formats among them) read far into a file before they
// say no: asking it first changes the order of the asking, not the answer.
std::unique_ptr<QImageReader> pictureReader(QFile& file, const std::string& extension)
{
    if (!extension.empty()) {
        auto named = std::make_unique<QImageReader>(&file, QByteArray::fromStdString(extension));
        if (named->canRead())
            return named;
        file.seek(0);
    }
    return std::make_unique<QImageReader>(&file);
}

} // namespace

std::string makeThumbnail(int fd, const std::string& extension)
{
    if (!typeAcceptsExtension(DT_PhotoLibrary, extension) || typeAcceptsExtension(DT_HomeVideo, extension))
        return {};
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {};
    const std::unique_ptr<QImageReader> opened = pictureReader(file, extension);
    QImageReader& reader = *opened;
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

bool isPicture(int fd, const std::string& extension)
{
    bool picture = false;
    {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            return false;
        const std::unique_ptr<QImageReader> reader = pictureReader(file, extension);
        picture = reader->canRead() && reader->size().isValid();
    }
    // The copy that follows reads from the start.
    return ::lseek(fd, 0, SEEK_SET) == 0 && picture;
}

} // namespace devbridge
