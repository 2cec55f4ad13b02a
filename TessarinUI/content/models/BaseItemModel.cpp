/*
 * Gives item models flat indexes, sort column state, default thumbnails and a repeating timer for
 * deferred loading. Once startThumbnailTimer() has run, each tick reaches onLoadPixmapTimeout(),
 * which passes one step to the derived model's loadNextThumbnail(); ticks go on until
 * stopThumbnailTimer(). The default pictures and Qt's pixmap cache belong to the process, not to
 * one model.
 */
#include "content/models/BaseItemModel.h"

#include "core/settings/ResourceFiles.h"

#include <QPixmapCache>

#include <array>

namespace {

constexpr int kThumbnailIntervalMs = 10;

// Read by DefaultPixmapKind, so the order must follow the enum: kind 4 takes
// default_recentdelete.png.
const char* const kDefaultPixmapFiles[CBaseItemModel::DefaultPixmapCount] = {
    "../res/tableList/default_photo.png",
    "../res/tableList/bg_video.png",
    "../res/tableList/bg_audio.png",
    "../res/tableList/default_photo.png",
    "../res/tableList/default_recentdelete.png",
    "../res/tableList/default_photo.png",
    "../res/tableList/bg_video.png",
    "../res/tableList/default_photo.png",
    "../res/tableList/bg_podcast_audio.png",
    "../res/tableList/bg_podcast_mov.png",
};

// Loaded and scaled once for the whole process, so that painting never
// scales them and the models share one copy (ten thumbnails, 770 KB); a
// missing file leaves its default null.
const std::array<QPixmap, CBaseItemModel::DefaultPixmapCount>& defaultPixmaps()
{
    // Built on the first call, which must come after the GUI application object exists, since
    // QPixmap needs it.
    static const auto pictures = [] {
        std::array<QPixmap, CBaseItemModel::DefaultPixmapCount> scaled;
        for (int kind = 0; kind < CBaseItemModel::DefaultPixmapCount; ++kind) {
            const QPixmap picture(resPath(QLatin1String(kDefaultPixmapFiles[kind])));
            scaled[kind] = picture.scaled(CBaseItemModel::thumbnailSize(), Qt::IgnoreAspectRatio,
                                          Qt::FastTransformation);
        }
        return scaled;
    }();
    return pictures;
}

} // namespace

CBaseItemModel::CBaseItemModel(QObject* parent) : QAbstractItemModel(parent)
{
    connect(&m_thumbnailTimer, &QTimer::timeout, this, &CBaseItemModel::onLoadPixmapTimeout);
    // The limit is process-wide; each model built sets the same value again.
    QPixmapCache::setCacheLimit(PixmapCacheLimitKb);
}

CBaseItemModel::~CBaseItemModel() = default;

void CBaseItemModel::emptyPixmapCache()
{
    // A limit of 0 makes the cache evict its entries; the saved limit is then put back so that new
    // pictures can be kept.
    const int limit = QPixmapCache::cacheLimit();
    QPixmapCache::setCacheLimit(0);
    QPixmapCache::setCacheLimit(limit);
}

QModelIndex CBaseItemModel::index(int row, int column, const QModelIndex&) const
{
    return makeIndex(row, column);
}

QModelIndex CBaseItemModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

void CBaseItemModel::reset()
{
    stopThumbnailTimer();
    beginResetModel();
    // Cleared inside the reset, so views that ask again afterwards get the default sort column.
    m_currentSortColumn = -1;
    endResetModel();
}

bool CBaseItemModel::isThumbnailColumn(int column) const
{
    return column == thumbnailColumn();
}

int CBaseItemModel::thumbnailColumn() const
{
    return 0;
}

int CBaseItemModel::defaultSortColumn() const
{
    return m_defaultSortColumn;
}

int CBaseItemModel::currentSortColumn() const
{
    // -1 means no sort yet: with a default of 2 this gives 2, and once the current column is 0 it
    // gives 0.
    return m_currentSortColumn != -1 ? m_currentSortColumn : defaultSortColumn();
}

bool CBaseItemModel::isPixmapRole(const QModelIndex&, int role) const
{
    return role == Qt::DecorationRole;
}

QModelIndex CBaseItemModel::makeIndex(int row, int column) const
{
    return createIndex(row, column, quintptr(row));
}

void CBaseItemModel::setDefaultPixmapKind(int kind)
{
    if (kind >= 0 && kind < DefaultPixmapCount)
        m_defaultPixmapKind = kind;
}

QPixmap CBaseItemModel::defaultPixmap(int kind) const
{
    return defaultPixmaps()[kind > GeneralPixmap && kind < DefaultPixmapCount ? kind : GeneralPixmap];
}

QString CBaseItemModel::text(const QModelIndex& index) const
{
    return data(index, Qt::DisplayRole).toString();
}

void CBaseItemModel::startThumbnailTimer(bool restart) const
{
    // start() on a running timer begins its interval again, so frequent calls without restart
    // leave it alone; otherwise they could keep putting off the tick.
    if (restart || !m_thumbnailTimer.isActive()) {
        m_thumbnailTimer.setInterval(kThumbnailIntervalMs);
        m_thumbnailTimer.start();
    }
}

void CBaseItemModel::stopThumbnailTimer() const
{
    m_thumbnailTimer.stop();
}

void CBaseItemModel::onLoadPixmapTimeout()
{
    loadNextThumbnail();
}
