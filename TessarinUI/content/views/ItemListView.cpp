/*
 * Paints the rows of an item table and turns presses and keys into checks, deletes, moves and
 * delayed view requests. While painting, the delegate stores the place of a row's check box in the
 * model, and the view's press handler reads it back to tell the box from the rest of the row.
 * Requests to show an item pass through a timer to viewItem, whose signal may run events before it
 * returns. The header's box is derived from the model in updateHeaderCheck. Layout, resize and
 * scroll calls lead to fillShownRows, which reads cells ahead of the paint.
 */
#include "content/views/ItemListView.h"

#include "content/models/HeaderListModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/SafariListModel.h"
#include "content/views/ItemListHeaderView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "widgets/TextPainting.h"
#include "widgets/TipWindow.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPersistentModelIndex>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace {

const QColor kSelectedRow(221, 241, 254);
const QColor kHoveredRow(237, 248, 255);
const QColor kRowText(68, 76, 87);
const QColor kBackground(255, 255, 255);
// Columns after the first start their text this far in.
constexpr int kCellIndent = 16;

CKvID idOf(const QModelIndex& index)
{
    return index.data(ItemIdRole).value<CKvID>();
}

bool isLetterRow(const QModelIndex& index)
{
    return typeOfId(idOf(index)) == ContactGroupType;
}

// The pixmap centred vertically at the left of rect.
QRect leftCentred(const QRect& rect, const QSize& size)
{
    return QRect(QPoint(rect.left(), rect.top() + (rect.height() - size.height()) / 2), size);
}

} // namespace

// ---- CItemViewDelegate

CItemViewDelegate::CItemViewDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

CItemViewDelegate::~CItemViewDelegate() = default;

QSize CItemViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(RowHeight);
    return size;
}

void CItemViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!painter)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const auto* model = qobject_cast<const CItemModel*>(index.model());
    // Texts and icons are asked of the view the model names as active; without one, or with a
    // model of another type, the cell stays blank.
    CViewObj* viewer = model ? dynamic_cast<CViewObj*>(model->activeViewer()) : nullptr;
    if (!viewer)
        return;
    const QVariant idValue = index.data(ItemIdRole);
    if (!idValue.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const CKvID id = idValue.value<CKvID>();
    const bool enabled = option.state & QStyle::State_Enabled;
    const bool hover = enabled && (option.state & QStyle::State_MouseOver);

    painter->save();
    QRect rect = option.rect;
    painter->setPen(Qt::NoPen);
    // The view's own background is white: only marked rows are filled.
    const bool selected = option.state & QStyle::State_Selected;
    // The first cell begins after the tree's indent. Its fill is stretched back to x = 0, so a
    // child row whose cell starts at 20 is marked from the left edge on.
    if (selected || hover)
        painter->fillRect(index.column() == 0 ? rect.adjusted(-rect.x(), 0, 0, 0) : rect,
                          selected ? kSelectedRow : kHoveredRow);
    painter->setPen(kRowText);

    if (index.column() == 0) {
        if (model->hasChildren(index)) {
            auto* tree = qobject_cast<QTreeView*>(parent());
            const bool expanded = tree && tree->isExpanded(index);
            const QPixmap arrow(resPath(expanded ? QStringLiteral("../res/tableList/arrow_d.png")
                                                 : QStringLiteral("../res/tableList/arrow_r.png")));
            painter->drawPixmap(leftCentred(rect, arrow.size()).translated(-arrow.width() - 2, 0), arrow);
        }
        const QPixmap box = checkStatePixmap(model->checkState(id), !enabled);
        const QRect boxRect = leftCentred(rect, box.size()).translated(-6, 0);
        painter->drawPixmap(boxRect, box);
        // mousePressEvent asks the model where the box was drawn, so the place is stored at each
        // paint, in viewport coordinates. The cast is needed because an index gives out its model
        // as const.
        const_cast<QAbstractItemModel*>(index.model())->setData(index, boxRect, CheckRectRole);
        // With the cell at 20 and a box 16 wide, the box covers 14 to 29 and what follows starts
        // at 41.
        rect.setLeft(rect.left() + box.width() + 5);
    }

    if (model->isThumbnailColumn(index.column())) {
        const QPixmap picture = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!picture.isNull())
            painter->drawPixmap(rect.topLeft(), picture);
        painter->restore();
        return;
    }

    QPixmap icon;
    QString text;
    if (model->hasIconCell(index)) {
        const iconNameNode cell = viewer->cellData(id, index, false).value<iconNameNode>();
        icon = cell.icon;
        text = cell.name;
    } else {
        text = viewer->displayText(id, index);
    }
    if (!icon.isNull()) {
        const QRect iconRect = leftCentred(rect, icon.size());
        // The clip is the ellipse inside the icon's rectangle, a circle for a square icon. The
        // inner save and restore end it before the text is drawn, which it would otherwise cut
        // off.
        QPainterPath round;
        round.addEllipse(iconRect);
        painter->save();
        painter->setClipPath(round);
        painter->drawPixmap(iconRect, icon);
        painter->restore();
        rect.setLeft(rect.left() + icon.width() + 10);
    }
    if (index.column() != 0)
        rect.setLeft(rect.left() + kCellIndent);
    painter->setFont(option.font);
    drawElidedText(painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text, Qt::ElideMiddle, &m_cellTexts);
    painter->restore();
}

