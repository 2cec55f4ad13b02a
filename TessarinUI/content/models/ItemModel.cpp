/*
 * Turns a device object's id into what views compare and draw: a cache key, cell values, role
 * answers and a default picture. Cell values come through the attached list view, while the video
 * and track length answers are read from the item's attributes. Adding items sets the picture kind
 * that the rows share, with albums judged by their own id. A listing given to setListedDays later
 * decides where rows added to a filled model go, until reset drops it.
 */
#include "content/models/ItemModel.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"

#include <algorithm>

namespace {

// The result starts at 0, so an attribute that getIntAttr leaves unfilled reads the same as a
// stored zero.
qint64 intAttr(const CKvID& id, const wchar_t* key)
{
    int64_t value = 0;
    getIntAttr(id, key, &value);
    return value;
}

bool isVideoItem(const CKvID& id)
{
    const qint64 mediaType = intAttr(id, AttrKey::A_MEDIATYPE);
    // Inside the podcast category only MT_PodcastVideo counts as video, elsewhere only MT_Video.
    return categoryOfId(id) == CT_Podcast ? mediaType == MT_PodcastVideo : mediaType == MT_Video;
}

// The default thumbnail kind of an item from its category's row, -1 for
// none; isVideo tells a video podcast episode and is only asked then.
template <typename IsVideo>
int categoryPixmapKind(const CKvID& id, IsVideo isVideo)
{
    const CategoryFacts* facts = categoryFacts(categoryOfId(id));
    // A category without facts is treated like one without a picture, and both end at -1. Callers
    // test the sign, so the pixmap kinds must stay at 0 or above.
    switch (facts ? facts->picture : DefaultPicture::None) {
    case DefaultPicture::Audio:
        return CBaseItemModel::AudioPixmap;
    case DefaultPicture::Video:
        return CBaseItemModel::VideoPixmap;
    case DefaultPicture::Album:
        return albumPixmapKind(id);
    case DefaultPicture::Podcast:
        return isVideo() ? CBaseItemModel::VideoPodcastPixmap : CBaseItemModel::AudioPodcastPixmap;
    case DefaultPicture::None:
        break;
    }
    return -1;
}

} // namespace

CItemModel::CItemModel(QObject* parent) : CTreeItemModelTemplate<CKvID>(parent), CBaseSignalEmit(this)
{
}

CItemModel::~CItemModel() = default;

bool CItemModel::isEqual(const CKvID& a, const CKvID& b) const
{
    return a == b;
}

QString CItemModel::keyOf(const CKvID& id) const
{
    // fromRawData borrows the id's bytes without copying; toHex then writes its own array, so the
    // key does not depend on the id's lifetime. Bytes 01 AF give "kvid:01af".
    return QLatin1String("kvid:")
           + QString::fromLatin1(
               QByteArray::fromRawData(reinterpret_cast<const char*>(id.data()), static_cast<int>(id.size())).toHex());
}

QVariant CItemModel::cellData(const CKvID& id, int column) const
{
    IViewer<CKvID>* viewer = listViewer();
    return viewer ? viewer->cellData(id, makeIndex(AnyRow, column), false) : QVariant();
}

QVariant CItemModel::roleData(const QModelIndex& index, int column, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case IsVideoRole:
        return isVideoItem(itemAt(index, column));
    case DurationTextRole:
        return durationText(intAttr(itemAt(index, column), AttrKey::ATT_TRACKLENGTH));
    default:
        return CTreeItemModelTemplate<CKvID>::roleData(index, column, role);
    }
}

void CItemModel::addItems(const QVector<CKvID>& ids, bool excluded)
{
    CTreeItemModelTemplate<CKvID>::addItems(ids, excluded);
    // The first id stands for the whole batch. An empty batch, or a category without a picture,
    // keeps the kind set before.
    if (!ids.isEmpty())
        setDefaultPixmapKindFor(ids.first());
}

void CItemModel::reset()
{
    m_listedIds.clear();
    m_listedDays.clear();
    CTreeItemModelTemplate<CKvID>::reset();
}

QVector<CKvID> CItemModel::shownIds() const
{
    QVector<CKvID> ids = rows();
    // Rows are held in ascending order and a descending sort is only a reversed reading: A, B, C
    // is returned as C, B, A. The reversal works on the local copy, so the model's rows stay put.
    if (isDescending(currentSortColumn()))
        std::reverse(ids.begin(), ids.end());
    return ids;
}

void CItemModel::setListedDays(const QVector<CKvID>& ids, const QVector<int>& days)
{
    // Ids and days are paired by position. Three ids with two days are ignored as a whole, and the
    // former listing stays.
    if (ids.size() != days.size())
        return;
    m_listedIds = ids;
    m_listedDays = days;
}

void CItemModel::placeAppendedRows(int previousRows)
{
    // The first fill of an empty model keeps the order in which it arrived; without a listing
    // there is no order to apply.
    if (previousRows > 0 && !m_listedIds.isEmpty())
        arrangeRows(m_listedIds);
}

qint64 CItemModel::itemSize(const CKvID& id) const
{
    const int column = sizeColumn();
    // Without a viewer the cell is an invalid QVariant, which also converts to 0.
    return column == -1 ? 0 : static_cast<qint64>(cellData(id, column).toULongLong());
}

int CItemModel::defaultPixmapKindFor(const QModelIndex& index) const
{
    const CKvID item = index.data(ItemIdRole).value<CKvID>();
    return typeOfId(item) == DT_Album ? albumPixmapKind(item) : defaultPixmapKind();
}

QPixmap CItemModel::categoryPixmap(const QModelIndex& index) const
{
    const CKvID item = index.data(ItemIdRole).value<CKvID>();
    // The role is asked through a lambda, so the media type is read for podcasts only.
    const int kind = categoryPixmapKind(item, [&index] { return index.data(IsVideoRole).toBool(); });
    return kind < 0 ? QPixmap() : defaultPixmap(kind);
}

bool CItemModel::hasIconCell(const QModelIndex& index) const
{
    return index.column() == iconColumn();
}

bool CItemModel::nameCellHasIcon(const QModelIndex&) const
{
    IViewer<CKvID>* viewer = activeViewer();
    return viewer && !viewer->isListView();
}

int CItemModel::titleColumn() const
{
    return 0;
}

int CItemModel::iconColumn() const
{
    return 0;
}

void CItemModel::setDefaultPixmapKindFor(const CKvID& id)
{
    const int kind = categoryPixmapKind(id, [&id] { return intAttr(id, AttrKey::A_MEDIATYPE) == MT_PodcastVideo; });
    if (kind >= 0)
        setDefaultPixmapKind(kind);
}
