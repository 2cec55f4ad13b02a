/*
 * Holds the rows of a list with their check states, sort order and thumbnail queue, and presents
 * them as a flat Qt model. CBaseSrcData keeps the data; CTreeItemModelTemplate changes it and
 * tells views and viewers. Rows are stored in ascending order of the last sort, and a descending
 * column is shown by reading them from the back, so a stored position and a shown row are
 * different numbers. Asking for a missing thumbnail queues its row, and loadNextThumbnail loads
 * the queued rows one at a time into QPixmapCache.
 */
#include "content/models/TreeItemModel.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "core/settings/UiLanguage.h"

#include <QCollator>
#include <QLocale>
#include <QPixmapCache>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

// ---- CBaseSrcData

template <typename T>
void CBaseSrcData<T>::sortRows(int column, bool reuse)
{
    // The column shown sorted flips its order; any other sort starts ascending.
    if (reuse && isSortCurrent(column)) {
        // Only the flag changes: itemAt then reads the same stored rows from the other end,
        // without a new sort.
        m_descending.insert(column, !isDescending(column));
        return;
    }
    m_descending.insert(column, false);
    sortByColumn(column);
}

// Compares the running total of appended items with the total noted when this column was sorted,
// so any append makes the sort outdated. It does not know whether another column was sorted since;
// the reuse argument of sortRows covers that.
template <typename T>
bool CBaseSrcData<T>::isSortCurrent(int column) const
{
    const auto sorted = m_sortedAtAppend.constFind(column);
    return sorted != m_sortedAtAppend.constEnd() && *sorted == m_appended;
}

template <typename T>
bool CBaseSrcData<T>::isDescending(int column) const
{
    return m_descending.value(column, false);
}

template <typename T>
int CBaseSrcData<T>::excludedCount() const
{
    return m_excluded.size();
}

template <typename T>
void CBaseSrcData<T>::attachViewer(IViewer<T>* viewer)
{
    m_viewers.append(viewer);
}

template <typename T>
void CBaseSrcData<T>::detachViewer(IViewer<T>* viewer)
{
    m_viewers.removeAll(viewer);
}

template <typename T>
IViewer<T>* CBaseSrcData<T>::activeViewer() const
{
    return firstViewer(&IViewer<T>::isVisible);
}

template <typename T>
IViewer<T>* CBaseSrcData<T>::listViewer() const
{
    return firstViewer(&IViewer<T>::isListView);
}

// Falls back to the last viewer attached when none passes the test, so activeViewer can return a
// hidden viewer and listViewer one that is not a list. The result is null when no viewer is
// attached.
template <typename T>
IViewer<T>* CBaseSrcData<T>::firstViewer(bool (IViewer<T>::*test)() const) const
{
    for (IViewer<T>* viewer : m_viewers) {
        if (viewer && (viewer->*test)())
            return viewer;
    }
    return m_viewers.isEmpty() ? nullptr : m_viewers.last();
}

template <typename T>
T CBaseSrcData<T>::itemAt(const QModelIndex& index, int column) const
{
    const int count = m_rows.size();
    const int row = index.row();
    // With 5 rows, shown row 0 of a descending column is stored position 4. An invalid index has
    // row -1, which becomes 5 when descending; both fall outside the range and give T().
    const int position = isDescending(column) ? count - row - 1 : row;
    return position >= 0 && position < count ? m_rows.at(position) : T();
}

// Sets every column back to ascending, so that new rows, stored at the end, are also shown at the
// end. The column count must be set beforehand, because clear() leaves it at 0.
template <typename T>
void CBaseSrcData<T>::appendRows(const QVector<T>& ids, bool excluded)
{
    for (int column = 0; column < m_columnCount; ++column)
        m_descending.insert(column, false);
    // A list shows an item once. An empty list shares the vector of new
    // items instead of copying it.
    const QVector<T> added = m_checkStates.insertAll(ids);
    // Only ids that were really added are marked, so the excluded set stays a subset of the rows
    // and can be subtracted from their number.
    if (excluded) {
        for (const T& id : added)
            m_excluded.insert(id);
    }
    if (m_rows.isEmpty())
        m_rows = added;
    else
        m_rows += added;
    m_appended += static_cast<quint64>(added.size());
}