// Lays the buttons out from the left. paintButton moves rect's left edge past the picture and a
// gap of 10, so a delete button 20 wide at 100 puts the detail button at 130; with delete hidden,
// detail takes 100. The places go into the model under their roles, as the check box's does in
// paint.
void CItemViewDelegate::paintRowButtons(QPainter* painter, QRect* rect, const QModelIndex& index) const
{
    const auto* model = qobject_cast<const CHeaderListModel*>(index.model());
    if (!painter || !rect || !model)
        return;
    auto* writable = const_cast<CHeaderListModel*>(model);
    auto paintButton = [&](const char* image, int role) {
        const QPixmap picture(resPath(QLatin1String(image)));
        const QRect place = leftCentred(*rect, picture.size());
        painter->drawPixmap(place, picture);
        writable->setData(index, place, role);
        rect->setLeft(rect->left() + picture.width() + 10);
    };
    const int buttons = model->rowButtons();
    if ((buttons & CHeaderListModel::DeleteButton) && !model->isDeleteButtonHidden())
        paintButton("../res/tableList/delete.png", DeleteRectRole);
    if (buttons & CHeaderListModel::DetailButton)
        paintButton("../res/tableList/detail.png", DetailRectRole);
}

// ---- CItemListView

CItemListView::CItemListView(QWidget* parent) : QTreeView(parent), CViewObj(true)
{
    setHeader(new CItemListHeaderView(Qt::Horizontal, this));
    // paint asks the delegate's parent whether a row is expanded, so the view has to be that
    // parent.
    setItemDelegate(new CItemViewDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSortingEnabled(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Every row is as high as the first: long lists need not measure each.
    setUniformRowHeights(true);
    // The rows' background is filled once, by paintEvent: a paint of the
    // rows does not paint the view under them first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_viewTimer.setSingleShot(true);
    m_viewTimer.setInterval(ViewDelayMs);
    connect(&m_viewTimer, &QTimer::timeout, this, &CItemListView::onTimeOut);
}

CItemListView::~CItemListView() = default;

CItemListHeaderView* CItemListView::listHeader() const
{
    return qobject_cast<CItemListHeaderView*>(header());
}

void CItemListView::setModel(CItemModel* model)
{
    if (!model)
        return;
    model->setParent(this);
    attachToModel(model);
    // This stops only the user's expanding through Qt's own means: mousePressEvent still opens and
    // closes rows with setExpanded.
    setItemsExpandable(false);
    setStyleSheet(QStringLiteral("QTreeView{background-color:%1}QTreeView::branch { border-image:url(none.png)}")
                      .arg(kBackground.name()));
    QTreeView::setModel(model);
    if (CItemListHeaderView* listHeader = this->listHeader()) {
        listHeader->setModel(model);
        listHeader->viewport()->update();
    }
    // Between these two signals the view is disabled, so presses and keys do not reach rows that
    // are changing place.
    connect(model, &CBaseItemModel::sigSortBegin, this, &CItemListView::onSortBegin);
    connect(model, &CBaseItemModel::sigSortEnd, this, &CItemListView::onSortEnd);
    // The header's box follows the model, whoever changed its marks or rows.
    connect(model, &CBaseItemModel::checkedNodesChanged, this, &CItemListView::updateHeaderCheck);
    connect(model, &QAbstractItemModel::modelReset, this, &CItemListView::updateHeaderCheck);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CItemListView::updateHeaderCheck);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CItemListView::updateHeaderCheck);
}

