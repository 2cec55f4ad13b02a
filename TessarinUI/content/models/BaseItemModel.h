#pragma once

// CBaseItemModel: the root of every item model behind the content lists. A
// flat model that gives the default thumbnails shown while an item's own
// picture is not loaded (one set for all models), the timer that drives deferred thumbnail loading,
// the current and default sort columns, and the signals through which views
// and pages follow the model. Rows, check states, sorting and the thumbnail
// queue live in CTreeItemModelTemplate. GUI thread only.

#include "core/tasks/SyncTaskMgr.h"

#include <QAbstractItemModel>
#include <QPixmap>
#include <QSize>
#include <QTimer>

class CBaseItemModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // One thumbnail size for the whole program.
    static constexpr int ThumbnailWidth = 140;
    static constexpr int ThumbnailHeight = 140;
    static QSize thumbnailSize() { return {ThumbnailWidth, ThumbnailHeight}; }
    // The default thumbnails.
    enum DefaultPixmapKind : int
    {
        GeneralPixmap = 0, // photos and anything without a more specific picture
        VideoPixmap = 1,
        AudioPixmap = 2,
        PhotoLibraryPixmap = 3,
        RecentlyDeletedPixmap = 4,
        CameraRollPixmap = 5,
        VideoAlbumPixmap = 6,
        ScreenshotsPixmap = 7,
        AudioPodcastPixmap = 8,
        VideoPodcastPixmap = 9,
    };
    static constexpr int DefaultPixmapCount = 10;
    // Loaded thumbnails of all models and the photo viewer's pictures
    // together stay under this (KB): about 400 thumbnails, several screens
    // of the grid; pictures beyond it are read from the device again.
    static constexpr int PixmapCacheLimitKb = 32768;
    // Drops every picture of the program's pixmap cache. Qt's own clear
    // also stops the cache's sweep (every 30 s) of the keys of dropped
    // pictures, so with clears coming more often every key would stay for
    // good; this keeps the sweep running.
    static void emptyPixmapCache();

    explicit CBaseItemModel(QObject* parent = nullptr);
    ~CBaseItemModel() override;

    // Flat: every index has the row as internal id and no parent.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    using QObject::parent;

    // Empties the model; the default sort column and pixmap kind stay.
    virtual void reset();
    virtual bool isThumbnailColumn(int column) const;
    virtual int thumbnailColumn() const;
    virtual int defaultSortColumn() const;
    // The column of the last sort, else the default sort column.
    virtual int currentSortColumn() const;
    virtual bool isIndexVisible(const QModelIndex& index) const = 0;
    virtual bool isPixmapRole(const QModelIndex& index, int role) const;
    // The row's picture, or a default one while it is loaded later.
    virtual QPixmap thumbnail(const QModelIndex& index) const = 0;
    // One step of deferred thumbnail loading (each timer tick): starts the
    // load of the next queued row unless one is under way; its end inserts
    // the picture and lets the timer take the next row.
    virtual void loadNextThumbnail() = 0;
    bool isThumbnailLoading() const { return m_thumbnailLoading; }
    // Whether shown rows still wait for their thumbnails: one loads or more are queued.
    bool hasThumbnailsToLoad() const { return m_thumbnailLoading || m_thumbnailTimer.isActive(); }

    QModelIndex makeIndex(int row, int column) const;
    // Kinds outside 0-9 are ignored.
    void setDefaultPixmapKind(int kind);
    int defaultPixmapKind() const { return m_defaultPixmapKind; }
    // Default pixmap 1-9 by kind; every other value gives the general one.
    QPixmap defaultPixmap(int kind) const;
    QString text(const QModelIndex& index) const;

signals:
    void checkedNodesChanged(int checkNodesCount);
    // Rows were added or removed.
    void notifyUIRefresh();
    void sigSortBegin(int column);
    void sigSortEnd(int column);

protected:
    void setDefaultSortColumn(int column) { m_defaultSortColumn = column; }
    void setCurrentSortColumn(int column) { m_currentSortColumn = column; }
    // Starts the 10 ms thumbnail timer (restarts it when asked to).
    void startThumbnailTimer(bool restart) const;
    void stopThumbnailTimer() const;
    bool isThumbnailTimerActive() const { return m_thumbnailTimer.isActive(); }
    // Owner of the thumbnail loads: they end with the model.
    CThreadOwerObj* thumbnailTasks() { return &m_thumbnailTasks; }
    void setThumbnailLoading(bool loading) { m_thumbnailLoading = loading; }

private slots:
    void onLoadPixmapTimeout();

private:
    int m_currentSortColumn = -1;
    int m_defaultSortColumn = -1;
    // Started from const paths (painting asks for thumbnails).
    mutable QTimer m_thumbnailTimer;
    int m_defaultPixmapKind = 0;
    bool m_thumbnailLoading = false;
    CThreadOwerObj m_thumbnailTasks;
};