namespace {

// Stored positions with their values, sorted by value; the positions go in
// from the back, so that equal values come out reversed.
template <typename Key, typename Less>
std::vector<int> sortedPositions(int count, const std::function<Key(int)>& keyAt, Less less)
{
    std::vector<std::pair<Key, int>> entries;
    entries.reserve(count);
    // Values 5, 3, 5 go in as positions 2, 1, 0 and come out as 1, 2, 0. Read from the back for a
    // descending column, the two fives are in stored order again.
    for (int position = count - 1; position >= 0; --position)
        entries.emplace_back(keyAt(position), position);
    std::stable_sort(entries.begin(), entries.end(),
                     [&less](const auto& a, const auto& b) { return less(a.first, b.first); });
    std::vector<int> positions;
    positions.reserve(count);
    for (const auto& entry : entries)
        positions.push_back(entry.second);
    return positions;
}

// Texts as people read them: by the collation of the program's language,
// digits by their value ("Tone 2" before "Tone 10"), case ignored.
QCollator textCollator()
{
    QCollator collator(QLocale(languageCode(appLanguageId())));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// The text a cell sorts by: a text, or the name of a name cell.
const QString* sortText(const QVariant& value)
{
    if (value.userType() == QMetaType::QString)
        return static_cast<const QString*>(value.constData());
    if (value.userType() == qMetaTypeId<iconNameNode>())
        return &static_cast<const iconNameNode*>(value.constData())->name;
    return nullptr;
}

} // namespace

template <typename T>
void CBaseSrcData<T>::sortByColumn(int column)
{
    const int count = m_rows.size();
    // Each cell is read once here and not in the comparisons. The vector must stay untouched until
    // the sort is done, because the sort below works with pointers into it.
    std::vector<QVariant> values;
    values.reserve(count);
    for (const T& id : std::as_const(m_rows))
        values.push_back(cellData(id, column));

    // Values of one kind sort on the values themselves (texts and names on
    // their collation keys); every other mix goes through cellValueLess,
    // texts and names through the same collation.
    const int type = values.empty() ? QMetaType::UnknownType : values.front().userType();
    const bool oneType = std::all_of(values.begin(), values.end(),
                                     [type](const QVariant& v) { return v.userType() == type; });
    std::vector<int> positions;
    // Only 64-bit integers take this path; a column of plain ints goes through cellValueLess.
    if (oneType && type == QMetaType::LongLong) {
        positions = sortedPositions<qlonglong>(
            count, [&](int i) { return values[i].toLongLong(); }, std::less<qlonglong>());
    } else if (oneType && !values.empty() && sortText(values.front())) {
        // A sort key is built once per row, which makes each comparison cheaper than collating two
        // texts again.
        const QCollator collator = textCollator();
        positions = sortedPositions<QCollatorSortKey>(
            count, [&](int i) { return collator.sortKey(*sortText(values[i])); },
            [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; });
    } else {
        const QCollator collator = textCollator();
        positions = sortedPositions<const QVariant*>(
            count, [&](int i) { return &values[i]; },
            [&collator](const QVariant* a, const QVariant* b) {
                const QString* left = sortText(*a);
                const QString* right = sortText(*b);
                // A text next to a name cell is of two kinds and is left to cellValueLess.
                if (left && right && a->userType() == b->userType())
                    return collator.compare(*left, *right) < 0;
                return cellValueLess(*a, *b);
            });
    }
    QVector<T> sorted;
    sorted.reserve(count);
    // data() detaches the vector if it is shared, so moving the items out does not empty a copy
    // that itemIds() handed out.
    T* rows = m_rows.data();
    for (int position : positions)
        sorted.append(std::move(rows[position]));
    m_rows = std::move(sorted);
    // Noted after the sort, so that the next sortRows on this column can simply flip it.
    m_sortedAtAppend.insert(column, m_appended);
}

// The hint is a stored position, not a shown row. A wrong or missing hint costs only a search
// through all rows.
template <typename T>
int CBaseSrcData<T>::positionOf(const T& id, int hint) const
{
    if (hint >= 0 && hint < m_rows.size() && isEqual(m_rows.at(hint), id))
        return hint;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (isEqual(m_rows.at(i), id))
            return i;
    }
    return -1;
}