QAbstractItemModel* CItemListView::model() const
{
    // QAbstractItemView::model is not virtual. The override serves callers holding a CViewObj and
    // settles which base's member a plain model() means; isVisible and scrollToTop do the same.
    return QTreeView::model();
}

bool CItemListView::isVisible() const
{
    return QTreeView::isVisible();
}

bool CItemListView::isIndexVisible(const QModelIndex& index) const
{
    // A top-level row lies wholly above the viewport exactly when it comes
    // before the first row shown; rows of a tree are placed by Qt.
    if (!index.parent().isValid()) {
        // With row 10 at the top, row 9 gives false, while rows 10 and 500 give true, even if 500
        // is far below the viewport.
        const QModelIndex top = indexAt(QPoint(0, 0));
        return !top.isValid() || index.row() >= top.row();
    }
    // Both edges must be above 0. A row inside a collapsed parent has Qt's empty rectangle (top 0,
    // bottom -1) and so counts as visible.
    const QRect rect = visualRect(index);
    return !(rect.top() < 0 && rect.bottom() < 0);
}

void CItemListView::scrollToTop()
{
    QTreeView::scrollToTop();
}

void CItemListView::clearView()
{
    if (auto* items = qobject_cast<CItemModel*>(model()))
        items->reset();
    // Cleared after the model: a reset signalled by the model reaches updateHeaderCheck, which
    // would store a state again.
    if (CItemListHeaderView* listHeader = this->listHeader())
        listHeader->clear();
    clearCaches();
}

CKvID CItemListView::currentItemId() const
{
    const QAbstractItemModel* items = model();
    if (!items)
        return rootId();
    // Depth first, each row before its children.
    std::function<QModelIndex(const QModelIndex&)> firstSelected = [&](const QModelIndex& parent) {
        for (int row = 0; row < items->rowCount(parent); ++row) {
            const QModelIndex index = items->index(row, 0, parent);
            if (selectionModel() && selectionModel()->isSelected(index))
                return index;
            if (items->hasChildren(index)) {
                if (const QModelIndex inner = firstSelected(index); inner.isValid())
                    return inner;
            }
        }
        return QModelIndex();
    };
    // hasSelection spares the walk over the whole tree when there is nothing to find.
    QModelIndex found = selectionModel() && selectionModel()->hasSelection() ? firstSelected(rootIndex())
                                                                             : QModelIndex();
    if (!found.isValid() && items->hasIndex(0, 0))
        found = items->index(0, 0);
    return found.isValid() ? idOf(found) : rootId();
}

void CItemListView::updateHeaderCheck()
{
    CItemListHeaderView* listHeader = this->listHeader();
    if (!listHeader || !model())
        return;
    if (auto* bookmarks = qobject_cast<CSafariListModel*>(model())) {
        listHeader->setCheckState(bookmarks->checkState(CKvID(-1)));
        return;
    }
    auto* items = qobject_cast<CItemModel*>(model());
    if (!items)
        return;
    const int checked = items->checkedCount();
    // Zero is tested first, so an empty list (0 of 0) shows unchecked and not checked. Of 10
    // items, 3 marked give partly checked and 10 give checked. setCheckState leaves the items
    // alone, so the result does not run back into the model.
    listHeader->setCheckState(checked == 0                         ? ItemUnchecked
                              : checked == items->checkableCount() ? ItemChecked
                                                                   : ItemPartlyChecked);
}

