#include "transfer/SourceListJobs.h"

#include "ForeignMetadata.h"
#include "ThreadHandOver.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

CInitItemsExec::CInitItemsExec(int device) : CIDObj(CKvID(device))
{
}

quint64 CInitItemsExec::run()
{
    QVariantList list;
    emit sigGetSrcList(&list);
    takeOver(&list);
    if (isCanceled())
        return 1;
    handOver(&list);
    emit sigAddItems(&list);
    takeOver(&list);
    return 0;
}

void CInitItemsExec::onCancel(int iDev)
{
    if (iDev == getID().toInt())
        cancel();
}

CRecurseFolderExec::CRecurseFolderExec() : CDeviceBaseExec(CKvID(-1))
{
    registerScannedFileMetaTypes();
}

quint64 CRecurseFolderExec::run(QStringList paths, QSet<QString> known)
{
    const auto stopped = [this] { return isCanceled(); };
    QList<ScannedFile> fresh;
    for (const QString& path : paths) {
        const QStringList files = listFiles(path);
        if (isCanceled())
            return 0;
        for (const QString& file : files) {
            if (known.contains(file))
                continue;
            known.insert(file);
            // A video container's content tells whether it is a song or a video.
            fresh << scanFile(file, stopped);
            if (isCanceled())
                return 0;
        }
    }
    emit sigEmitSrcList(fresh);
    return 0;
}

QStringList CRecurseFolderExec::listFiles(const QString& path) const
{
    constexpr QDir::Filters filters = QDir::Dirs | QDir::Files | QDir::Drives | QDir::Hidden | QDir::NoSymLinks
                                      | QDir::NoDotAndDotDot;
    // The open folders, innermost last, each with the next entry to visit:
    // a walk in the order a recursion would take, with its depth bounded.
    struct Folder
    {
        QFileInfoList entries;
        int next = 0;
    };
    std::vector<Folder> open;
    QStringList files;
    auto visit = [&](const QString& entry) {
        const QFileInfo info(entry);
        if (!info.isReadable())
            return;
        if (info.isDir()) {
            // Below a path this long no file is short enough to be listed.
            const bool tooLong = entry.length() + 2 >= MaxPathLength;
            if (!tooLong && open.size() <= MaxFolderDepth)
                open.push_back({QDir(entry).entryInfoList(filters, QDir::NoSort), 0});
        } else if (info.isFile() && entry.length() < MaxPathLength) {
            files << entry;
        }
    };
    if (isCanceled())
        return {};
    visit(path);
    while (!open.empty()) {
        if (isCanceled())
            return {};
        Folder& folder = open.back();
        if (folder.next == folder.entries.size()) {
            open.pop_back();
            continue;
        }
        const QFileInfo& entry = folder.entries.at(folder.next++);
        // The chosen path is taken as chosen; below it, what other systems leave is no media.
        if (!kvcore::isForeignMetadata(entry.fileName().toStdString(), entry.isDir()))
            visit(entry.filePath());
    }
    return files;
}
