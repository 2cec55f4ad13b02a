/*
 * Reads item attributes and turns them into the values, texts and pictures that list and grid
 * cells show. cellData gets a value through readCell and keeps it in m_cellCache; displayText
 * formats that value and keeps the result in m_textCache. fillRows fills both caches for a run of
 * rows with one attribute read per row, and startThumbnail loads a grid picture in a task. A
 * picture load may outlast the view, so code that goes on after one tests a weak pointer to m_life
 * before it touches members. Check-state changes go to the item model, which is then repainted and
 * its counts reported.
 */
#include "content/views/ViewObj.h"

#include "content/jobs/GetImageBuffer.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/SignalCenter.h"
#include "core/text/DisplayText.h"
#include "core/text/NoteText.h"

#include "ShownTitle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace {

qint64 intAttr(const CKvID& id, const std::wstring& key)
{
    // Starts at 0, so an attribute that the read leaves unset counts as 0.
    int64_t value = 0;
    getIntAttr(id, key.c_str(), &value);
    return value;
}

using ModelClass = KindClass<ItemModelKind, CItemModel>;
// One entry fewer than Count, as None has no class; createModel returns before it would look None
// up. The assertion below ties the order of the entries to the enum.
constexpr std::array<ModelClass, static_cast<std::size_t>(ItemModelKind::Count) - 1> kModelClasses{{
    ModelClass::of<CAudioListModel>(ItemModelKind::Audio),
    ModelClass::of<CVedioListModel>(ItemModelKind::Video),
    ModelClass::of<CPhotoListModel>(ItemModelKind::Photo),
    ModelClass::of<CBookListModel>(ItemModelKind::Book),
    ModelClass::of<CAppListModel>(ItemModelKind::App),
    ModelClass::of<CPodCastListModel>(ItemModelKind::Podcast),
    ModelClass::of<CNotesListModel>(ItemModelKind::Notes),
    ModelClass::of<CVoiceMailListModel>(ItemModelKind::VoiceMail),
    ModelClass::of<CMessagesListModel>(ItemModelKind::Messages),
    ModelClass::of<CContactListModel>(ItemModelKind::Contacts),
    ModelClass::of<CCalendarListModel>(ItemModelKind::Calendar),
}};
static_assert(coversEveryKindInOrder(kModelClasses), "one model class per model kind");

// A category's rows share their model kind.
ItemModelKind modelKindOfCategory(int category)
{
    for (const CategoryTraits& row : categoryTraitsTable())
        if (row.category == category)
            return row.model;
    // A category without a row has no item model, and createModel then returns null.
    return ItemModelKind::None;
}

QSize iconSizeOf(const HeaderColumnInfo& column)
{
    return column.icon.isNull() ? QSize() : column.icon.size();
}

// Keys whose reads open or decode files stay out of a row's one read.
bool isFileKey(const std::wstring& key)
{
    return key == AttrKey::A_ICON || key == AttrKey::A_CONTENT;
}