bool CItemListView::viewItem(const QModelIndex& index)
{
    bool handled = false;
    // The page may run an editor in there, during which the view can go
    // and the user can choose another row, which then stays current.
    const QPointer<CItemListView> alive(this);
    // Persistent indexes follow their rows when others are inserted or removed while the signal is
    // handled; plain ones could then name the wrong row.
    const QPersistentModelIndex shown(index);
    const QPersistentModelIndex before(currentIndex());
    emit sigViewItem(index, false, handled);
    if (!alive)
        return false;
    setFocus(Qt::MouseFocusReason);
    if (currentIndex() == before)
        setCurrentIndex(shown);
    return false;
}

void CItemListView::onSortBegin(int)
{
    setDisabled(true);
    emit sigSorting(true);
}

void CItemListView::onSortEnd(int)
{
    setEnabled(true);
    emit sigSorting(false);
}

void CItemListView::onTimeOut()
{
    // The row is looked up now, not at the press: a move by key within the delay changes what gets
    // viewed, and with no current row left nothing is viewed.
    if (currentIndex().isValid())
        viewItem(currentIndex());
}

void CItemListView::scheduleView()
{
    // The signal goes out at once, the request later. start begins the delay anew, so presses at 0
    // and 50 ms give two signals but one view, at about 130 ms.
    emit sigAboutToViewItem();
    m_viewTimer.start();
}

void CItemListView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    // The base class is not called, so selecting is done here. A press outside the rows has an
    // invalid index and just clears the selection.
    if (selectionModel())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (!index.model())
        return;
    const QRect checkRect = index.data(CheckRectRole).toRect();
    if (!index.data(CheckRectRole).isValid())
        return;
    const QRect deleteRect = index.data(DeleteRectRole).toRect();
    const CKvID id = idOf(index);
    if (checkRect.contains(event->pos())) {
        toggleCheck(id);
        updateHeaderCheck();
    } else if (deleteRect.contains(event->pos()) && qobject_cast<CItemModel*>(model())) {
        confirmDelete(index, id);
    } else {
        if (model()->hasChildren(index))
            setExpanded(index, !isExpanded(index));
        setCurrentIndex(index);
        scheduleView();
    }
    // After confirmDelete the view itself may be gone, so from here on only the event may be
    // touched.
    event->ignore();
}

bool CItemListView::confirmDelete(const QModelIndex& index, const CKvID& id)
{
    const QPersistentModelIndex target(index);
    const QPointer<CItemListView> alive(this);
    TipWindow question(QObject::tr("Are you sure you want to delete the selected item(s)?"), QObject::tr("Yes"),
                       QObject::tr("No"), this);
    // The question ran events: the view may have gone, or its row with a
    // reload of the list.
    if (question.exec() != 1 || !alive || !target.isValid())
        return false;
    // The view may have been given another model during the question; target would then belong to
    // the old one.
    auto* items = qobject_cast<CItemModel*>(model());
    if (!items || target.model() != items)
        return false;
    items->removeItem(target, id);
    updateHeaderCheck();
    if (typeOfId(id) != DT_Music)
        CUIController::instance()->refreshCategoryCount(id.toInt(), typeOfId(id), items->checkedCount(),
                                                        items->checkableCount());
    emit sigDetailOperate(TBO_DELETE, id);
    viewport()->update();
    return true;
}

// Qt sends this in place of the second press of a double click, so a box clicked twice quickly
// toggles once, and the base class does not start editing or activation.
void CItemListView::mouseDoubleClickEvent(QMouseEvent*)
{
}

// The base class does not see the key: those without a case here, such as Home or the letters of
// its search, do nothing.
void CItemListView::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    switch (event->key()) {
    case Qt::Key_A:
        if (event->modifiers() != Qt::ControlModifier)
            return;
        setAllChecked(listHeader() ? listHeader()->checkState() != ItemChecked : true);
        updateHeaderCheck();
        event->ignore();
        return;
    case Qt::Key_Space:
        if (!current.isValid())
            return;
        toggleCheck(idOf(current));
        updateHeaderCheck();
        event->ignore();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!qobject_cast<CItemModel*>(model()))
            return;
        const bool up = event->key() == Qt::Key_Up;
        auto step = [&](const QModelIndex& from) { return up ? indexAbove(from) : indexBelow(from); };
        QModelIndex target = current.isValid()         ? step(current)
                             : model()->hasIndex(0, 0) ? model()->index(0, 0)
                                                       : QModelIndex();
        if (!target.isValid())
            return;
        // Scrolled to before the letter test: Up from the first item below the top letter finds no
        // item further up, yet brings the letter into view.
        scrollTo(target, QAbstractItemView::EnsureVisible);
        // Letter rows are passed over.
        if (isLetterRow(target)) {
            target = step(target);
            if (!target.isValid())
                return;
            scrollTo(target, QAbstractItemView::EnsureVisible);
        }
        // Only the current row moves; the selection stays where it is until setCurrentIndex in
        // viewItem selects the row that is viewed.
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        return;
    }
    case Qt::Key_Return:
        m_viewTimer.stop();
        scheduleView();
        return;
    default:
        return;
    }
}

