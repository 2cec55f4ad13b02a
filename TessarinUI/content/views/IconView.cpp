/*
 * Lays out, paints and handles input for a thumbnail grid that can group its tiles by day. When
 * the first row is a dated picture, CIconView takes over from QListView's layout and asks
 * CIconViewDelegate for places, hits and row ranges; otherwise the Qt implementation does that
 * work. The delegate splits the rows into runs of equal days, reading days partly at once and
 * partly in background batches, and has the view laid out again as more become known. Model
 * changes pass through onContentChanged(), which drops the cached state. Clicks wait on a timer so
 * that a double click can cancel them.
 */
#include "content/views/IconView.h"

#include "content/jobs/DayReads.h"
#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/ImageViewer.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/AsyncExec.h"
#include "core/text/DisplayText.h"
#include "widgets/Edits.h"
#include "widgets/TextPainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

// The day of a row not yet read (no dateKey is negative).
constexpr int UnreadDay = -1;
constexpr int kGroupStartHeight = CIconViewDelegate::TileHeight + CIconViewDelegate::HeaderBand;
const QColor kTileBackground(248, 248, 248);
const QColor kHighlight(50, 136, 255);
const QColor kBadge(111, 139, 180);

CKvID idOf(const QModelIndex& index)
{
    return index.data(ItemIdRole).value<CKvID>();
}

const CItemModel* itemModelOf(const QModelIndex& index)
{
    return qobject_cast<const CItemModel*>(index.model());
}

CViewObj* viewObjOf(const CItemModel* model)
{
    return model ? dynamic_cast<CViewObj*>(model->activeViewer()) : nullptr;
}

// The picture centred in rect, scaled down (never up, aspect kept) when it
// is larger; a scaled copy is kept in the pixmap cache for the next paint.
void drawFitted(QPainter* painter, const QRect& rect, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    // A 200 by 100 picture in a 100 by 100 rect becomes 100 by 50; one of 80 by 60 keeps its size
    // and is drawn without the cache.
    QSize size = picture.size();
    if (size.width() > rect.width() || size.height() > rect.height())
        size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRect place = QStyle::alignedRect(painter->layoutDirection(), Qt::AlignCenter, size, rect);
    if (size == picture.size()) {
        painter->drawPixmap(place, picture);
        return;
    }
    // cacheKey() changes with the pixmap's contents, so a new picture for the same row does not
    // find the old scaled copy, and the size in the key keeps copies for other rects apart.
    const QString key = QStringLiteral("tile:%1:%2x%3").arg(picture.cacheKey()).arg(size.width()).arg(size.height());
    QPixmap scaled;
    if (!QPixmapCache::find(key, &scaled)) {
        scaled = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmapCache::insert(key, scaled);
    }
    painter->drawPixmap(place, scaled);
}

} // namespace

// ---- CIconViewDelegate

CIconViewDelegate::CIconViewDelegate(QListView* parent)
    : QStyledItemDelegate(parent), m_checkMark(resPath(QStringLiteral("../res/widgets/Selected.png")))
{
}

CIconViewDelegate::~CIconViewDelegate() = default;

QListView* CIconViewDelegate::view() const
{
    // The cast relies on the constructor, which takes a QListView as parent; the delegate must not
    // be given another kind of parent later.
    return static_cast<QListView*>(parent());
}

bool CIconViewDelegate::isDateGrouped(const CKvID& id)
{
    if (categoryOfId(id) != CT_Picture)
        return false;
    // An album id of up to three segments names the album itself, as (device, DT_Album, key) does,
    // and stays ungrouped; a longer one names a picture inside it and is grouped.
    return !(typeOfId(id) == DT_Album && id.segmentCount() <= 3);
}

// Reads the grouping once per row count; m_groupsRead holds the count it was made for, and -1 when
// there is none. A change that keeps the count is not noticed here, which is why CIconView clears
// the delegate on each model reset or layout change.
void CIconViewDelegate::readGroups() const
{
    const auto* model = qobject_cast<const CItemModel*>(view()->model());
    const int count = model ? model->rowCount() : 0;
    if (m_groupsRead == count)
        return;
    forgetGroups();
    m_groupsRead = count;
    if (count == 0)
        return;
    m_grouped = isDateGrouped(idOf(model->index(0, 0)));
    if (!m_grouped)
        return;
    m_rowIds = model->shownIds();
    // The rows keep the listing's order; items removed since are skipped,
    // others are looked up, and the days of items the listing did not read
    // are read.
    const QVector<CKvID>& listed = model->listedIds();
    const QVector<int>& listedDays = model->listedDays();
    // Vectors are implicitly shared, so equal size and data pointer mean the same ids without
    // comparing them one by one.
    if (m_rowIds.size() == listed.size() && m_rowIds.constData() == listed.constData()) {
        // The rows are the listing itself, as a page's open leaves them.
        m_rowDays = listedDays;
        extendRuns();
        return;
    }
    // Walks rows and listing side by side and builds the hash when they first disagree. With a
    // listing A B C D and rows A C D, A matches at 0; C is not B, so the hash gives 2 and next
    // becomes 3; D then matches directly. A row missing from the listing keeps UnreadDay.
    QHash<CKvID, int> listedAt;
    int next = 0;
    m_rowDays = QVector<int>(count, UnreadDay);
    for (int row = 0; row < count; ++row) {
        const CKvID& id = m_rowIds.at(row);
        if (next < listed.size() && listed.at(next) == id) {
            m_rowDays[row] = listedDays.at(next++);
            continue;
        }
        if (listed.isEmpty())
            continue;
        if (listedAt.isEmpty()) {
            listedAt.reserve(listed.size());
            for (int i = 0; i < listed.size(); ++i)
                listedAt.insert(listed.at(i), i);
        }
        if (const auto found = listedAt.constFind(id); found != listedAt.constEnd()) {
            next = *found + 1;
            m_rowDays[row] = listedDays.at(*found);
        }
    }
    // The first unread rows, enough to reach past the view, are read before returning, so the
    // first layout has their headers; the rest follow in the background.
    readDaysOf(unreadRows(0, count - 1, rowsReadAtOnce()));
    extendRuns();
    startDayBatch();
}