// The conversion is its own inverse: with 10 rows descending, 2 gives 7 and 7 gives 2. It
// therefore also turns a shown row into a stored position.
template <typename T>
int CBaseSrcData<T>::shownRow(int position, int column) const
{
    return isDescending(column) ? m_rows.size() - position - 1 : position;
}

// Both numbers must describe the same item: position addresses the stored rows, shownRow the
// thumbnail queue.
template <typename T>
void CBaseSrcData<T>::removeAt(int position, int shownRow)
{
    // A copy, because the row is gone when the id is needed for the other containers.
    const T id = m_rows.at(position);
    m_rows.remove(position);
    ++m_removals;
    if (m_checkStates.take(id) == 2)
        --m_checkedCount;
    m_excluded.remove(id);
    m_checkRects.remove(id);
    m_deleteRects.remove(id);
    m_detailRects.remove(id);

    // Queued rows keep pointing at their items: the removed row leaves the
    // queue and the rows shown after it move up by one.
    std::deque<int> pending;
    // For example, a queue of rows 5, 3, 1 becomes 4, 1 when row 3 is removed.
    QSet<int> queued;
    for (int row : m_pendingRows) {
        if (row == shownRow)
            continue;
        const int moved = row > shownRow ? row - 1 : row;
        pending.push_back(moved);
        queued.insert(moved);
    }
    m_pendingRows.swap(pending);
    m_queuedRows.swap(queued);
}

// Rows A, x, B with the order B, A become B, A, x: x is not listed and stays behind A. Unlisted
// rows before the first listed one get place -1 and stay in front. An id given twice in order
// counts at its last place.
template <typename T>
void CBaseSrcData<T>::arrangeRows(const QVector<T>& order)
{
    QHash<T, int> place;
    place.reserve(order.size());
    for (int i = 0; i < order.size(); ++i)
        place.insert(order.at(i), i);
    // (place in order, stored position); an unlisted row shares the place
    // of the row before it and follows it by its position.
    std::vector<std::pair<int, int>> keyed;
    keyed.reserve(m_rows.size());
    int previous = -1;
    for (int position = 0; position < m_rows.size(); ++position) {
        if (const auto found = place.constFind(m_rows.at(position)); found != place.constEnd())
            previous = *found;
        keyed.emplace_back(previous, position);
    }
    // The stored position makes every pair different, so a plain sort has just one possible
    // result.
    std::sort(keyed.begin(), keyed.end());
    QVector<T> arranged;
    arranged.reserve(m_rows.size());
    for (const auto& entry : keyed)
        arranged.append(m_rows.at(entry.second));
    m_rows = std::move(arranged);
    // The queue holds row numbers, which now stand for other items.
    clearThumbnailQueue();
}

template <typename T>
void CBaseSrcData<T>::setCheckState(const T& id, int state)
{
    // Unknown ids and excluded items are passed over silently.
    int* recorded = m_checkStates.find(id);
    if (recorded && !(!m_excluded.isEmpty() && m_excluded.contains(id)))
        changeCheckState(*recorded, state);
}

template <typename T>
void CBaseSrcData<T>::setCheckStates(const QVector<T>& ids, int state)
{
    // All rows at once (as itemIds() gives them): no lookups needed.
    if (ids.constData() == m_rows.constData() && ids.size() == m_rows.size()) {
        // Equal buffer and size mean that ids shares the storage of m_rows, so walking the
        // recorded states reaches the same items.
        m_checkStates.forEach([&](const T& id, int& recorded) {
            if (m_excluded.isEmpty() || !m_excluded.contains(id))
                changeCheckState(recorded, state);
        });
        return;
    }
    for (const T& id : ids)
        setCheckState(id, state);
}