void CItemListView::showEvent(QShowEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    updateHeaderCheck();
    QTreeView::showEvent(event);
}

void CItemListView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before the base class opens its own: a device takes
        // one active painter at a time.
        QPainter background(viewport());
        background.fillRect(event->rect(), kBackground);
    }
    QTreeView::paintEvent(event);
}

void CItemListView::doItemsLayout()
{
    // The base class goes first: fillShownRows finds the rows through indexAt, which needs the new
    // layout. The ranges remembered by row number may name other rows now.
    QTreeView::doItemsLayout();
    forgetFilledRows();
    fillShownRows();
}

void CItemListView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fillShownRows();
}

void CItemListView::scrollContentsBy(int dx, int dy)
{
    // Done before the base class moves the rows, so the cells are read before the paint comes. The
    // scroll bar has its new value by now, so indexAt already finds the new rows. A sideways
    // scroll brings in no others.
    if (dy)
        fillShownRows();
    QTreeView::scrollContentsBy(dx, dy);
}

void CItemListView::rowsInserted(const QModelIndex& parent, int start, int end)
{
    // Row numbers from start on are changing, so a remembered range would vouch for rows it did
    // not cover.
    forgetFilledRows();
    QTreeView::rowsInserted(parent, start, end);
}

void CItemListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    forgetFilledRows();
    QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void CItemListView::forgetFilledRows()
{
    // -1 in the shown pair keeps the next fill from reading ahead, and in the filled pair it
    // forces that fill.
    m_shownFirst = m_shownLast = m_filledFirst = m_filledLast = -1;
}

void CItemListView::fillShownRows()
{
    // A hidden list paints nothing, so it reads nothing ahead either.
    const int height = viewport()->height();
    if (!model() || height <= 0 || !isVisible())
        return;
    const QModelIndex top = indexAt(QPoint(0, 0));
    if (!top.isValid() || top.parent().isValid())
        return;
    const QModelIndex bottom = indexAt(QPoint(0, height - 1));
    const int first = top.row();
    const int last = bottom.isValid() && !bottom.parent().isValid() ? bottom.row() : model()->rowCount() - 1;
    // Steady means the new range overlaps or touches the last one. After rows 10 to 19, a start at
    // 20 still counts; a jump to 50 does not and fills just the rows in view.
    const bool steady = m_shownFirst >= 0 && first <= m_shownLast + 1 && last >= m_shownFirst - 1;
    const int page = last - first + 1;
    // Moving from 10-19 to 15-24 gives a page of 10 and fills 15 to 34; going up from 20-29 to
    // 15-24 fills 5 to 24. Small steps down inside 15-34 then need no fill, until 26-35 fills 26
    // to 45.
    const int from = steady && first < m_shownFirst ? first - page : first;
    const int to = steady && first > m_shownFirst ? last + page : last;
    const bool filled = m_filledFirst >= 0 && cacheStarts() == m_filledAtCacheStart && first >= m_filledFirst
                        && last <= m_filledLast;
    // Updated even when nothing is filled, since the direction of the next move is judged against
    // the rows last in view.
    m_shownFirst = first;
    m_shownLast = last;
    if (filled)
        return;
    fillRows(from, to);
    // Held at 0 or above, as a negative start stands for nothing filled.
    m_filledFirst = std::max(from, 0);
    m_filledLast = to;
    // Read after the fill, so that a cache start during it is not taken for a later one.
    m_filledAtCacheStart = cacheStarts();
}
