#include "content/views/IconView.h"

#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/ImageViewer.h"
#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ResourceFiles.h"
#include "core/text/DisplayText.h"
#include "widgets/Edits.h"
#include "widgets/TextPainting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kGroupStartHeight = CIconViewDelegate::TileHeight + CIconViewDelegate::HeaderBand;
const QColor kTileBackground(248, 248, 248);
const QColor kHighlight(50, 136, 255);
const QColor kBadge(111, 139, 180);

int segmentCountOf(const CKvID& id)
{
    return static_cast<int>(id.size() / 4);
}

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
    QSize size = picture.size();
    if (size.width() > rect.width() || size.height() > rect.height())
        size.scale(rect.size(), Qt::KeepAspectRatio);
    const QRect place = QStyle::alignedRect(painter->layoutDirection(), Qt::AlignCenter, size, rect);
    if (size == picture.size()) {
        painter->drawPixmap(place, picture);
        return;
    }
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
    return static_cast<QListView*>(parent());
}

bool CIconViewDelegate::isDateGrouped(const CKvID& id)
{
    if (categoryOfId(id) != CT_Picture)
        return false;
    return !(typeOfId(id) == DT_Album && segmentCountOf(id) <= 3);
}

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
    const QVector<CKvID> ids = model->shownIds();
    m_grouped = isDateGrouped(ids.first());
    if (!m_grouped)
        return;
    // The rows keep the listing's order; items removed since are skipped,
    // others are looked up, and items the listing did not read are read.
    const QVector<CKvID>& listed = model->listedIds();
    const QVector<int>& listedDays = model->listedDays();
    QHash<CKvID, int> listedAt;
    int next = 0;
    DateKeys fallback;
    const auto dayOf = [&](const CKvID& id) {
        if (next < listed.size() && listed.at(next) == id)
            return listedDays.at(next++);
        if (listedAt.isEmpty() && !listed.isEmpty()) {
            listedAt.reserve(listed.size());
            for (int i = 0; i < listed.size(); ++i)
                listedAt.insert(listed.at(i), i);
        }
        if (const auto found = listedAt.constFind(id); found != listedAt.constEnd()) {
            next = *found + 1;
            return listedDays.at(*found);
        }
        int64_t time = 0;
        getIntAttr(id, AttrKey::A_CTIME, &time);
        return fallback.keyOf(id.toInt(), time);
    };
    int runDay = 0;
    for (int row = 0; row < count; ++row) {
        const int day = dayOf(ids.at(row));
        if (row > 0 && day == runDay)
            continue;
        runDay = day;
        auto group = m_groupOfDay.constFind(day);
        if (group == m_groupOfDay.constEnd()) {
            group = m_groupOfDay.insert(day, m_groupDay.size());
            m_groupDay.append(day);
            m_groupRuns.append(QVector<int>());
            m_groupCount.append(0);
        }
        m_groupRuns[*group].append(m_runStart.size());
        m_runGroup.append(*group);
        m_runStart.append(row);
    }
    m_runStart.append(count);
    for (int run = 0; run < m_runGroup.size(); ++run)
        m_groupCount[m_runGroup.at(run)] += m_runStart.at(run + 1) - m_runStart.at(run);
}

int CIconViewDelegate::runOfRow(int row) const
{
    readGroups();
    if (row < 0 || m_runGroup.isEmpty() || row >= m_runStart.last())
        return -1;
    return static_cast<int>(std::upper_bound(m_runStart.cbegin(), m_runStart.cend(), row) - m_runStart.cbegin()) - 1;
}

int CIconViewDelegate::groupOfRow(int row) const
{
    const int run = runOfRow(row);
    return run < 0 ? -1 : m_runGroup.at(run);
}

QString CIconViewDelegate::dateTextOf(const QModelIndex& index) const
{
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
    const int run = runOfRow(row);
    return run >= 0 && m_runStart.at(run) == row;
}

QVector<CKvID> CIconViewDelegate::groupIds(const QModelIndex& index) const
{
    QVector<CKvID> ids;
    const QAbstractItemModel* model = view()->model();
    const int group = groupOfRow(index.row());
    if (!model || group < 0)
        return ids;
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
    readGroups();
    const QStringList parts = dateText.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return 0;
    const int key = parts[0].toInt() * 10000 + parts[1].toInt() * 100 + parts[2].toInt();
    const auto found = m_groupOfDay.constFind(key);
    return found == m_groupOfDay.constEnd() ? 0 : m_groupCount.at(*found);
}

int CIconViewDelegate::tilesPerRow(int rowWidth) const
{
    // Qt's flow: a tile goes to a new row when it would pass the last
    // column of the row (right) and is not the row's first.
    const int spacing = view()->spacing();
    const int right = rowWidth - 1;
    int tiles = 1;
    while (spacing + tiles * (TileWidth + spacing) + TileWidth + spacing <= right)
        ++tiles;
    return tiles;
}