// Changes of a recorded state have to go through here, or m_checkedCount drifts from the states.
// Only 2 counts as checked; going from 2 to 1 lowers the count.
template <typename T>
void CBaseSrcData<T>::changeCheckState(int& recorded, int state)
{
    if (recorded == state)
        return;
    if (recorded == 2)
        --m_checkedCount;
    if (state == 2)
        ++m_checkedCount;
    recorded = state;
}

template <typename T>
QVector<T> CBaseSrcData<T>::checkedIds() const
{
    QVector<T> out;
    out.reserve(m_checkedCount);
    m_checkStates.forEach([&](const T& id, int state) {
        if (state == 2 && !m_excluded.contains(id))
            out.append(id);
    });
    // Sorted by id, so the result depends neither on the order in which states are kept nor on the
    // sort shown.
    std::sort(out.begin(), out.end());
    return out;
}

// The cast is sound because this overload is called only on an object that is not const.
template <typename T>
QHash<T, QRect>* CBaseSrcData<T>::rectsOf(int role)
{
    return const_cast<QHash<T, QRect>*>(std::as_const(*this).rectsOf(role));
}

template <typename T>
const QHash<T, QRect>* CBaseSrcData<T>::rectsOf(int role) const
{
    switch (role) {
    case CheckRectRole:
        return &m_checkRects;
    case DeleteRectRole:
        return &m_deleteRects;
    case DetailRectRole:
        return &m_detailRects;
    default:
        return nullptr;
    }
}

// Const, since painting reaches it through data(). Rows enter at the front and leave at the back,
// so the row asked for first is loaded first; m_queuedRows mirrors the queue to refuse repeats
// without a search.
template <typename T>
bool CBaseSrcData<T>::queueThumbnailRow(int row) const
{
    if (m_queuedRows.contains(row))
        return false;
    m_pendingRows.push_front(row);
    m_queuedRows.insert(row);
    return true;
}

template <typename T>
int CBaseSrcData<T>::takeThumbnailRow() const
{
    if (m_pendingRows.empty() || m_queuedRows.isEmpty()) {
        clearThumbnailQueue();
        return -1;
    }
    const int row = m_pendingRows.back();
    m_pendingRows.pop_back();
    m_queuedRows.remove(row);
    return row;
}

template <typename T>
void CBaseSrcData<T>::clearThumbnailQueue() const
{
    m_pendingRows.clear();
    m_queuedRows.clear();
}

// m_appended goes on counting, which is harmless because the totals noted per column are dropped.
// The raised m_resets tells a thumbnail load under way that its list is gone.
template <typename T>
void CBaseSrcData<T>::clear()
{
    m_rows.clear();
    clearThumbnailQueue();
    m_checkStates.clear();
    m_checkedCount = 0;
    m_excluded.clear();
    m_sortedAtAppend.clear();
    m_columnCount = 0;
    ++m_resets;
    CBaseItemModel::emptyPixmapCache();
}

// ---- CTreeItemModelTemplate

template <typename T>
CTreeItemModelTemplate<T>::CTreeItemModelTemplate(QObject* parent) : CBaseItemModel(parent)
{
}

// Members of CBaseSrcData<T> need this-> in this class, because that base depends on T and its
// names are not found otherwise. CBaseItemModel is no template, so its members are called
// directly.
template <typename T>
int CTreeItemModelTemplate<T>::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : this->rows().size();
}

template <typename T>
QVariant CTreeItemModelTemplate<T>::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (isPixmapRole(index, role))
        return thumbnail(index);
    return this->roleData(index, currentSortColumn(), role);
}

template <typename T>
bool CTreeItemModelTemplate<T>::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Stored under the item's id, so a rectangle stays with its item when the rows are sorted.
    if (QHash<T, QRect>* rects = this->rectsOf(role); rects && index.isValid())
        rects->insert(data(index, ItemIdRole).template value<T>(), value.toRect());
    return QAbstractItemModel::setData(index, value, Qt::EditRole);
}