// Counts the tile rows from the top down to one viewport below the visible part. Scrolled to 1000
// with a viewport 600 high and tiles of, say, 200, that is (1000 + 1200) / 200 + 1 = 12 tile rows.
// Headers, spacing and half-filled tile rows make fewer tiles fit, so the estimate errs on the
// high side.
int CIconViewDelegate::rowsReadAtOnce() const
{
    const QWidget* area = view()->viewport();
    const int tileRows = (view()->verticalScrollBar()->value() + 2 * area->height()) / TileHeight + 1;
    return std::max(DaysReadAtOnce, tileRows * tilesPerRow(area->width()));
}

QVector<int> CIconViewDelegate::unreadRows(int first, int last, int limit) const
{
    QVector<int> rows;
    for (int row = first; row <= last && row < m_rowDays.size() && rows.size() < limit; ++row) {
        if (m_rowDays.at(row) == UnreadDay)
            rows.append(row);
    }
    return rows;
}

QVector<CKvID> CIconViewDelegate::idsOfRows(const QVector<int>& rows) const
{
    QVector<CKvID> ids;
    ids.reserve(rows.size());
    for (int row : rows)
        ids.append(m_rowIds.at(row));
    return ids;
}

void CIconViewDelegate::readDaysOf(const QVector<int>& rows) const
{
    const QVector<int> days = readDays(idsOfRows(rows));
    for (int i = 0; i < rows.size(); ++i)
        m_rowDays[rows.at(i)] = days.at(i);
}

// Blocks until the days up to row are known, for callers that cannot wait for the batches. A row
// past the end is cut to the last one, so the largest int reads the rest. The layout is renewed
// after the runs, because new headers move the tiles below them.
void CIconViewDelegate::readDaysThrough(int row) const
{
    readGroups();
    if (row < m_daysKnown || m_daysKnown >= m_groupsRead)
        return;
    readDaysOf(unreadRows(m_daysKnown, std::min(row, m_groupsRead - 1), m_groupsRead));
    extendRuns();
    relayOut();
}

// Keeps at most one batch on its way, with up to DaysPerBatch unread rows; takeDays() starts the
// next, so the chain goes on until the days are complete. The callback carries its own copy of the
// rows because the set of unread ones may have changed by the time it runs.
void CIconViewDelegate::startDayBatch() const
{
    if (m_batchRunning || m_daysKnown >= m_groupsRead)
        return;
    const QVector<int> rows = unreadRows(m_daysKnown, m_groupsRead - 1, DaysPerBatch);
    auto* self = const_cast<CIconViewDelegate*>(this);
    m_batchRunning = DO_EXEC_ASYNC(&m_dayReads, std::make_unique<CReadDaysExec>(idsOfRows(rows)), &CReadDaysExec::run,
                                   [self, rows](CReadDaysExec& exec, quint64) { self->takeDays(rows, exec.days()); });
}

void CIconViewDelegate::takeDays(const QVector<int>& rows, const QVector<int>& days)
{
    m_batchRunning = false;
    // A result of the wrong length ends the chain. Once the days are complete extendRuns() has
    // emptied m_rowDays, so a late result must not index into it.
    if (days.size() != rows.size() || m_daysKnown >= m_groupsRead)
        return;
    // Rows read at once meanwhile keep their day.
    for (int i = 0; i < rows.size(); ++i) {
        if (int& day = m_rowDays[rows.at(i)]; day == UnreadDay)
            day = days.at(i);
    }
    extendRuns();
    relayOut();
    startDayBatch();
}

// Carries the runs on from m_daysKnown to the next unread row. The end mark and the headerless
// tail run are taken off first and put back afterwards. Days 5 5 7 5 and one unread give
// m_runStart 0 2 3 4 5 and groups 0 1 0 -1: day 5 is one group with two runs and a count of 3.
// When the last day turns out to be 5, the tail goes, the third run grows, and m_runStart becomes
// 0 2 3 5. m_runStart thus has one entry more than m_runGroup.
void CIconViewDelegate::extendRuns() const
{
    const int count = m_groupsRead;
    if (!m_runStart.isEmpty()) {
        m_runStart.removeLast();
        if (!m_runGroup.isEmpty() && m_runGroup.last() < 0) {
            m_runGroup.removeLast();
            m_runStart.removeLast();
        }
    }
    for (; m_daysKnown < count && m_rowDays.at(m_daysKnown) != UnreadDay; ++m_daysKnown) {
        const int day = m_rowDays.at(m_daysKnown);
        if (m_runGroup.isEmpty() || m_groupDay.at(m_runGroup.last()) != day) {
            auto group = m_groupOfDay.constFind(day);
            if (group == m_groupOfDay.constEnd()) {
                group = m_groupOfDay.insert(day, m_groupDay.size());
                m_groupDay.append(day);
                m_groupRuns.append(QVector<int>());
                m_groupCount.append(0);
            }
            m_groupRuns[*group].append(m_runStart.size());
            m_runGroup.append(*group);
            m_runStart.append(m_daysKnown);
        }
        ++m_groupCount[m_runGroup.last()];
    }
    if (m_daysKnown < count) {
        m_runGroup.append(-1);
        m_runStart.append(m_daysKnown);
    } else {
        // With no row left unread the runs hold what is needed, so the ids and days that served to
        // find them are released.
        m_rowIds = QVector<CKvID>();
        m_rowDays = QVector<int>();
    }
    m_runStart.append(count);
}

void CIconViewDelegate::relayOut() const
{
    // Before the first layOut() there is nothing to renew; that layout will take in the new runs
    // anyway.
    if (m_laidOutRows >= 0)
        view()->doItemsLayout();
}

bool CIconViewDelegate::readsDays() const
{
    return m_grouped && m_daysKnown < m_groupsRead;
}

bool CIconViewDelegate::hasHeader(int run) const
{
    // The tail run of unread rows has group -1 and gets no header until its days arrive.
    return m_runGroup.at(run) >= 0;
}

int CIconViewDelegate::runOfRow(int row) const
{
    readGroups();
    if (row < 0 || m_runGroup.isEmpty() || row >= m_runStart.last())
        return -1;
    // Finds the first start beyond row and steps back one: with starts 0 2 3 5, row 4 stops at the
    // 5, index 3, and lies in run 2.
    return static_cast<int>(std::upper_bound(m_runStart.cbegin(), m_runStart.cend(), row) - m_runStart.cbegin()) - 1;
}

