/*
 * Common base of the flat item models: it supplies indexes without parents, the default pictures,
 * the sort column state and the timer that drives thumbnail loading. While the timer runs, each
 * tick calls loadNextThumbnail. Scaled default pictures are prepared once in the constructor and
 * then handed out by kind.
 */
#include "content/BaseItemModel.h"

#include "core/settings/ResourceFiles.h"

#include <QPixmapCache>

namespace {

constexpr int kThumbnailIntervalMs = 10;

// Indexed by the default pixmap kind, so the order must follow that enumeration; several kinds
// share a picture.
const char* const kDefaultPixmapFiles[CBaseItemModel::DefaultPixmapCount] = {
    "../res/tableList/default_photo.png",        "../res/tableList/bg_video.png",
    "../res/tableList/bg_audio.png",             "../res/tableList/default_photo.png",
    "../res/tableList/default_recentdelete.png", "../res/tableList/default_photo.png",
    "../res/tableList/bg_video.png",             "../res/tableList/default_photo.png",
    "../res/tableList/bg_podcast_audio.png",     "../res/tableList/bg_podcast_mov.png",
};

} // namespace

CBaseItemModel::CBaseItemModel(QObject* parent) : QAbstractItemModel(parent)
{
    // Scaled once here, so that painting never scales them. A missing file
    // leaves its default null.
    for (int kind = 0; kind < DefaultPixmapCount; ++kind) {
        const QPixmap picture(resPath(QLatin1String(kDefaultPixmapFiles[kind])));
        m_defaultPixmaps[kind] = picture.scaled(thumbnailSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    connect(&m_thumbnailTimer, &QTimer::timeout, this, &CBaseItemModel::onLoadPixmapTimeout);
    // QPixmapCache is shared by the whole application, so this limit, in kilobytes, applies beyond
    // this model.
    QPixmapCache::setCacheLimit(PixmapCacheLimitKb);
}

CBaseItemModel::~CBaseItemModel() = default;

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
    // Stopped first, so that no tick asks for a thumbnail while the rows are being replaced.
    stopThumbnailTimer();
    beginResetModel();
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
    // -1 stands for no column chosen yet, the state reset() returns to; the default column applies
    // then.
    return m_currentSortColumn != -1 ? m_currentSortColumn : defaultSortColumn();
}

bool CBaseItemModel::isPixmapRole(const QModelIndex&, int role) const
{
    return role == Qt::DecorationRole;
}

QModelIndex CBaseItemModel::makeIndex(int row, int column) const
{
    // The row is also stored as the internal id. Nothing is checked against the row or column
    // count here.
    return createIndex(row, column, quintptr(row));
}

void CBaseItemModel::setDefaultPixmapKind(int kind)
{
    // A kind out of range is ignored and the former one stays in force.
    if (kind >= 0 && kind < DefaultPixmapCount)
        m_defaultPixmapKind = kind;
}

QPixmap CBaseItemModel::defaultPixmap(int kind) const
{
    // A kind out of range falls back to the general picture, so the array is never read outside
    // its bounds.
    return kind > GeneralPixmap && kind < DefaultPixmapCount ? m_defaultPixmaps[kind] : m_defaultPixmaps[GeneralPixmap];
}

QString CBaseItemModel::text(const QModelIndex& index) const
{
    return data(index, Qt::DisplayRole).toString();
}

void CBaseItemModel::startThumbnailTimer(bool restart) const
{
    // Without restart a running timer is left alone, so frequent calls cannot keep putting off its
    // next tick. With restart the interval begins anew.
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
