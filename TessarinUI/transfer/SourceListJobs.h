#pragma once

// Work objects that gather the sources of a transfer on a worker thread:
// the list a transfer window holds (CInitItemsExec) and the files under
// chosen PC folders (CRecurseFolderExec), with the receiver of that list.

#include "transfer/ScannedFile.h"

#include "core/tasks/BaseExec.h"

#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>

// Asks the window for its source list (sigGetSrcList, connected blocking
// queued, so the list is filled when the emit returns; the slot hands it
// over, ThreadHandOver.h) and hands it back (sigAddItems, blocking queued as
// well: the slot takes the list over, reads it and hands it back before the
// emit returns). run() returns 1 when cancelled meanwhile, else 0.
class CInitItemsExec : public QObject, public CBaseExecClass, public CIDObj
{
    Q_OBJECT

public:
    explicit CInitItemsExec(int device);
    quint64 run();

signals:
    void sigGetSrcList(QList<QVariant>* list);
    void sigAddItems(QList<QVariant>* list);

public slots:
    // Cancels when the device of the object's id goes offline.
    void onCancel(int iDev);
};

// Lists the files under PC paths: a folder's files and those of its
// sub-folders, hidden ones too (the device library takes them, and an export
// writes items whose names start with a dot so), without symbolic links or
// "." and "..", and without what other systems leave below a chosen path
// (ForeignMetadata.h; a path chosen itself is taken), in
// the order the file system gives them; a file path of 260 characters or
// more is left out. A file listed already - among the known paths the owner
// hands over at the start, or earlier in the same scan - is left out; the
// new ones go out together with sigEmitSrcList, and the scan never asks the
// owner's thread anything. Each new file goes out as scanFile takes it: the
// content of a file of a video container is read once, so that the owner
// takes one of sound alone as a song; a cancel ends a read that stalls at
// its next poll. Nothing is emitted when cancelled.
class CRecurseFolderExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    // Paths of this length or more are left out.
    static constexpr int MaxPathLength = 260;
    // Folders deeper than this below a chosen path are not entered.
    static constexpr int MaxFolderDepth = 128;

    CRecurseFolderExec();
    quint64 run(QStringList paths, QSet<QString> known);
    // The files under one path (the path itself for a file); empty when
    // cancelled or unreadable.
    QStringList listFiles(const QString& path) const;

signals:
    void sigEmitSrcList(QList<ScannedFile> files);
};

// Keeps the list a CRecurseFolderExec sent.
class CReceiveSrcList : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    QList<ScannedFile> srcList() const { return m_srcList; }

public slots:
    void onReceiveSrcList(QList<ScannedFile> list) { m_srcList = list; }

private:
    QList<ScannedFile> m_srcList;
};
