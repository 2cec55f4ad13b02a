#include "content/views/ViewObj.h"

#include "content/jobs/GetImageBuffer.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "core/controller/UIController.h"
#include "core/tasks/AsyncExec.h"
#include "core/tasks/SignalCenter.h"
#include "core/text/DisplayText.h"
#include "core/text/NoteText.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QWidget>

namespace {

qint64 intAttr(const CKvID& id, const std::wstring& key)
{
    int64_t value = 0;
    getIntAttr(id, key.c_str(), &value);
    return value;
}

template <typename Model>
CItemModel* makeModel()
{
    return new Model;
}

using ModelClass = KindClass<ItemModelKind, CItemModel* (*)()>;
constexpr std::array<ModelClass, static_cast<std::size_t>(ItemModelKind::Count)> kModelClasses{{
    {ItemModelKind::None, nullptr},
    {ItemModelKind::Audio, &makeModel<CAudioListModel>},
    {ItemModelKind::Video, &makeModel<CVedioListModel>},
    {ItemModelKind::Photo, &makeModel<CPhotoListModel>},
    {ItemModelKind::Book, &makeModel<CBookListModel>},
    {ItemModelKind::App, &makeModel<CAppListModel>},
    {ItemModelKind::Podcast, &makeModel<CPodCastListModel>},
    {ItemModelKind::Notes, &makeModel<CNotesListModel>},
    {ItemModelKind::VoiceMail, &makeModel<CVoiceMailListModel>},
    {ItemModelKind::Messages, &makeModel<CMessagesListModel>},
    {ItemModelKind::Contacts, &makeModel<CContactListModel>},
    {ItemModelKind::Calendar, &makeModel<CCalendarListModel>},
}};
static_assert(coversEveryKindInOrder(kModelClasses), "one model class per model kind");

// A category's rows share their model kind.
ItemModelKind modelKindOfCategory(int category)
{
    for (const CategoryTraits& row : categoryTraitsTable())
        if (row.category == category)
            return row.model;
    return ItemModelKind::None;
}

QSize iconSizeOf(const HeaderColumnInfo& column)
{
    return column.icon.isNull() ? QSize() : column.icon.size();
}

} // namespace

CViewObj::CViewObj(bool isList) : m_isList(isList)
{
    registerCellValueTypes();
}

CViewObj::~CViewObj()
{
    clearCaches();
    for (const QPointer<CItemModel>& model : m_models) {
        if (model)
            model->detachViewer(this);
    }
}

void CViewObj::startThumbnail(const QModelIndex& index, CThreadOwerObj* owner, ThumbnailDone done)
{
    QAbstractItemModel* shown = model();
    if (m_isList || !shown) {
        done(false, QPixmap());
        return;
    }
    const CKvID item = shown->data(index, ItemIdRole).value<CKvID>();
    CItemModel* items = itemModel();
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
    auto result = std::make_shared<CGetImgBufferThread::Result>();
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
    const QVariant value = readCell(m_root + CKvID(key.first), index, column, refresh, alive);
    if (!alive.expired())
        cacheCell(key, value);
    return value;
}

void CViewObj::cacheCell(const CellKey& key, const QVariant& value)
{
    const bool picture = value.userType() == QMetaType::QPixmap ||
                         (value.userType() == qMetaTypeId<iconNameNode>() && !value.value<iconNameNode>().icon.isNull());
    if (m_cellCache.size() >= CellCacheLimit || (picture && m_pictureCells >= PictureCellLimit)) {
        m_cellCache.clear();
        m_pictureCells = 0;
    }
    if (m_cellCache.emplace(key, value).second && picture)
        ++m_pictureCells;
}

void CViewObj::toggleCheck(const CKvID& item)
{
    CItemModel* items = itemModel();
    if (!items)
        return;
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

CItemModel* CViewObj::createModel(const CKvID& root)
{
    const ItemModelKind kind = modelKindOfCategory(categoryOfId(root));
    if (kind == ItemModelKind::None)
        return nullptr;
    CItemModel* model = kModelClasses[static_cast<std::size_t>(kind)].make();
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
    const QVariant value = cellData(CKvID(key.first), index, false);
    if (alive.expired())
        return QString();

    const HeaderColumnInfo column = columnInfo(index.column());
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
        text = noteHtmlToText(value.toString()).simplified();
        break;
    case CK_RESOLUTION: {
        const resolutionNode size = value.value<resolutionNode>();
        text = QString::number(size.width) + QString::fromStdWString(column.separator) + QString::number(size.height);
        break;
    }
    case CK_ICON_NAME:
        text = value.value<iconNameNode>().name;
        break;
    default:
        break;
    }
    if (m_textCache.size() >= CellCacheLimit)
        m_textCache.clear();
    m_textCache.emplace(key, text);
    return text;
}

QString CViewObj::cellText(const CKvID& id, const HeaderColumnInfo& column) const
{
    if (column.keys.empty() || column.childKey.empty())
        return QString();
    std::list<CKvID> children;
    gateway::children(id, &children, column.keys.front().c_str());
    if (children.empty())
        return QString();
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
    if (info.kind == CK_UNSET) {
        info.kind = CK_ICON_NAME;
        info.keys.push_back(AttrKey::A_NAME);
        info.keys.push_back(AttrKey::A_ICON);
    }
    return info;
}