// The order asked for is ignored: sorting by the current column again flips it, and another column
// starts ascending.
template <typename T>
void CTreeItemModelTemplate<T>::sort(int column, Qt::SortOrder)
{
    emit sigSortBegin(column);
    // Must run before setCurrentSortColumn, since it compares with the column sorted until now.
    this->sortRows(column, column == currentSortColumn());
    setCurrentSortColumn(column);
    // Sorting an empty list (a view taking its model) chooses nothing.
    if (rowCount() > 0) {
        // Remembered apart from the current sort so that appendAll can restore it after the list
        // was emptied and read again.
        m_chosenSortColumn = column;
        m_chosenDescending = this->isDescending(column);
    }
    beginResetModel();
    endResetModel();
    emit sigSortEnd(column);
}

// column is the sort column, which decides the item shown in the row; index.column() only selects
// the cell for the tool tip.
template <typename T>
QVariant CTreeItemModelTemplate<T>::roleData(const QModelIndex& index, int column, int role) const
{
    if (!index.isValid())
        return QVariant();
    const T item = this->itemAt(index, column);
    switch (role) {
    case ItemIdRole:
        return QVariant::fromValue(item);
    case CheckRectRole:
    case DeleteRectRole:
    case DetailRectRole: {
        const QHash<T, QRect>* rects = this->rectsOf(role);
        const auto found = rects->constFind(item);
        return found != rects->constEnd() ? QVariant(*found) : QVariant();
    }
    case Qt::ToolTipRole:
        return this->cellData(item, index.column());
    case Qt::DecorationRole:
        return thumbnail(index);
    default:
        return QVariant();
    }
}

template <typename T>
void CTreeItemModelTemplate<T>::reset()
{
    this->clear();
    CBaseItemModel::reset();
}

template <typename T>
bool CTreeItemModelTemplate<T>::isIndexVisible(const QModelIndex& index) const
{
    IViewer<T>* viewer = this->activeViewer();
    return viewer ? viewer->isIndexVisible(index) : true;
}

// The cache has three answers: no entry queues the row and shows a default picture, an entry with
// a null picture shows the default without another load, and any other entry is the thumbnail.
template <typename T>
QPixmap CTreeItemModelTemplate<T>::thumbnail(const QModelIndex& index) const
{
    const int row = index.row();
    if (row < 0 || row >= rowCount())
        return QPixmap();
    QPixmap cached;
    if (!QPixmapCache::find(this->keyOf(this->itemAt(index, currentSortColumn())), &cached)) {
        // The timer is started only for a newly queued row and only if it is idle, so repeated
        // painting does not restart it.
        if (this->queueThumbnailRow(row) && !isThumbnailTimerActive())
            startThumbnailTimer(true);
        return defaultPixmapFor(index);
    }
    return cached.isNull() ? defaultPixmap(defaultPixmapKind()) : cached;
}