int CIconViewDelegate::groupOfRow(int row) const
{
    const int run = runOfRow(row);
    return run < 0 ? -1 : m_runGroup.at(run);
}

QString CIconViewDelegate::dateTextOf(const QModelIndex& index) const
{
    readDaysThrough(index.row());
    const int group = groupOfRow(index.row());
    return group < 0 ? QString() : dateKeyText(m_groupDay.at(group));
}

bool CIconViewDelegate::hasViewObj() const
{
    return viewObjOf(qobject_cast<const CItemModel*>(view()->model()));
}

bool CIconViewDelegate::isGroupStart(const QModelIndex& index) const
{
    const QAbstractItemModel* model = view()->model();
    const int row = index.row();
    if (!model || row <= 0 || row >= model->rowCount())
        return true;
    if (!hasViewObj())
        return false;
    // An unread row sits in the tail run, whose start is not a change of day, so its day has to be
    // known first.
    readDaysThrough(row);
    const int run = runOfRow(row);
    return run >= 0 && m_runStart.at(run) == row;
}

QVector<CKvID> CIconViewDelegate::groupIds(const QModelIndex& index) const
{
    // A day can come back in a later run, so the group is complete only after the last day has
    // been read. This makes the call a blocking one while batches are pending.
    readDaysThrough(std::numeric_limits<int>::max());
    return idsOfGroup(groupOfRow(index.row()));
}

QVector<CKvID> CIconViewDelegate::idsOfGroup(int group) const
{
    QVector<CKvID> ids;
    const QAbstractItemModel* model = view()->model();
    if (!model || group < 0)
        return ids;
    // The ids come from the model because m_rowIds is empty once the days are complete. While days
    // are pending, the list covers the runs found so far.
    ids.reserve(m_groupCount.at(group));
    for (int run : m_groupRuns.at(group)) {
        for (int row = m_runStart.at(run); row < m_runStart.at(run + 1); ++row)
            ids.append(idOf(model->index(row, 0)));
    }
    return ids;
}

int CIconViewDelegate::groupCheckStateOf(const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CItemModel*>(view()->model());
    return model ? model->groupCheckState(groupIds(index)) : ItemUnchecked;
}

int CIconViewDelegate::groupSize(const QString& dateText) const
{
    readDaysThrough(std::numeric_limits<int>::max());
    const QStringList parts = dateText.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return 0;
    // The text 2024/3/7 becomes 2024 * 10000 + 3 * 100 + 7 = 20240307, the form in which the days
    // are kept as keys.
    const int key = parts[0].toInt() * 10000 + parts[1].toInt() * 100 + parts[2].toInt();
    const auto found = m_groupOfDay.constFind(key);
    return found == m_groupOfDay.constEnd() ? 0 : m_groupCount.at(*found);
}

int CIconViewDelegate::tilesPerRow(int rowWidth) const
{
    // As Qt's flow: a tile goes to a new row when it would pass the last
    // column of the row (right) and is not the row's first.
    const int spacing = view()->spacing();
    const int right = rowWidth - 1;
    int tiles = 1;
    // With tiles 100 wide, a spacing of 10 and a row of 340, right is 339: the second tile needs
    // 230 and fits, the third needs 340 and does not, so the result is 2. It never falls below 1,
    // so callers can divide by it.
    while (spacing + tiles * (TileWidth + spacing) + TileWidth + spacing <= right)
        ++tiles;
    return tiles;
}

int CIconViewDelegate::tileRowStep(bool header) const
{
    return (header ? kGroupStartHeight : TileHeight) + view()->spacing();
}

// Fills m_runTop with the top of each run and, as a last entry, the bottom of the contents,
// parallel to m_runStart. Each run starts a new tile row, and a header makes the first tile row of
// its run higher, not the others.
void CIconViewDelegate::layOut(int rowWidth)
{
    readGroups();
    m_laidOutRows = m_groupsRead;
    m_rowWidth = rowWidth;
    m_perRow = tilesPerRow(rowWidth);
    const int runs = m_runGroup.size();
    m_runTop.resize(runs + 1);
    int top = view()->spacing();
    for (int run = 0; run < runs; ++run) {
        m_runTop[run] = top;
        // Rounded up: 7 tiles at 3 per row need (7 + 2) / 3 = 3 tile rows, the last of them with
        // one tile.
        const int tileRows = (m_runStart.at(run + 1) - m_runStart.at(run) + m_perRow - 1) / m_perRow;
        top += tileRowStep(hasHeader(run)) + (tileRows - 1) * tileRowStep(false);
    }
    m_runTop[runs] = top;
}

// Places are usable just while they match the model: rows may have changed since layOut(), or
// extendRuns() may have added runs that have no top yet. The size test catches the second case,
// and placeOf() and the hit tests then answer with nothing.
bool CIconViewDelegate::isLaidOut() const
{
    const QAbstractItemModel* model = view()->model();
    return m_grouped && m_laidOutRows == m_groupsRead && model && m_laidOutRows == model->rowCount()
           && m_runTop.size() == m_runGroup.size() + 1;
}

int CIconViewDelegate::contentsHeight() const
{
    return isLaidOut() ? m_runTop.last() : 0;
}

int CIconViewDelegate::tileRowTop(int run, int tileRow) const
{
    return m_runTop.at(run) + (tileRow == 0 ? 0 : tileRowStep(hasHeader(run)) + (tileRow - 1) * tileRowStep(false));
}

// Gives the place in contents coordinates, before scrolling. Column and tile row count from the
// start of the run, so row 9 of a run starting at 4 with 3 per row is at column 2, tile row 1.
// Under a header the first tile alone gets the extra height; tileRect() moves its neighbours down.
QRect CIconViewDelegate::placeOf(int row) const
{
    if (!isLaidOut())
        return QRect();
    const int run = runOfRow(row);
    if (run < 0)
        return QRect();
    const int spacing = view()->spacing();
    const int first = m_runStart.at(run);
    const int column = (row - first) % m_perRow;
    QRect place(spacing + column * (TileWidth + spacing), tileRowTop(run, (row - first) / m_perRow), TileWidth,
                row == first && hasHeader(run) ? kGroupStartHeight : TileHeight);
    // The last tile of a run reaches to the end of the row, since the next run starts below it. In
    // a row 500 wide with a spacing of 10 and left at 230, that is 500 - 1 - 10 - 230 = 259. The
    // last tile of the grid keeps its width.
    if (row == m_runStart.at(run + 1) - 1 && row != m_runStart.last() - 1)
        place.setWidth(std::max(TileWidth, m_rowWidth - 1 - spacing - place.left()));
    return place;
}