void CViewObj::checkedIds(std::list<CKvID>* out, qint64* totalSize) const
{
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
    m_pictureCells = 0;
    m_textCache.clear();
}

QString CViewObj::joinedText(const CKvID& id, const std::list<std::wstring>& keys, const std::wstring& separator)
{
    std::wstring joined;
    getJoinedStrAttr(id, keys, &joined, separator);
    const QString text = QString::fromStdWString(joined).simplified();
    // Laying the text out costs more than reading it: only a text that may be
    // too wide is measured.
    if (text.size() * QFontMetrics(QGuiApplication::font()).maxWidth() <= NameElideWidth)
        return text;
    return elidedText(text, Qt::ElideMiddle, NameElideWidth, QGuiApplication::font());
}

QPixmap CViewObj::loadPixmap(const CKvID& id, const std::wstring& key, const QSize& size, bool throughBuffer,
                             bool ignoreAspect)
{
    if (throughBuffer) {
        CGetImageBuffer buffer(id, key, size, ignoreAspect);
        buffer.loadPixmap();
        return buffer.pixmap();
    }
    CKvID bytes;
    getBytesAttr(id, key.c_str(), &bytes);
    return QPixmap::fromImage(decodePicture(bytes, size, ignoreAspect));
}

void CViewObj::attachToModel(CItemModel* model)
{
    if (!model)
        return;
    model->attachViewer(this);
    m_models.append(model);
}

CItemModel* CViewObj::itemModel() const
{
    return dynamic_cast<CItemModel*>(model());
}

CHeaderListModel* CViewObj::headerModel() const
{
    return dynamic_cast<CHeaderListModel*>(model());
}

QVariant CViewObj::readCell(const CKvID& id, const QModelIndex& index, const HeaderColumnInfo& column, bool refresh,
                            const std::weak_ptr<char>& alive)
{
    switch (column.kind) {
    case CK_SIZE:
    case CK_DATE:
    case CK_DURATION:
    case CK_DATETIME:
        return static_cast<qlonglong>(intAttr(id, column.keys.front()));
    case CK_TEXT:
    case CK_NOTE_TEXT: {
        QString text = joinedText(id, column.keys, column.separator);
        if (text.isEmpty() && !column.fallbackKeys.empty())
            text = joinedText(id, column.fallbackKeys, column.separator);
        return text;
    }
    case CK_CHILD_TEXT:
        return cellText(id, column);
    case CK_RESOLUTION:
        return QVariant::fromValue(resolutionOf(id, column));
    case CK_THUMBNAIL: {
        const bool albumTile = isAlbumItemId(index.data(ItemIdRole).value<CKvID>());
        const QSize size = albumTile ? QSize(AlbumTileSize, AlbumTileSize) : CBaseItemModel::thumbnailSize();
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
        if (!m_isList)
            withIcon = refresh;
        if (withIcon)
            return QVariant::fromValue(iconNameOf(id, index, column, alive));
        return QVariant::fromValue(iconNameNode{joinedText(id, {AttrKey::A_NAME}, column.separator), QPixmap()});
    }
    default:
        return QVariant();
    }
}

iconNameNode CViewObj::iconNameOf(const CKvID& id, const QModelIndex& index, const HeaderColumnInfo& column,
                                  const std::weak_ptr<char>& alive) const
{
    if (column.keys.size() < 2)
        return iconNameNode();
    const std::wstring iconKey = column.keys.back();
    const std::list<std::wstring> nameKeys(column.keys.begin(), std::prev(column.keys.end()));
    iconNameNode node;
    node.name = joinedText(id, nameKeys, column.separator);
    // Read before the load: in the grid the view may go while it waits.
    const bool isList = m_isList;
    const QSize size = isList ? iconSizeOf(column) : QSize(GridIconSize, GridIconSize);
    const QPointer<const QAbstractItemModel> indexModel(index.model());
    node.icon = loadPixmap(id, iconKey, size, !isList, isList);
    if (isList) {
        if (node.icon.isNull())
            node.icon = column.icon;
    } else if (node.icon.isNull() && !alive.expired() && indexModel) {
        if (auto* items = dynamic_cast<const CItemModel*>(indexModel.data()))
            node.icon = items->categoryPixmap(index);
    }
    return node;
}

resolutionNode CViewObj::resolutionOf(const CKvID& id, const HeaderColumnInfo& column)
{
    if (column.keys.size() != 2)
        return resolutionNode();
    return {static_cast<int>(intAttr(id, column.keys.front())), static_cast<int>(intAttr(id, column.keys.back()))};
}

void CViewObj::repaintActiveViewer(CItemModel* model) const
{
    if (auto* view = dynamic_cast<QWidget*>(model->activeViewer()))
        view->update();
}

void CViewObj::reportCounts(CItemModel* model) const
{
    CUIController::instance()->refreshCategoryCount(m_root.toInt(), typeOfId(m_root), model->checkedCount(),
                                                    model->checkableCount());
}
