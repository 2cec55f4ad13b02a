/*
 * Loads a picture attribute of an item in a worker and delivers it as a pixmap by signal. The
 * worker fetches and decodes into a QImage; the pixmap is made in loadPixmap, since QPixmap
 * belongs to the GUI thread. Both sides share a result guarded by a mutex, which stays alive for a
 * worker that outlasts the wait.
 */
#include "content/GetImageBuffer.h"

#include "core/controller/DeviceAttributes.h"
#include "core/tasks/SyncExec.h"

#include <QCoreApplication>

#include <climits>
#include <utility>

QImage decodePicture(const CKvID& bytes, const QSize& size, bool ignoreAspect)
{
    QImage picture;
    // loadFromData takes its length as int, so larger data is refused before the cast.
    if (bytes.size() == 0 || bytes.size() > INT_MAX
        || !picture.loadFromData(bytes.data(), static_cast<int>(bytes.size())) || picture.isNull())
        return QImage();
    if (size.isValid()) {
        // The target is never larger than the picture, so small ones are not enlarged. A 4000x3000
        // picture with a size of 960x640 becomes 853x640 with its aspect kept, or 960x640 with it
        // ignored.
        const QSize target(qMin(size.width(), picture.width()), qMin(size.height(), picture.height()));
        picture = picture.scaled(target, ignoreAspect ? Qt::IgnoreAspectRatio : Qt::KeepAspectRatio,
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
    // A canceled run skips the decoding and leaves the shared picture null.
    if (isCanceled())
        return 0;
    QImage picture = decodePicture(bytes, m_size, m_ignoreAspect);
    // Locked only for the handover, after the slow decoding is done.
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
    // Cleared first, so that a wait without a result reports a null pixmap and not the picture of
    // an earlier call. The signal is sent in either case.
    m_picture = QPixmap();
    if (status != ExecNoResult) {
        std::lock_guard lock(result->mutex);
        m_picture = QPixmap::fromImage(std::move(result->picture));
    }
    emit sigLoadPixmapFinished(m_item, m_picture);
}