template <typename T>
void CTreeItemModelTemplate<T>::loadNextThumbnail()
{
    if (this->isThumbnailLoading())
        return;
    for (;;) {
        // The loop skips rows that are not worth loading within a single call, until one is loaded
        // or the queue is empty.
        const int row = this->takeThumbnailRow();
        if (row < 0) {
            stopThumbnailTimer();
            return;
        }
        const QModelIndex index = makeIndex(row, 0);
        // Rows that scrolled away are queued again when painted again.
        if (row >= rowCount() || !isIndexVisible(index))
            continue;

        // The item and both counters are copied now, because its row may belong to another item
        // when the load ends.
        const T item = this->itemAt(index, currentSortColumn());
        const quint64 resets = this->resetCount();
        const quint64 removals = this->removalCount();
        // Without a view the item keeps its default picture.
        IViewer<T>* viewer = this->activeViewer();
        if (!viewer) {
            // The null picture keeps the item from being queued at each painting. The timer is not
            // stopped here, so the next row gets its turn.
            QPixmapCache::insert(this->keyOf(item), QPixmap());
            return;
        }
        // One load at a time: the next row is taken once this one ended.
        // The model may change meanwhile; when it goes, the load is dropped.
        stopThumbnailTimer();
        // Set before the load starts, as is the timer stopped: a callback that came at once would
        // otherwise have its own changes undone.
        this->setThumbnailLoading(true);
        viewer->startThumbnail(index, this->thumbnailTasks(),
                               [this, item, resets, removals](bool loaded, const QPixmap& picture) {
                                   this->setThumbnailLoading(false);
                                   // After a failed load nothing is cached, so the item is queued
                                   // again when its thumbnail is next asked for.
                                   if (loaded && isStillListed(item, resets, removals))
                                       QPixmapCache::insert(this->keyOf(item), picture);
                                   // The viewer is asked for again, since another one may be
                                   // active by now, and it need not be a widget.
                                   if (auto* view = dynamic_cast<QWidget*>(this->activeViewer()))
                                       view->update();
                                   // Runs after a failure too; otherwise the rows still queued
                                   // would wait for the next painting.
                                   startThumbnailTimer(true);
                               });
        return;
    }
}

template <typename T>
void CTreeItemModelTemplate<T>::addItem(const T& id, bool excluded)
{
    appendAll(QVector<T>{id}, excluded);
}

template <typename T>
void CTreeItemModelTemplate<T>::addItems(const QVector<T>& ids, bool excluded)
{
    appendAll(ids, excluded);
}

template <typename T>
void CTreeItemModelTemplate<T>::removeItem(const QModelIndex& index, const T& id)
{
    const int column = currentSortColumn();
    // Turns the shown row into the stored position expected as a hint. The id decides what is
    // removed, so an outdated index does no harm.
    const int hint = index.isValid() ? this->shownRow(index.row(), column) : -1;
    const int position = this->positionOf(id, hint);
    if (position < 0)
        return;
    // Views are told the shown row: in a descending list of 10, position 7 is announced as row 2.
    const int row = this->shownRow(position, column);
    beginRemoveRows(QModelIndex(), row, row);
    this->removeAt(position, row);
    endRemoveRows();
    emit notifyUIRefresh();
}

template <typename T>
bool CTreeItemModelTemplate<T>::hasCheckableItems() const
{
    return checkableCount() > 0;
}

template <typename T>
int CTreeItemModelTemplate<T>::checkableCount() const
{
    return this->rows().size() - this->excludedCount();
}

template <typename T>
int CTreeItemModelTemplate<T>::checkedCount() const
{
    return this->checkedTotal();
}

// With notify false a caller can change several items and announce the count itself.
template <typename T>
void CTreeItemModelTemplate<T>::setCheckState(const T& id, int state, bool notify)
{
    CBaseSrcData<T>::setCheckState(id, state);
    if (notify)
        emit checkedNodesChanged(checkedCount());
}

template <typename T>
void CTreeItemModelTemplate<T>::setCheckStates(const QVector<T>& ids, int state)
{
    // The class name is needed, as this method has the same signature and would otherwise call
    // itself without end.
    CBaseSrcData<T>::setCheckStates(ids, state);
    emit checkedNodesChanged(checkedCount());
}

// Adds to *totalSize and does not set it, so the caller must give it a starting value. Either
// pointer may be null, and without a size column the total is left alone.
template <typename T>
void CTreeItemModelTemplate<T>::checkedItems(std::list<T>* out, qint64* totalSize) const
{
    const bool sized = sizeColumn() != -1;
    for (const T& id : this->checkedIds()) {
        if (out)
            out->push_back(id);
        if (sized && totalSize)
            *totalSize += itemSize(id);
    }
}

// Gives 2 when all are checked, 0 when none is, and 1 for a mixture: states 2, 0, 2 give 1. One
// partly checked item settles the result at once. An empty group gives 2, since 0 checked equals 0
// ids.
template <typename T>
int CTreeItemModelTemplate<T>::groupCheckState(const QVector<T>& ids) const
{
    int checked = 0;
    for (const T& id : ids) {
        const int state = this->checkStateOf(id);
        if (state == 1)
            return 1;
        if (state == 2)
            ++checked;
    }
    if (checked == ids.size())
        return 2;
    return checked > 0 ? 1 : 0;
}