// Turns a height into a run and a tile row within it, or run -1 outside the contents. The first
// step may include a header, so it is taken off before dividing; the spacing under a tile row
// counts as part of it.
QPair<int, int> CIconViewDelegate::tileRowAt(int y) const
{
    if (!isLaidOut() || y < m_runTop.first() || y >= m_runTop.last())
        return {-1, 0};
    const int run = static_cast<int>(std::upper_bound(m_runTop.cbegin(), m_runTop.cend(), y) - m_runTop.cbegin()) - 1;
    const int below = y - m_runTop.at(run);
    const int first = tileRowStep(hasHeader(run));
    return {run, below < first ? 0 : 1 + (below - first) / tileRowStep(false)};
}

// Gives a tile of the tile row at this height even for a point in a gap or past the end. In a run
// of rows 10 to 15 with 4 per row, tile row 1 starts at 14; column 3 would be 17 and is cut to 15.
int CIconViewDelegate::rowNear(const QPoint& point) const
{
    const auto [run, tileRow] = tileRowAt(point.y());
    if (run < 0)
        return -1;
    const int spacing = view()->spacing();
    const int first = m_runStart.at(run) + tileRow * m_perRow;
    const int last = std::min(first + m_perRow, m_runStart.at(run + 1)) - 1;
    const int column = point.x() < spacing ? 0 : (point.x() - spacing) / (TileWidth + spacing);
    return std::min(first + column, last);
}

// Unlike in rowNear(), the point has to lie inside the tile's place; the widened last tile of a
// run also takes points to its right.
int CIconViewDelegate::rowAt(const QPoint& point) const
{
    const int row = rowNear(point);
    return row >= 0 && placeOf(row).contains(point) ? row : -1;
}

// Gives whole tile rows, so callers still test each tile against their area. When nothing is in
// range the result is 0 and -1, for which a loop from first to last does not run.
QPair<int, int> CIconViewDelegate::rowsBetween(int top, int bottom) const
{
    if (!isLaidOut() || m_runGroup.isEmpty() || bottom < m_runTop.first() || top >= m_runTop.last())
        return {0, -1};
    auto [firstRun, firstTileRow] = tileRowAt(std::max(top, m_runTop.first()));
    auto [lastRun, lastTileRow] = tileRowAt(std::min(bottom, m_runTop.last() - 1));
    const int first = m_runStart.at(firstRun) + firstTileRow * m_perRow;
    const int last = std::min(m_runStart.at(lastRun) + (lastTileRow + 1) * m_perRow, m_runStart.at(lastRun + 1)) - 1;
    return {first, last};
}

bool CIconViewDelegate::startsRun(int row) const
{
    const int run = isLaidOut() ? runOfRow(row) : -1;
    return run >= 0 && hasHeader(run) && m_runStart.at(run) == row;
}

bool CIconViewDelegate::underHeader(int row) const
{
    const int run = isLaidOut() ? runOfRow(row) : -1;
    return run >= 0 && hasHeader(run) && row - m_runStart.at(run) < m_perRow;
}

QSize CIconViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const QRect place = placeOf(index.row());
    return place.isValid() ? place.size() : QSize(TileWidth, TileHeight);
}

void CIconViewDelegate::clearAll()
{
    forgetGroups();
    m_laidOutRows = -1;
    m_runTop.clear();
    m_rowVideo.clear();
}

void CIconViewDelegate::forgetGroups() const
{
    // Stopped first, so that a batch for the old rows does not hand its days to the new ones.
    m_dayReads.stopTasks();
    m_batchRunning = false;
    m_rowIds = QVector<CKvID>();
    m_rowDays = QVector<int>();
    m_daysKnown = 0;
    // This is -1 and not 0, because 0 is the count of an empty model and would pass for already
    // read.
    m_groupsRead = -1;
    m_grouped = false;
    m_runStart.clear();
    m_runGroup.clear();
    m_groupDay.clear();
    m_groupRuns.clear();
    m_groupCount.clear();
    m_groupOfDay.clear();
}

QRect CIconViewDelegate::tileRect(const QRect& itemRect, int row) const
{
    // Cut back to TileWidth because the last tile of a run has a wider place.
    QRect tile(itemRect.topLeft(), QSize(TileWidth, itemRect.height()));
    if (underHeader(row)) {
        tile.setTop(tile.top() + HeaderBand);
        tile.setHeight(TileHeight);
    }
    return tile.marginsRemoved(QMargins(LeftMargin, 0, 0, 0));
}

QRect CIconViewDelegate::thumbnailIn(const QRect& tile)
{
    const int side = CBaseItemModel::ThumbnailWidth;
    return QRect(tile.left() + (tile.width() - side) / 2, tile.top() + (tile.height() - side) / 2, side, side);
}

QRect CIconViewDelegate::thumbnailRect(const QModelIndex& index) const
{
    return thumbnailIn(tileRect(view()->visualRect(index), index.row()));
}

// Shares left and top with the box that paintGroupHeader() draws; if one is moved, the other has
// to follow or clicks miss the box. Tiles without a header give an empty rect, which contains no
// point.
QRect CIconViewDelegate::groupCheckRect(const QModelIndex& index) const
{
    if (!startsRun(index.row()))
        return QRect();
    const QRect tile = tileRect(view()->visualRect(index), index.row());
    return QRect(thumbnailIn(tile).left(), tile.top(), GroupCheckWidth, checkStatePixmap(0, false).height());
}

bool CIconViewDelegate::hitsGroupCheck(const QModelIndex& index, const QPoint& point) const
{
    return groupCheckRect(index).contains(point);
}

bool CIconViewDelegate::hitsThumbnail(const QModelIndex& index, const QPoint& point) const
{
    return index.isValid() && thumbnailRect(index).contains(point);
}

void CIconViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter || !index.model())
        return;
    const QVariant idValue = index.data(ItemIdRole);
    if (!idValue.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    paintTile(painter, option, index, idValue.value<CKvID>());
    painter->restore();
}

