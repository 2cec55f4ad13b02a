#pragma once

// CGetImageBuffer: the picture stored in one byte attribute of a device item
// (a thumbnail or a whole photo), read, decoded and scaled down on a worker
// of the task framework while the calling GUI code keeps handling events.
// Callers make one on the stack, call loadPixmap, take pixmap() and drop it.
//
// The worker decodes into a QImage; the GUI thread makes the QPixmap. No
// worker is ever killed: when the wait is stopped (the application quits,
// or the loader is destroyed) the picture stays null and whatever the worker
// still produces is thrown away when it ends.

#include "KvID.h"
#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncTaskMgr.h"

#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QSize>

#include <memory>
#include <mutex>
#include <string>

// The picture of encoded bytes (format found from the data), scaled to fit
// size with the aspect kept or ignored, never enlarged; formats that can
// (JPEG) are scaled while they are decoded. An invalid size keeps the
// decoded size. Null when the bytes do not decode. Any thread.
QImage decodePicture(const CKvID& bytes, const QSize& size, bool ignoreAspect);

// The work of one picture read, run by a worker of the task framework.
class CGetImgBufferThread : public CBaseExecClass
{
public:
    // Where the worker leaves the picture; shared with the waiting side.
    struct Result
    {
        std::mutex mutex;
        QImage picture;
    };

    CGetImgBufferThread(CKvID item, std::wstring key, QSize size, bool ignoreAspect, std::shared_ptr<Result> result);

    // Reads the attribute and decodes it into the result; always 0.
    quint64 run();

private:
    CKvID m_item;
    std::wstring m_key;
    QSize m_size;
    bool m_ignoreAspect;
    std::shared_ptr<Result> m_result;
};

class CGetImageBuffer : public QObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    CGetImageBuffer(CKvID item, std::wstring key, QSize size, bool ignoreAspect, QObject* parent = nullptr);
    ~CGetImageBuffer() override;

    // Returns once the picture is ready, or null when the wait was stopped;
    // then announces the item with its picture.
    void loadPixmap();
    QPixmap pixmap() const { return m_picture; }

signals:
    void sigLoadPixmapFinished(CKvID item, QPixmap picture);

private:
    CKvID m_item;
    std::wstring m_key;
    QSize m_size;
    bool m_ignoreAspect;
    QPixmap m_picture;
};