// The attribute keys that the cells of columns read, each once, file keys left out.
std::vector<std::wstring> rowKeysOf(const QVector<HeaderColumnInfo>& columns)
{
    std::vector<std::wstring> keys;
    const auto add = [&keys](const std::wstring& key) {
        if (!isFileKey(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    };
    for (const HeaderColumnInfo& column : columns) {
        switch (column.kind) {
        case CK_SIZE:
        case CK_DATE:
        case CK_DURATION:
        case CK_DATETIME:
            // Only the first key, because readCell reads no other for these kinds.
            if (!column.keys.empty())
                add(column.keys.front());
            break;
        case CK_TEXT:
        case CK_NOTE_TEXT:
        case CK_RESOLUTION:
            std::for_each(column.keys.begin(), column.keys.end(), add);
            // The fallback keys are fetched along with the main ones, though readCell uses them
            // only when the main text is empty; this spares a second read for such rows.
            std::for_each(column.fallbackKeys.begin(), column.fallbackKeys.end(), add);
            break;
        case CK_ICON_NAME:
            // The names (all keys but the picture's), and the plain name.
            std::for_each(column.keys.begin(), std::prev(column.keys.end(), column.keys.empty() ? 0 : 1), add);
            // readCell shows the plain name when the cell has no icon, so A_NAME is needed
            // whatever the column's own keys are.
            add(AttrKey::A_NAME);
            break;
        // Child texts and thumbnails are not plain attributes of the row and are read on their
        // own.
        default:
            break;
        }
    }
    return keys;
}

} // namespace

// An item's attributes for its cells: from one read of a row's keys when
// that read succeeded, else each read as a single cell reads it.
class CViewObj::RowValues
{
public:
    explicit RowValues(CKvID id) : m_id(std::move(id)) { }

    const CKvID& id() const { return m_id; }
    // Reads keys in one call; after a failed read the cells read key by key.
    void readAll(std::vector<std::wstring> keys)
    {
        std::list<CKvVarValue> values;
        // Values are matched to keys by position, so a list of another length cannot be used. On
        // this early return m_keys stays empty, find returns null, and integer and joined read the
        // device per key.
        if (keys.empty() || gateway::attributes(m_id, {keys.begin(), keys.end()}, &values) != 0
            || values.size() != keys.size())
            return;
        m_keys = std::move(keys);
        m_values.assign(values.begin(), values.end());
    }
    qint64 integer(const std::wstring& key) const
    {
        if (const CKvVarValue* value = find(key))
            return intOfValue(*value);
        int64_t read = 0;
        getIntAttr(m_id, key.c_str(), &read);
        return read;
    }
    std::wstring joined(const std::list<std::wstring>& keys, const std::wstring& separator) const
    {
        std::wstring out;
        // One key that was not read in advance sends the whole join to getJoinedStrAttr, so both
        // sources are never mixed in one text. With no keys at all the test holds and the text is
        // empty.
        if (std::all_of(keys.begin(), keys.end(), [this](const std::wstring& key) { return find(key); })) {
            for (const std::wstring& key : keys)
                appendJoined(find(key)->wstr(), separator, &out);
        } else {
            getJoinedStrAttr(m_id, keys, &out, separator);
        }
        return out;
    }

private:
    const CKvVarValue* find(const std::wstring& key) const
    {
        const auto found = std::find(m_keys.begin(), m_keys.end(), key);
        // m_keys and m_values run in parallel: the key's position is the value's position.
        return found == m_keys.end() ? nullptr : &m_values[static_cast<std::size_t>(found - m_keys.begin())];
    }

    CKvID m_id;
    std::vector<std::wstring> m_keys;
    std::vector<CKvVarValue> m_values;
};

CViewObj::CViewObj(bool isList) : m_isList(isList)
{
    registerCellValueTypes();
}

CViewObj::~CViewObj()
{
    clearCaches();
    // A model destroyed earlier has left a null pointer here and is skipped. The others must be
    // told, since they were given this view in attachToModel.
    for (const QPointer<CItemModel>& model : m_models) {
        if (model)
            model->detachViewer(this);
    }
}

// Calls done with false for lists or without a model, at once with the cell's present picture when
// there is none to load, and otherwise later from the task's finish. Callers must therefore expect
// done to run before this method returns.
void CViewObj::startThumbnail(const QModelIndex& index, CThreadOwerObj* owner, ThumbnailDone done)
{
    QAbstractItemModel* shown = model();
    if (m_isList || !shown) {
        done(false, QPixmap());
        return;
    }
    const CKvID item = shown->data(index, ItemIdRole).value<CKvID>();
    CItemModel* items = itemModel();
    // The picture belongs to the row's icon column, whichever column was asked for; the cache key
    // below uses that column too.
    const QModelIndex cell = items ? items->makeIndex(index.row(), items->iconColumn()) : shown->index(index.row(), 0);
    const CellKey key{lastSegment(item), cell.column()};
    const CKvID id = m_root + CKvID(key.first);
    const std::optional<PictureRead> read = pictureReadOf(id, cell, columnInfo(cell.column()));
    if (!read) {
        // No picture to wait for: the cell as it is read now.
        const QVariant value = cellData(item, cell, true);
        done(true, value.userType() == qMetaTypeId<iconNameNode>() ? value.value<iconNameNode>().icon
                                                                   : value.value<QPixmap>());
        return;
    }
    // Shared by the task and finish, so it lives until both are done with it; its mutex guards the
    // picture.
    auto result = std::make_shared<CGetImgBufferThread::Result>();
    // The raw this may only be used after alive has been tested. The persistent index follows its
    // row through model changes and turns invalid when the row is removed.
    auto finish = [this, alive = std::weak_ptr<char>(m_life), where = QPersistentModelIndex(cell), key, result,
                   name = read->name, done](quint64) {
        if (alive.expired() || !where.isValid()) {
            done(false, QPixmap());
            return;
        }
        QPixmap picture;
        {
            std::lock_guard lock(result->mutex);
            picture = QPixmap::fromImage(std::move(result->picture));
        }
        // Without a loaded picture the cell gets its category's stock picture.
        if (picture.isNull()) {
            if (auto* listed = dynamic_cast<const CItemModel*>(where.model()))
                picture = listed->categoryPixmap(where);
        }
        cacheCell(key, name ? QVariant::fromValue(iconNameNode{*name, picture}) : QVariant::fromValue(picture));
        done(true, picture);
    };
    DO_EXEC_ASYNC(owner, std::make_unique<CGetImgBufferThread>(id, read->key, read->size, false, result),
                  &CGetImgBufferThread::run, std::move(finish));
}

// Says what a task must load for a cell: key, size and, for name cells, the name to store with the
// picture. An empty result means there is nothing to load, and startThumbnail answers at once.
std::optional<CViewObj::PictureRead> CViewObj::pictureReadOf(const CKvID& id, const QModelIndex& cell,
                                                             const HeaderColumnInfo& column) const
{
    switch (column.kind) {
    case CK_THUMBNAIL: {
        const bool albumTile = isAlbumItemId(cell.data(ItemIdRole).value<CKvID>());
        const QSize size = albumTile ? QSize(AlbumTileSize, AlbumTileSize) : CBaseItemModel::thumbnailSize();
        return PictureRead{column.keys.front(), size, std::nullopt};
    }
    case CK_ICON_NAME: {
        // Name keys come first and the picture key last, so fewer than two keys leave no name to
        // go with the picture.
        if (column.keys.size() < 2)
            return std::nullopt;
        const std::list<std::wstring> nameKeys(column.keys.begin(), std::prev(column.keys.end()));
        return PictureRead{column.keys.back(), QSize(GridIconSize, GridIconSize),
                           joinedText(id, nameKeys, column.separator)};
    }
    default:
        return std::nullopt;
    }
}

QVariant CViewObj::cellData(const CKvID& item, const QModelIndex& index, bool refresh)
{
    // Cells are known by the last segment of the item's id and the column; the full id is rebuilt
    // from m_root for the read.
    const CellKey key{lastSegment(item), index.column()};
    if (!refresh) {
        const auto cached = m_cellCache.find(key);
        if (cached != m_cellCache.end())
            return cached->second;
    }
    const HeaderColumnInfo column = columnInfo(index.column());
    if (column.keys.empty())
        return QVariant();
    const std::weak_ptr<char> alive = m_life;
    // These RowValues had no readAll, so each attribute is read singly.
    const QVariant value = readCell(RowValues(m_root + CKvID(key.first)), index, column, refresh, alive);
    // The view may have been destroyed during the read; the value is a local and can still be
    // returned, but the cache is gone.
    if (!alive.expired())
        cacheCell(key, value);
    return value;
}

void CViewObj::cacheCell(const CellKey& key, const QVariant& value)
{
    // A pixmap value counts as a picture even when it is null, a name cell only when it holds an
    // icon.
    const bool picture = value.userType() == QMetaType::QPixmap
                         || (value.userType() == qMetaTypeId<iconNameNode>()
                             && !value.value<iconNameNode>().icon.isNull());
    // Two bounds apply: one on all cells and a separate one on cells with pictures, which take far
    // more memory. Reaching either empties the whole cache instead of picking old entries to drop.
    if (m_cellCache.size() >= CellCacheLimit || (picture && m_pictureCells >= PictureCellLimit)) {
        m_cellCache.clear();
        m_pictureCells = 0;
        ++m_cacheStarts;
    }
    if (m_cellCache.emplace(key, value).second && picture)
        ++m_pictureCells;
}

// Clears a cache before a fill rather than in the middle of it, where the rows just filled would
// be lost. Each cache is judged by its own size, and m_cacheStarts goes up once for each one
// cleared.
void CViewObj::makeRoom(std::size_t count)
{
    if (m_cellCache.size() + count > CellCacheLimit) {
        m_cellCache.clear();
        m_pictureCells = 0;
        ++m_cacheStarts;
    }
    if (m_textCache.size() + count > CellCacheLimit) {
        m_textCache.clear();
        ++m_cacheStarts;
    }
}

void CViewObj::fillRows(int first, int last)
{
    CItemModel* items = itemModel();
    if (!items)
        return;
    const int columnCount = items->columnCount();
    if (columnCount <= 0)
        return;
    // One fill never passes the caches' bound.
    const int fitting = static_cast<int>(CellCacheLimit) / columnCount;
    first = std::max(first, 0);
    // Rows -2 to 50 of a 20-row model become 0 to 19, provided that many rows fit.
    last = std::min({last, items->rowCount() - 1, first + fitting - 1});
    if (first > last)
        return;
    // Column descriptions are the same for each row, so they are fetched once before the loop.
    QVector<HeaderColumnInfo> columns;
    for (int c = 0; c < columnCount; ++c)
        columns.append(columnInfo(c));
    const std::vector<std::wstring> keys = rowKeysOf(columns);
    makeRoom(static_cast<std::size_t>(last - first + 1) * static_cast<std::size_t>(columnCount));

    const std::weak_ptr<char> alive = m_life;
    for (int row = first; row <= last; ++row) {
        const int item = lastSegment(items->index(row, 0).data(ItemIdRole).value<CKvID>());
        RowValues values(m_root + CKvID(item));
        // The row's read is put off until a cell really needs it, so a row that is already cached
        // costs no device call.
        bool read = false;
        for (int c = 0; c < columnCount; ++c) {
            const HeaderColumnInfo& column = columns.at(c);
            const QModelIndex index = items->index(row, c);
            // As the list paints a cell: pictures come from the thumbnail
            // cache, icon cells as values, the others as texts.
            if (column.kind == CK_THUMBNAIL || column.keys.empty() || items->isThumbnailColumn(c))
                continue;
            const bool asText = !items->hasIconCell(index);
            const CellKey key{item, c};
            // Text cells are done once their text is cached, icon cells once their value is.
            if (asText ? m_textCache.count(key) != 0 : m_cellCache.count(key) != 0)
                continue;
            // The value may be cached while its text is not; then only the formatting is left to
            // do.
            auto cell = m_cellCache.find(key);
            if (cell == m_cellCache.end()) {
                if (!read) {
                    values.readAll(keys);
                    read = true;
                }
                const QVariant value = readCell(values, index, column, false, alive);
                // Once the view is gone neither the caches nor m_root may be used, so the whole
                // fill stops.
                if (alive.expired())
                    return;
                cacheCell(key, value);
                cell = m_cellCache.find(key);
            }
            if (asText)
                m_textCache.emplace(key, formatText(cell->second, column));
        }
    }
}

void CViewObj::toggleCheck(const CKvID& item)
{
    CItemModel* items = itemModel();
    if (!items)
        return;
    // Any state other than checked, such as a partial one, becomes checked.
    items->setCheckState(item, items->checkState(item) == ItemChecked ? ItemUnchecked : ItemChecked, true);
    repaintActiveViewer(items);
    // Song lists of playlists keep their counts to themselves.
    if (typeOfId(m_root) == DT_Music)
        return;
    if (m_reportCounts)
        reportCounts(items);
}

void CViewObj::setAllChecked(bool check)
{
    CItemModel* items = itemModel();
    if (!items)
        return;
    items->setCheckStates(items->itemIds(), check ? ItemChecked : ItemUnchecked);
    repaintActiveViewer(items);
    if (m_reportCounts)
        reportCounts(items);
}

void CViewObj::setCheckStates(const QVector<CKvID>& items, int state)
{
    CItemModel* model = itemModel();
    if (!model)
        return;
    model->setCheckStates(items, state);
    repaintActiveViewer(model);
    if (m_reportCounts)
        reportCounts(model);
}

// Makes the model that suits the category of root, or returns null when the category has none. The
// new model is not attached here; attachToModel does that.
CItemModel* CViewObj::createModel(const CKvID& root)
{
    const ItemModelKind kind = modelKindOfCategory(categoryOfId(root));
    if (kind == ItemModelKind::None)
        return nullptr;
    CItemModel* model = entryOfKind(kModelClasses, kind).make();
    // The signal is named by a string that the compiler does not check, so renaming it in the
    // model needs the same change here.
    CSignalCenter::instance()->addEmitter(model, SIGNAL(checkedNodesChanged(int)));
    return model;
}

QString CViewObj::displayText(const CKvID& item, const QModelIndex& index)
{
    const CellKey key{lastSegment(item), index.column()};
    const auto cached = m_textCache.find(key);
    if (cached != m_textCache.end())
        return cached->second;
    const std::weak_ptr<char> alive = m_life;
    // The last segment alone is enough, because cellData puts m_root in front of it again.
    const QVariant value = cellData(CKvID(key.first), index, false);
    if (alive.expired())
        return QString();

    // fillRows formats through the same method, so a cell reads the same whether it was filled in
    // advance or on demand.
    const QString text = formatText(value, columnInfo(index.column()));
    if (m_textCache.size() >= CellCacheLimit) {
        m_textCache.clear();
        ++m_cacheStarts;
    }
    m_textCache.emplace(key, text);
    return text;
}

// Expects the value type that readCell returns for the column's kind: a 64-bit integer for sizes,
// dates and durations, a string for texts, and the node types for resolutions and names. Kinds
// without a text, such as thumbnails, give an empty one.
QString CViewObj::formatText(const QVariant& value, const HeaderColumnInfo& column) const
{
    const int device = m_root.toInt();
    QString text;
    switch (column.kind) {
    case CK_SIZE:
        text = sizeText(static_cast<quint64>(value.toLongLong()));
        break;
    case CK_DATE:
        text = dateText(device, value.toLongLong());
        break;
    case CK_DATETIME:
        text = dateTimeText(device, value.toLongLong());
        break;
    case CK_DURATION:
        text = durationText(static_cast<quint32>(value.toLongLong()));
        break;
    case CK_TEXT:
    case CK_CHILD_TEXT:
        text = value.toString();
        break;
    case CK_NOTE_TEXT:
        // Besides dropping the markup, this turns line breaks into single spaces so that a note
        // fits on one row.
        text = noteHtmlToText(value.toString()).simplified();
        break;
    case CK_RESOLUTION: {
        const resolutionNode size = value.value<resolutionNode>();
        // With a separator of "x", 4032 and 3024 become "4032x3024".
        text = QString::number(size.width) + QString::fromStdWString(column.separator) + QString::number(size.height);
        break;
    }
    case CK_ICON_NAME:
        text = value.value<iconNameNode>().name;
        break;
    default:
        break;
    }
    return text;
}

// Shows an attribute of one child instead of the item's own: the children are listed by the
// column's first key, the first or last is chosen, and childKey is read from it. An item without
// children shows nothing.
QString CViewObj::cellText(const CKvID& id, const HeaderColumnInfo& column) const
{
    if (column.keys.empty() || column.childKey.empty())
        return QString();
    std::list<CKvID> children;
    gateway::children(id, &children, column.keys.front().c_str());
    if (children.empty())
        return QString();
    // Listed child ids are relative, so the parent's id goes in front.
    const CKvID child = id + (column.useLastChild ? children.back() : children.front());
    const int device = id.toInt();
    switch (column.childValueKind) {
    case ChildText: {
        std::wstring text;
        getStrAttr(child, column.childKey.c_str(), &text);
        return QString::fromStdWString(text);
    }
    case ChildNumber:
        return QString::number(static_cast<quint64>(intAttr(child, column.childKey)));
    case ChildDate:
        return dateText(device, intAttr(child, column.childKey));
    // Any other child value kind is shown as date and time.
    default:
        return dateTimeText(device, intAttr(child, column.childKey));
    }
}

HeaderColumnInfo CViewObj::columnInfo(int column) const
{
    CHeaderListModel* header = headerModel();
    if (!header)
        return HeaderColumnInfo();
    HeaderColumnInfo info = header->columnInfo(column);
    // A column that was left unset becomes a name cell with an icon. The order matters:
    // pictureReadOf and iconNameOf take the last key as the picture and those before it as the
    // name.
    if (info.kind == CK_UNSET) {
        info.kind = CK_ICON_NAME;
        info.keys.push_back(AttrKey::A_NAME);
        info.keys.push_back(AttrKey::A_ICON);
    }
    return info;
}

void CViewObj::checkedIds(std::list<CKvID>* out, qint64* totalSize) const
{
    // Without an item model both outputs keep what the caller put there.
    if (CItemModel* items = itemModel())
        items->checkedItems(out, totalSize);
}

int CViewObj::itemCount() const
{
    CItemModel* items = itemModel();
    return items ? items->checkableCount() : 0;
}

void CViewObj::clearCaches()
{
    m_cellCache.clear();
    // The picture count describes the cells in m_cellCache and must be reset with them, or later
    // pictures would reach their limit too early.
    m_pictureCells = 0;
    m_textCache.clear();
    ++m_cacheStarts;
}

QString CViewObj::joinedText(const CKvID& id, const std::list<std::wstring>& keys, const std::wstring& separator)
{
    std::wstring joined;
    getJoinedStrAttr(id, keys, &joined, separator);
    return shownText(joined);
}

QString CViewObj::shownText(const std::wstring& joined)
{
    const QString text = QString::fromStdWString(widetext::shownTitle(joined)).simplified();
    // Laying the text out costs more than reading it: only a text that may be
    // too wide is measured.
    if (text.size() * QFontMetrics(QGuiApplication::font()).maxWidth() <= NameElideWidth)
        return text;
    // Cutting in the middle keeps both ends of a name, and so a file's extension.
    return elidedText(text, Qt::ElideMiddle, NameElideWidth, QGuiApplication::font());
}

// Uses no member, so it can finish even if the view is destroyed while the buffer loads.
QPixmap CViewObj::loadPixmap(const CKvID& id, const std::wstring& key, const QSize& size, bool throughBuffer,
                             bool ignoreAspect)
{
    if (throughBuffer) {
        CGetImageBuffer buffer(id, key, size, ignoreAspect);
        buffer.loadPixmap();
        return buffer.pixmap();
    }
    // The CKvID serves here as a container for the raw picture bytes, not as an id.
    CKvID bytes;
    getBytesAttr(id, key.c_str(), &bytes);
    return QPixmap::fromImage(decodePicture(bytes, size, ignoreAspect));
}

void CViewObj::attachToModel(CItemModel* model)
{
    if (!model)
        return;
    model->attachViewer(this);
    // Remembered so that the destructor can detach this view from each model it was attached to.
    m_models.append(model);
}

CItemModel* CViewObj::itemModel() const
{
    // Null both without a model and for a model of another class, so callers have to test the
    // result.
    return dynamic_cast<CItemModel*>(model());
}

CHeaderListModel* CViewObj::headerModel() const
{
    return dynamic_cast<CHeaderListModel*>(model());
}

// Reads one cell by its column's kind, without touching the caches. Single-value kinds take the
// first key unchecked, so callers must sort out columns without keys first, as cellData and
// fillRows do.
QVariant CViewObj::readCell(const RowValues& values, const QModelIndex& index, const HeaderColumnInfo& column,
                            bool refresh, const std::weak_ptr<char>& alive)
{
    const CKvID& id = values.id();
    switch (column.kind) {
    case CK_SIZE:
    case CK_DATE:
    case CK_DURATION:
    case CK_DATETIME:
        return static_cast<qlonglong>(values.integer(column.keys.front()));
    case CK_TEXT:
    case CK_NOTE_TEXT: {
        QString text = shownText(values.joined(column.keys, column.separator));
        // Judged after the white space is trimmed, so a title of blanks also gives way to the
        // fallback keys.
        if (text.isEmpty() && !column.fallbackKeys.empty())
            text = shownText(values.joined(column.fallbackKeys, column.separator));
        return text;
    }
    case CK_CHILD_TEXT:
        return cellText(id, column);
    case CK_RESOLUTION:
        return QVariant::fromValue(resolutionOf(values, column));
    case CK_THUMBNAIL: {
        // The size has to agree with pictureReadOf, because both ways of loading fill the same
        // cache cells.
        const bool albumTile = isAlbumItemId(index.data(ItemIdRole).value<CKvID>());
        const QSize size = albumTile ? QSize(AlbumTileSize, AlbumTileSize) : CBaseItemModel::thumbnailSize();
        // The load below may wait long enough for the model to be destroyed, and the index would
        // then point to nothing.
        const QPointer<const QAbstractItemModel> indexModel(index.model());
        QPixmap picture = loadPixmap(id, column.keys.front(), size, !m_isList, false);
        if (picture.isNull() && !alive.expired() && indexModel) {
            if (CItemModel* items = itemModel())
                picture = items->categoryPixmap(index);
        }
        return picture;
    }
    case CK_ICON_NAME: {
        bool withIcon = false;
        if (CItemModel* items = itemModel())
            withIcon = items->nameCellHasIcon(index);
        // A grid cell read for painting gets its name only, which keeps painting from waiting for
        // a picture. A list asks the model instead.
        if (!m_isList)
            withIcon = refresh;
        if (withIcon)
            return QVariant::fromValue(iconNameOf(values, index, column, alive));
        return QVariant::fromValue(
            iconNameNode{shownText(values.joined({AttrKey::A_NAME}, column.separator)), QPixmap()});
    }
    default:
        return QVariant();
    }
}

iconNameNode CViewObj::iconNameOf(const RowValues& values, const QModelIndex& index, const HeaderColumnInfo& column,
                                  const std::weak_ptr<char>& alive) const
{
    if (column.keys.size() < 2)
        return iconNameNode();
    const CKvID& id = values.id();
    const std::wstring iconKey = column.keys.back();
    const std::list<std::wstring> nameKeys(column.keys.begin(), std::prev(column.keys.end()));
    iconNameNode node;
    // The name is read before the picture, while the view is certain to exist.
    node.name = shownText(values.joined(nameKeys, column.separator));
    // Read before the load: in the grid the view may go while it waits.
    const bool isList = m_isList;
    const QSize size = isList ? iconSizeOf(column) : QSize(GridIconSize, GridIconSize);
    const QPointer<const QAbstractItemModel> indexModel(index.model());
    // Lists decode directly and stretch the picture to the column icon's size; the grid goes
    // through the buffer and keeps the aspect ratio.
    node.icon = loadPixmap(id, iconKey, size, !isList, isList);
    if (isList) {
        // The column's own icon stands in for a missing picture in lists.
        if (node.icon.isNull())
            node.icon = column.icon;
    } else if (node.icon.isNull() && !alive.expired() && indexModel) {
        if (auto* items = dynamic_cast<const CItemModel*>(indexModel.data()))
            node.icon = items->categoryPixmap(index);
    }
    return node;
}

resolutionNode CViewObj::resolutionOf(const RowValues& values, const HeaderColumnInfo& column)
{
    // Needs exactly two keys, width first and height second; anything else gives a default node.
    if (column.keys.size() != 2)
        return resolutionNode();
    return {static_cast<int>(values.integer(column.keys.front())),
            static_cast<int>(values.integer(column.keys.back()))};
}

void CViewObj::repaintActiveViewer(CItemModel* model) const
{
    // The active viewer need not be this view, nor a widget at all; the cast gives null for one
    // that is not.
    if (auto* view = dynamic_cast<QWidget*>(model->activeViewer()))
        view->update();
}

void CViewObj::reportCounts(CItemModel* model) const
{
    const int device = m_root.toInt();
    const int type = typeOfId(m_root);
    // Until the listing of this device and type has been counted, the total is passed as -1, since
    // the model's own number may not be the full one. The checked count is passed in either case.
    const bool known = isListingCounted(CKvID(device) + CKvID(type));
    CUIController::instance()->refreshCategoryCount(device, type, model->checkedCount(),
                                                    known ? model->checkableCount() : -1);
}