// Paints in layers from back to front: frame, picture, badge with duration, check mark, name,
// group header. A model whose active viewer is no CViewObj leaves the tile at its frame. The inner
// save() keeps the highlight pen from reaching the later steps.
void CIconViewDelegate::paintTile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                  const CKvID& id) const
{
    const QRect tile = tileRect(option.rect, index.row());
    const QRect thumbnail = thumbnailIn(tile);
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool highlighted = enabled && (option.state & (QStyle::State_MouseOver | QStyle::State_Selected));

    painter->setPen(Qt::NoPen);
    painter->setBrush(kTileBackground);
    painter->save();
    if (highlighted)
        painter->setPen(QPen(kHighlight, 1));
    // An album looks like a stack: the first rect reaches 5 pixels further up and left, and the
    // second covers it except for that strip.
    if (isAlbumItemId(id)) {
        painter->drawRect(thumbnail.adjusted(-5, -5, 0, 0));
        painter->drawRect(thumbnail);
    } else if (highlighted) {
        painter->drawRect(thumbnail.adjusted(0, 0, -1, -1));
    }
    painter->restore();

    const CItemModel* model = itemModelOf(index);
    CViewObj* viewer = viewObjOf(model);
    if (!viewer)
        return;

    // One pixel in from the edge, so the picture does not cover the highlight frame.
    drawFitted(painter, thumbnail.adjusted(1, 1, -1, -1), index.data(Qt::DecorationRole).value<QPixmap>());

    const bool video = isVideoRow(index);
    if (video || typeOfId(id) == DT_PodCast) {
        const QRect overlay = thumbnail.adjusted(8, 0, 0, -8);
        const char* badge = typeOfId(id) != DT_PodCast ? "../res/tableList/mov_icon.png"
                            : video                    ? "../res/tableList/podcast_iconvideo.png"
                                                       : "../res/tableList/podcast_icon_audio.png";
        const QPixmap image(resPath(QLatin1String(badge)));
        painter->drawPixmap(overlay.left(), overlay.top() + overlay.height() - image.height(), image);
        painter->save();
        painter->setPen(Qt::white);
        painter->drawText(overlay.adjusted(0, 0, -15, 0), Qt::AlignRight | Qt::AlignBottom,
                          index.data(DurationTextRole).toString());
        painter->restore();
    }

    if (model->checkState(id) != ItemUnchecked)
        painter->drawPixmap(tile.left() + tile.width() - m_checkMark.width() - 20, tile.top() + 33, m_checkMark);

    painter->setPen(Qt::black);
    QFont bold = option.font;
    bold.setBold(true);
    painter->setFont(bold);
    drawElidedText(painter, tile, Qt::AlignBottom | Qt::AlignHCenter, nameOf(index, id, viewer), Qt::ElideMiddle,
                   &m_names);

    if (option.widget)
        paintGroupHeader(painter, option, index, tile, thumbnail);
}

// Keeps the answer per row: 0 not asked yet, 1 no, 2 yes. Painting asks again at each repaint;
// clearAll() or a new row count starts the list afresh.
bool CIconViewDelegate::isVideoRow(const QModelIndex& index) const
{
    const int rows = index.model()->rowCount();
    if (m_rowVideo.size() != rows)
        m_rowVideo = QVector<qint8>(rows, 0);
    qint8& known = m_rowVideo[index.row()];
    if (known == 0)
        known = index.data(IsVideoRole).toBool() ? 2 : 1;
    return known == 2;
}

// An album still being named shows the text typed so far. Otherwise the name comes from the icon
// cell, or from the title column when that is a separate one; a row without an icon cell gives
// plain text.
QString CIconViewDelegate::nameOf(const QModelIndex& index, const CKvID& id, CViewObj* viewer) const
{
    if (lastSegment(id) == AlbumNewPlaceholder && typeOfId(id) == DT_Album)
        return m_editorText;
    const CItemModel* model = itemModelOf(index);
    const QVariant cell = viewer->cellData(id, model->makeIndex(index.row(), model->iconColumn()), false);
    if (!model->hasIconCell(index))
        return cell.toString();
    QString name = model->titleColumn() == model->iconColumn()
                       ? cell.value<iconNameNode>().name
                       : viewer->cellData(id, model->makeIndex(index.row(), model->titleColumn()), false)
                             .value<iconNameNode>()
                             .name;
    if (typeOfId(id) == DT_Album)
        builtinAlbumName(id, &name);
    return name;
}

void CIconViewDelegate::paintGroupHeader(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index, const QRect& tile, const QRect& thumbnail) const
{
    // Check state and count cover the runs known so far and can change as further days arrive; a
    // paint does not wait for the remaining days.
    const int group = groupOfRow(index.row());
    if (group < 0 || !startsRun(index.row()))
        return;
    const QString date = dateKeyText(m_groupDay.at(group));
    const QPixmap box = checkStatePixmap(itemModelOf(index)->groupCheckState(idsOfGroup(group)),
                                         !(option.state & QStyle::State_Enabled));
    const QRect check(thumbnail.left(), tile.top(), box.width(), box.height());
    painter->drawPixmap(check.topLeft(), box);

    const QFontMetrics metrics(painter->font());
    QRect dateRect = check;
    dateRect.setLeft(check.left() + box.width() + 5);
    dateRect.setWidth(TileWidth - LeftMargin - box.width());
    dateRect.setTop(dateRect.top() + (box.height() - metrics.height()) / 2);
    painter->drawText(dateRect, Qt::AlignLeft, date);

    const QString count = QString::number(m_groupCount.at(group));
    QRect badge = dateRect;
    badge.setLeft(dateRect.left() + metrics.horizontalAdvance(date) + 5);
    badge.setTop(badge.top() + 2);
    badge.setWidth(std::max(32, metrics.horizontalAdvance(count) + 5));
    badge.setHeight(16);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kBadge);
    painter->drawRoundedRect(badge, 8, 8);
    painter->setPen(Qt::white);
    badge.setTop(badge.top() - 2);
    painter->drawText(badge, Qt::AlignHCenter, count);
    painter->restore();
}

QWidget* CIconViewDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new CLineEdit(parent);
    auto* self = const_cast<CIconViewDelegate*>(this);
    self->m_editor = editor;
    connect(editor, &QObject::destroyed, self, &CIconViewDelegate::onDestroyed);
    connect(editor, &QLineEdit::textChanged, self, &CIconViewDelegate::onTextChanged);
    editor->setFixedSize(EditorWidth, EditorHeight);
    return editor;
}

void CIconViewDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && dynamic_cast<CLineEdit*>(editor)) {
        // Setting the text fires textChanged, so m_editorText holds this default name even when
        // the user types nothing.
        line->setText(QObject::tr("New Album"));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void CIconViewDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // Over the tile's thumbnail.
    editor->move(option.rect.topLeft()
                 + QPoint((TileWidth - CBaseItemModel::ThumbnailWidth) / 2,
                          (TileHeight - CBaseItemModel::ThumbnailHeight) / 2 + 5));
}

// Without an argument it closes the editor made last, and does nothing when there is none. An
// empty name reverts, a filled-in one is submitted.
void CIconViewDelegate::closeNameEditor(QWidget* editor)
{
    if (!editor)
        editor = m_editor;
    if (!editor)
        return;
    emit closeEditor(editor, m_editorText.isEmpty() ? QAbstractItemDelegate::RevertModelCache
                                                    : QAbstractItemDelegate::SubmitModelCache);
}

void CIconViewDelegate::onTextChanged(const QString& text)
{
    m_editorText = text;
}

void CIconViewDelegate::onDestroyed()
{
    m_editor = nullptr;
}

// ---- CIconView

CIconView::CIconView(QWidget* parent) : QListView(parent), CViewObj(false), m_delegate(new CIconViewDelegate(this))
{
    setViewMode(QListView::IconMode);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setObjectName(QStringLiteral("__CIconView"));
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setStyleSheet(QStringLiteral("QListView#__CIconView{border: 0px;background-color:rgb(255,255,255)}"));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Grids Qt lays out (every tile alike): the first rows show at once,
    // the rest are laid out in batches while events are handled.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(1000);
    // This sets the interval for the whole application. The click timer runs 10 ms longer, 210 ms,
    // so a second press has had its chance to arrive before a single click takes effect.
    QApplication::setDoubleClickInterval(200);
    m_clickTimer.setInterval(QApplication::doubleClickInterval() + 10);
    m_clickTimer.setSingleShot(true);
    connect(&m_clickTimer, &QTimer::timeout, this, &CIconView::onTimeout);
}

CIconView::~CIconView() = default;

void CIconView::clearView()
{
    if (auto* items = qobject_cast<CItemModel*>(model()))
        items->reset();
    m_delegate->clearAll();
    clearCaches();
}

// Leaves room for the scroll bar whether or not it is showing, so its appearing does not change
// the tiles per row. Styles that draw the bar over the contents need no room. The width is kept
// until event() resets it to -1.
int CIconView::layoutWidth() const
{
    if (m_layoutWidth < 0) {
        m_layoutWidth = maximumViewportSize().width();
        if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded
            && !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, verticalScrollBar()))
            m_layoutWidth -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    }
    return m_layoutWidth;
}

void CIconView::setModel(CItemModel* model)
{
    if (!model)
        return;
    model->setParent(this);
    attachToModel(model);
    QListView::setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &CIconView::onContentChanged);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CIconView::onContentChanged);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CIconView::onContentChanged);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CIconView::onContentChanged);
    // The model may arrive with rows already in it, for which no signal will come.
    onContentChanged();
}

QAbstractItemModel* CIconView::model() const
{
    return QListView::model();
}

bool CIconView::isVisible() const
{
    return QListView::isVisible();
}

bool CIconView::isIndexVisible(const QModelIndex& index) const
{
    // Compares with the area of the last paint, both in contents coordinates, so the answer is as
    // old as that paint.
    return !contentsRectOf(index).intersected(m_lastPaintedRect).isNull();
}

QRect CIconView::contentsRectOf(const QModelIndex& index) const
{
    if (!m_byDate)
        return rectForIndex(index);
    if (!index.isValid() || index.model() != model())
        return QRect();
    // As Qt's list, a pending layout is made before a place is given.
    const_cast<CIconView*>(this)->executeDelayedItemsLayout();
    return m_delegate->placeOf(index.row());
}

QRect CIconView::visualRect(const QModelIndex& index) const
{
    if (!m_byDate)
        return QListView::visualRect(index);
    // Contents coordinates become viewport coordinates by taking off the scroll offset; indexAt()
    // adds it again for the way back.
    return contentsRectOf(index).translated(-horizontalOffset(), -verticalOffset());
}

QModelIndex CIconView::indexAt(const QPoint& point) const
{
    if (!m_byDate)
        return QListView::indexAt(point);
    const_cast<CIconView*>(this)->executeDelayedItemsLayout();
    const int row = m_delegate->rowAt(point + QPoint(horizontalOffset(), verticalOffset()));
    return row < 0 ? QModelIndex() : model()->index(row, 0);
}

void CIconView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!m_byDate) {
        QListView::scrollTo(index, hint);
        return;
    }
    // As Qt's list view scrolls: only vertically, the tile with the
    // spacing around it.
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const QRect area = viewport()->rect();
    if (hint == EnsureVisible && area.contains(rect)) {
        viewport()->update(rect);
        return;
    }
    const int spacing = this->spacing();
    const QRect spaced = rect.adjusted(-spacing, -spacing, spacing, spacing);
    int value = verticalScrollBar()->value();
    // A tile below the view is brought up to the lower edge: with a viewport 600 high and the
    // spaced tile at 700 to 899, the step is min(700, 300) = 300 and its bottom lands at 599.
    // Taking the smaller value keeps the top in sight when a tile is higher than the viewport.
    if (hint == PositionAtTop || (hint == EnsureVisible && rect.top() < area.top()))
        value += spaced.top();
    else if (hint == PositionAtBottom || hint == EnsureVisible)
        value += std::min(spaced.top(), spaced.bottom() - area.height() + 1);
    else if (hint == PositionAtCenter)
        value += spaced.top() - (area.height() - spaced.height()) / 2;
    verticalScrollBar()->setValue(value);
}