template <typename T>
int CTreeItemModelTemplate<T>::checkState(const T& id) const
{
    return this->checkStateOf(id);
}

template <typename T>
qint64 CTreeItemModelTemplate<T>::itemSize(const T&) const
{
    return 0;
}

// -1 means that there is no size column, and checkedItems then does not ask for sizes; a model
// with sizes overrides this together with itemSize.
template <typename T>
int CTreeItemModelTemplate<T>::sizeColumn() const
{
    return -1;
}

template <typename T>
QVector<T> CTreeItemModelTemplate<T>::itemIds() const
{
    // The copy shares its storage with the rows until one of them changes, which is what
    // setCheckStates looks for.
    return this->rows();
}

template <typename T>
QPixmap CTreeItemModelTemplate<T>::defaultPixmapFor(const QModelIndex& index) const
{
    return defaultPixmap(defaultPixmapKindFor(index));
}

template <typename T>
int CTreeItemModelTemplate<T>::defaultPixmapKindFor(const QModelIndex&) const
{
    return defaultPixmapKind();
}

template <typename T>
void CTreeItemModelTemplate<T>::appendAll(const QVector<T>& ids, bool excluded)
{
    // One tick after items arrive; painting queues what is shown.
    startThumbnailTimer(true);
    beginResetModel();
    // appendRows resets the sort direction of this many columns, so the number has to be known
    // first.
    this->setColumnCount(columnCount(QModelIndex()));
    const int previousRows = rowCount();
    this->appendRows(ids, excluded);
    // Not called when all ids were already listed. It runs before the chosen sort, which may move
    // the rows again.
    if (rowCount() > previousRows)
        placeAppendedRows(previousRows);
    // A list read afresh is shown in the order its user chose.
    if (previousRows == 0)
        applyChosenSort();
    endResetModel();
    scrollViewersToTop();
    emit notifyUIRefresh();
}

template <typename T>
void CTreeItemModelTemplate<T>::placeAppendedRows(int)
{
}

// The choice is kept even if the list is still empty; appendAll applies it when the first rows
// arrive.
template <typename T>
void CTreeItemModelTemplate<T>::sortAsChosen(int column, bool descending)
{
    if (column < 0 || column >= columnCount(QModelIndex()))
        return;
    m_chosenSortColumn = column;
    m_chosenDescending = descending;
    beginResetModel();
    applyChosenSort();
    endResetModel();
}

template <typename T>
void CTreeItemModelTemplate<T>::applyChosenSort()
{
    if (m_chosenSortColumn < 0 || rowCount() == 0)
        return;
    // Sorts ascending first. The second call finds that sort current and only flips the direction,
    // so a descending order costs one sort, not two.
    this->sortRows(m_chosenSortColumn, false);
    if (m_chosenDescending)
        this->sortRows(m_chosenSortColumn, true);
    setCurrentSortColumn(m_chosenSortColumn);
}

template <typename T>
void CTreeItemModelTemplate<T>::scrollViewersToTop()
{
    for (IViewer<T>* viewer : this->viewers()) {
        if (viewer)
            viewer->scrollToTop();
    }
}

// A reset ends the matter even if the same item was listed again afterwards. Without removals in
// between the item must still be there, which saves the search through the rows.
template <typename T>
bool CTreeItemModelTemplate<T>::isStillListed(const T& item, quint64 resets, quint64 removals) const
{
    if (this->resetCount() != resets)
        return false;
    return this->removalCount() == removals || this->positionOf(item, -1) >= 0;
}

// The template bodies are in this source file, so other sources can link only against the types
// instantiated here; a new item type needs its own pair of lines.
template class CBaseSrcData<CKvID>;
template class CTreeItemModelTemplate<CKvID>;
