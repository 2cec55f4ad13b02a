/*
 * Loads a picture attribute in two stages: a worker reads and decodes it into a QImage, then the
 * waiting side turns that into a QPixmap and emits it. Both hold the result through a shared
 * pointer, so a worker that outlives the wait still has somewhere to write.
 */
#include "content/jobs/GetImageBuffer.h"

#include "core/device/DeviceGateway.h"
#include "core/tasks/SyncExec.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>

#include <climits>
#include <utility>

QImage decodePicture(const CKvID& bytes, const QSize& size, bool ignoreAspect)
{
    // The length is cast to int below, so anything above INT_MAX is refused here.
    if (bytes.size() == 0 || bytes.size() > INT_MAX)
        return QImage();
    // The array refers to the memory of bytes without copying it, so bytes must outlive data,
    // buffer and reader.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<int>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The reader scales while it decodes (JPEG in its transform), so a
    // large photo is never held at its full size.
    const QSize stored = reader.size();
    if (size.isValid() && stored.isValid()) {
        // Capping each side at the stored one prevents enlarging. A 4000x3000 photo asked for at
        // 200x200 gets the bound 200x200 and, with its aspect kept, the target 200x150.
        const QSize bound(qMin(size.width(), stored.width()), qMin(size.height(), stored.height()));
        const QSize target = stored.scaled(bound, ignoreAspect ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio);
        if (target != stored && !target.isEmpty())
            reader.setScaledSize(target);
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        return QImage();
    // Formats that tell no size before decoding are scaled afterwards.
    if (size.isValid()) {
        // A picture the reader already brought to 200x150 gets the bound 200x150 here and keeps
        // its size.
        const QSize bound(qMin(size.width(), picture.width()), qMin(size.height(), picture.height()));
        picture = picture.scaled(bound, ignoreAspect ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio,
                                 Qt::FastTransformation);
    }
    return picture;
}

CGetImgBufferThread::CGetImgBufferThread(CKvID item, std::wstring key, QSize size, bool ignoreAspect,
                                         std::shared_ptr<Result> result)
    : m_item(std::move(item)), m_key(std::move(key)), m_size(size), m_ignoreAspect(ignoreAspect),
      m_result(std::move(result))
{
}

quint64 CGetImgBufferThread::run()
{
    CKvID bytes;
    getBytesAttr(m_item, m_key.c_str(), &bytes);
    if (isCanceled())
        return 0;
    QImage picture = decodePicture(bytes, m_size, m_ignoreAspect);
    // Taken after decoding, so the lock is held just for the move.
    std::lock_guard lock(m_result->mutex);
    m_result->picture = std::move(picture);
    return 0;
}

CGetImageBuffer::CGetImageBuffer(CKvID item, std::wstring key, QSize size, bool ignoreAspect, QObject* parent)
    : QObject(parent), m_item(std::move(item)), m_key(std::move(key)), m_size(size), m_ignoreAspect(ignoreAspect)
{
    // Quitting ends the wait at once; the worker finishes on its own.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { stopTasks(); });
}

CGetImageBuffer::~CGetImageBuffer() = default;

void CGetImageBuffer::loadPixmap()
{
    auto result = std::make_shared<CGetImgBufferThread::Result>();
    const quint64 status = DO_EXEC(nullptr, this,
                                   std::make_unique<CGetImgBufferThread>(m_item, m_key, m_size, m_ignoreAspect, result),
                                   &CGetImgBufferThread::run);
    m_picture = QPixmap();
    // Without a result the worker may still be running, so its picture is left alone and the
    // pixmap stays null; the signal below is sent either way.
    if (status != ExecNoResult) {
        std::lock_guard lock(result->mutex);
        m_picture = QPixmap::fromImage(std::move(result->picture));
    }
    emit sigLoadPixmapFinished(m_item, m_picture);
}