QModelIndex CIconView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (!m_byDate)
        return QListView::moveCursor(cursorAction, modifiers);
    const QAbstractItemModel* items = model();
    const int rows = items ? items->rowCount() : 0;
    if (rows == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return items->index(0, 0);
    const QRect place = contentsRectOf(current);
    if (!place.isValid())
        return items->index(0, 0);
    // The tile nearest below the current one's left half, in another row of tiles.
    const int x = place.left() + CIconViewDelegate::TileWidth / 2;
    const auto rowAtHeight = [&](int y) {
        // The height is cut to the contents, so a page step past either end lands in the first or
        // last tile row.
        const int row = m_delegate->rowNear(QPoint(x, std::clamp(y, 0, m_delegate->contentsHeight() - 1)));
        return row < 0 ? current : items->index(row, 0);
    };
    const int page = std::max(viewport()->height() - place.height(), 1);
    switch (cursorAction) {
    case MoveLeft:
    case MovePrevious:
        return items->index(std::max(current.row() - 1, 0), 0);
    case MoveRight:
    case MoveNext:
        return items->index(std::min(current.row() + 1, rows - 1), 0);
    case MoveUp:
        return place.top() <= spacing() ? current : rowAtHeight(place.top() - spacing() - 1);
    case MoveDown:
        return rowAtHeight(place.bottom() + spacing() + 1);
    case MovePageUp:
        return rowAtHeight(place.top() - page);
    case MovePageDown:
        return rowAtHeight(place.top() + page);
    case MoveHome:
        return items->index(0, 0);
    case MoveEnd:
        return items->index(rows - 1, 0);
    }
    return current;
}

void CIconView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command)
{
    if (!m_byDate) {
        QListView::setSelection(rect, command);
        return;
    }
    if (!selectionModel())
        return;
    // A press selects the tile under it; a larger rectangle the tiles it meets.
    const QRect area = rect.normalized().translated(horizontalOffset(), verticalOffset());
    QItemSelection selection;
    const auto [first, last] = m_delegate->rowsBetween(area.top(), area.bottom());
    int rangeStart = -1;
    // Runs one past last so that a range still open at the end is closed. If tiles 3, 4, 6 and 7
    // are met, 5 closes the first range and 8 the second. With no tile met the empty selection is
    // still applied, which lets the command clear the old one.
    for (int row = first; row <= last + 1; ++row) {
        const bool meets = row <= last && m_delegate->placeOf(row).intersects(area)
                           && (model()->flags(model()->index(row, 0)) & Qt::ItemIsEnabled);
        if (meets && rangeStart < 0)
            rangeStart = row;
        if (!meets && rangeStart >= 0) {
            selection.select(model()->index(rangeStart, 0), model()->index(row - 1, 0));
            rangeStart = -1;
        }
    }
    selectionModel()->select(selection, command);
}

QRegion CIconView::visualRegionForSelection(const QItemSelection& selection) const
{
    if (!m_byDate)
        return QListView::visualRegionForSelection(selection);
    // Only the tiles in view count.
    const auto [shownFirst, shownLast] = m_delegate->rowsBetween(verticalOffset(),
                                                                 verticalOffset() + viewport()->height() - 1);
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.parent() != rootIndex())
            continue;
        for (int row = std::max(range.top(), shownFirst); row <= std::min(range.bottom(), shownLast); ++row)
            region += visualRect(model()->index(row, 0));
    }
    return region;
}

void CIconView::doItemsLayout()
{
    if (!m_byDate) {
        QListView::doItemsLayout();
        return;
    }
    // Has to come before the base call, which updates the geometries and there reads
    // contentsHeight().
    m_delegate->layOut(layoutWidth());
    // Scroll range and editors, then a repaint; Qt's list keeps no places.
    QAbstractItemView::doItemsLayout();
}

void CIconView::updateGeometries()
{
    if (!m_byDate) {
        // The step Qt's list sets from its tiles, not the one set here.
        verticalScrollBar()->setSingleStep(-1);
        QListView::updateGeometries();
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    horizontalScrollBar()->setRange(0, 0);
    if (geometry().isEmpty() || !model() || model()->rowCount() == 0) {
        bar->setRange(0, 0);
    } else {
        // As Qt's list: a step of the first tile, a page of the viewport.
        bar->setSingleStep(m_delegate->placeOf(0).height() + spacing());
        bar->setPageStep(viewport()->height());
        // Contents 2000 high in a viewport of 600 scroll from 0 to 1400; contents that fit do not
        // scroll.
        bar->setRange(0, std::max(m_delegate->contentsHeight() - viewport()->height(), 0));
    }
    QAbstractItemView::updateGeometries();
}

bool CIconView::viewportEvent(QEvent* event)
{
    // The hovered tile is tracked here because paintPlacedTiles() sets the mouse-over state from
    // m_hover.
    if (m_byDate) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            setHover(indexAt(static_cast<QHoverEvent*>(event)->pos()));
            break;
        case QEvent::MouseMove:
            setHover(indexAt(static_cast<QMouseEvent*>(event)->pos()));
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            setHover(QModelIndex());
            break;
        default:
            break;
        }
    }
    return QListView::viewportEvent(event);
}

void CIconView::verticalScrollbarValueChanged(int value)
{
    QListView::verticalScrollbarValueChanged(value);
    // The tile that scrolled under the mouse.
    const QPoint mouse = viewport()->mapFromGlobal(QCursor::pos());
    if (m_byDate && viewport()->rect().contains(mouse))
        setHover(indexAt(mouse));
}

void CIconView::setHover(const QModelIndex& index)
{
    if (m_hover == index)
        return;
    const QModelIndex before = m_hover;
    m_hover = index;
    update(before);
    update(index);
}

void CIconView::scrollToTop()
{
    QListView::scrollToTop();
}

void CIconView::onContentChanged()
{
    // Rows moved, came or went: dates and places are read again.
    m_delegate->clearAll();
    const QAbstractItemModel* items = model();
    // The layout, hit and paint overrides branch on m_byDate, so it is set anew whenever rows
    // change; an empty model goes to Qt's layout.
    m_byDate = items && items->rowCount() > 0
               && CIconViewDelegate::isDateGrouped(items->index(0, 0).data(ItemIdRole).value<CKvID>());
    m_hover = QModelIndex();
}

bool CIconView::event(QEvent* event)
{
    // Reset before the base handles the event, because resizeEvent() lays out with this width.
    if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange)
        m_layoutWidth = -1;
    return QListView::event(event);
}

void CIconView::resizeEvent(QResizeEvent* event)
{
    doItemsLayout();
    QListView::resizeEvent(event);
}