CIconViewDelegate::TileLayout CIconViewDelegate::tileLayoutAt(int row, int rowWidth) const
{
    TileLayout tile;
    const int run = runOfRow(row);
    if (run < 0 || !m_grouped)
        return tile;
    tile.width = TileWidth;
    const int spacing = view()->spacing();
    const int right = rowWidth - 1;
    const int last = m_runStart.last() - 1;
    if (!hasViewObj()) {
        // Without a view object no date starts a group: every tile but the
        // list's last fills its row.
        tile.groupStart = tile.rowHasHeader = row == 0;
        if (row != last)
            tile.width = std::max(TileWidth, right - spacing - (row == 0 ? 0 : spacing));
        return tile;
    }
    const int first = m_runStart.at(run);
    const int perRow = tilesPerRow(rowWidth);
    const int column = (row - first) % perRow;
    tile.groupStart = row == first;
    tile.rowHasHeader = row - first < perRow;
    if (row == m_runStart.at(run + 1) - 1 && row != last) {
        const int flowX = (row == column ? 0 : spacing) + column * (TileWidth + spacing);
        tile.width = std::max(TileWidth, right - spacing - flowX);
    }
    return tile;
}

CIconViewDelegate::TileLayout CIconViewDelegate::tileLayoutOf(int row) const
{
    return m_layoutRowWidth < 0 ? TileLayout() : tileLayoutAt(row, m_layoutRowWidth);
}

QSize CIconViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    readGroups();
    if (!m_grouped)
        return {TileWidth, TileHeight};
    auto* grid = qobject_cast<CIconView*>(view());
    m_layoutRowWidth = grid ? grid->layoutWidth() : view()->viewport()->width();
    const TileLayout tile = tileLayoutAt(index.row(), m_layoutRowWidth);
    return {tile.width, tile.groupStart ? kGroupStartHeight : TileHeight};
}

void CIconViewDelegate::resetLayout()
{
    m_layoutRowWidth = -1;
}

void CIconViewDelegate::clearAll()
{
    resetLayout();
    forgetGroups();
    m_rowVideo.clear();
}

void CIconViewDelegate::forgetGroups() const
{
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
    QRect tile(itemRect.topLeft(), QSize(TileWidth, itemRect.height()));
    if (tileLayoutOf(row).rowHasHeader) {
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

QRect CIconViewDelegate::groupCheckRect(const QModelIndex& index) const
{
    if (!tileLayoutOf(index.row()).groupStart)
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
    const int group = groupOfRow(index.row());
    if (group < 0 || !tileLayoutOf(index.row()).groupStart)
        return;
    const QString date = dateKeyText(m_groupDay.at(group));
    const QPixmap box = checkStatePixmap(groupCheckStateOf(index), !(option.state & QStyle::State_Enabled));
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
    editor->move(option.rect.topLeft() + QPoint((TileWidth - CBaseItemModel::ThumbnailWidth) / 2,
                                                (TileHeight - CBaseItemModel::ThumbnailHeight) / 2 + 5));
}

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
    // Large lists: the first rows show at once, the rest are laid out in
    // batches while events are handled.
    setLayoutMode(QListView::Batched);
    setBatchSize(1000);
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

int CIconView::layoutWidth() const
{
    if (m_layoutWidth < 0) {
        m_layoutWidth = maximumViewportSize().width();
        if (verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded &&
            !style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, nullptr, verticalScrollBar()))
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
    return !rectForIndex(index).intersected(m_lastPaintedRect).isNull();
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
    const bool grouped = items && items->rowCount() > 0 &&
                         CIconViewDelegate::isDateGrouped(items->index(0, 0).data(ItemIdRole).value<CKvID>());
    setUniformItemSizes(!grouped);
}

bool CIconView::event(QEvent* event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::StyleChange) {
        m_layoutWidth = -1;
        m_delegate->resetLayout();
    }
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
    if (focusPolicy() == Qt::NoFocus)
        m_delegate->closeNameEditor();
}

void CIconView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_clickTimer.stop();
    m_pendingGroupState = -1;
    if (categoryOfId(rootId()) != CT_Picture)
        return;
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || !m_delegate->hitsThumbnail(index, event->pos()))
        return;
    if (typeOfId(rootId()) == DT_Album && segmentCountOf(rootId()) <= 2) {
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
    if (isRightToLeft()) {
        const int extent = std::max(viewport()->width(), contentsSize().width());
        painted.moveLeft(extent - painted.left() - painted.width());
    }
    m_lastPaintedRect = painted;
    QListView::paintEvent(event);
}

void CIconView::showEvent(QShowEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    emit sigNodeChecked();
    QListView::showEvent(event);
}