void CIconView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    if (event->button() == Qt::LeftButton && index.isValid() && qobject_cast<CItemModel*>(model())) {
        // The check is not changed yet, just noted for onTimeout(). A day that is partly checked
        // becomes checked, and a fully checked one is cleared.
        if (m_delegate->hitsGroupCheck(index, event->pos())) {
            m_pendingGroupState = m_delegate->groupCheckStateOf(index) == ItemChecked ? ItemUnchecked : ItemChecked;
            m_pendingIndex = index;
            m_clickTimer.start();
        } else if (m_delegate->hitsThumbnail(index, event->pos())) {
            m_pendingIndex = index;
            m_clickTimer.start();
        }
    }
    QListView::mousePressEvent(event);
}

void CIconView::onTimeout()
{
    if (!m_pendingIndex.isValid() || !m_pendingIndex.model())
        return;
    // -1 stands for a click on a single tile; another value is the new state for the whole day,
    // whose ids may need the remaining days read first.
    if (m_pendingGroupState != -1) {
        setCheckStates(m_delegate->groupIds(m_pendingIndex), m_pendingGroupState);
        m_pendingGroupState = -1;
    } else {
        toggleCheck(m_pendingIndex.data(ItemIdRole).value<CKvID>());
    }
    checksChanged();
}

void CIconView::checksChanged()
{
    emit sigNodeChecked();
    // The model can be shared with a table, so the active viewer may be another widget that shows
    // the same checks.
    if (auto* items = qobject_cast<CItemModel*>(model())) {
        if (auto* active = dynamic_cast<QWidget*>(items->activeViewer()))
            active->update();
    }
    viewport()->update();
}

void CIconView::mouseReleaseEvent(QMouseEvent*)
{
    // Qt's release handling (click signals, edit triggers) stays out; only
    // the press state it would end is ended.
    setState(NoState);
    // A view that takes no focus leaves it with the name editor, so a click here has to close the
    // editor itself.
    if (focusPolicy() == Qt::NoFocus)
        m_delegate->closeNameEditor();
}

void CIconView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Cancels the check that the first press of this double click had scheduled, ahead of the
    // early returns below.
    m_clickTimer.stop();
    m_pendingGroupState = -1;
    if (categoryOfId(rootId()) != CT_Picture)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !m_delegate->hitsThumbnail(index, event->pos()))
        return;
    // A root such as (device, DT_Album) lists the albums themselves, so the double click announces
    // an album instead of showing a picture.
    if (typeOfId(rootId()) == DT_Album && rootId().segmentCount() <= 2) {
        viewport()->update();
        emit sigViewAlubms(index.data(ItemIdRole).value<CKvID>());
        return;
    }
    if (index.data(IsVideoRole).toBool())
        return;
    ImageViewer viewer(rootId(), index, this);
    viewer.exec();
}

void CIconView::keyPressEvent(QKeyEvent* event)
{
    auto* items = qobject_cast<CItemModel*>(model());
    if (!items)
        return;
    const QModelIndex current = currentIndex();
    if (event->key() == Qt::Key_A && event->modifiers() == Qt::ControlModifier) {
        // Checks everything unless it is checked already: with 9 of 10 checked the argument is
        // true, with 10 of 10 it is false.
        setAllChecked(items->checkableCount() != items->checkedCount());
        checksChanged();
        event->ignore();
    } else if (event->key() == Qt::Key_Space && current.isValid()) {
        toggleCheck(current.data(ItemIdRole).value<CKvID>());
        checksChanged();
        event->ignore();
    } else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // Every row can be reached, excluded ones too.
        int row = 0;
        if (current.isValid())
            row = event->key() == Qt::Key_Left ? std::max(current.row() - 1, 0)
                                               : std::min(current.row() + 1, items->rowCount() - 1);
        if (!items->hasIndex(row, 0))
            return;
        const QModelIndex target = items->index(row, 0);
        scrollTo(target, QAbstractItemView::EnsureVisible);
        setCurrentIndex(target);
    }
}

void CIconView::paintEvent(QPaintEvent* event)
{
    QRect painted = event->rect().translated(horizontalOffset(), verticalOffset()).normalized();
    if (m_byDate) {
        m_lastPaintedRect = painted;
        paintPlacedTiles(painted);
        return;
    }
    if (isRightToLeft()) {
        const int extent = std::max(viewport()->width(), contentsSize().width());
        // Mirrored for right-to-left: in an extent of 800, an area at 100 that is 200 wide moves
        // to 800 - 100 - 200 = 500.
        painted.moveLeft(extent - painted.left() - painted.width());
    }
    m_lastPaintedRect = painted;
    QListView::paintEvent(event);
}

void CIconView::paintPlacedTiles(const QRect& area)
{
    // The states Qt's list gives each tile it paints.
    QStyleOptionViewItem option = viewOptions();
    const QStyle::State state = option.state;
    const bool enabled = state & QStyle::State_Enabled;
    const QModelIndex current = currentIndex();
    const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
    const int maxHeight = std::max(viewport()->height(), m_delegate->contentsHeight()) - 2 * spacing();
    const QItemSelectionModel* selections = selectionModel();
    QPainter painter(viewport());
    const auto [first, last] = m_delegate->rowsBetween(area.top(), area.bottom());
    for (int row = first; row <= last; ++row) {
        if (!m_delegate->placeOf(row).intersects(area))
            continue;
        const QModelIndex index = model()->index(row, 0);
        option.rect = visualRect(index);
        option.rect.setHeight(std::min(maxHeight, option.rect.height()));
        // One option serves the whole loop, so the state starts afresh for each tile and does not
        // inherit selection or focus from the tile before.
        option.state = state;
        if (selections && selections->isSelected(index))
            option.state |= QStyle::State_Selected;
        if (enabled) {
            const bool itemEnabled = model()->flags(index) & Qt::ItemIsEnabled;
            if (!itemEnabled)
                option.state &= ~QStyle::State_Enabled;
            option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
        }
        if (focus && current == index) {
            option.state |= QStyle::State_HasFocus;
            if (this->state() == EditingState)
                option.state |= QStyle::State_Editing;
        }
        if (index == m_hover)
            option.state |= QStyle::State_MouseOver;
        else
            option.state &= ~QStyle::State_MouseOver;
        m_delegate->paint(&painter, option, index);
    }
}

void CIconView::showEvent(QShowEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // Repeats the check signal, so listeners can catch up on checks made while the grid was
    // hidden.
    emit sigNodeChecked();
    QListView::showEvent(event);
}
