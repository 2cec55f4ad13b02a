/*
 * Paints a table's column header and keeps a check-all state for each root id of the view it
 * heads. A press on the box goes through setCheckAll, which records the state and has the view
 * mark its items; setCheckState comes the other way, from the items, and only records and
 * repaints. paintSection reads the state, the model's chosen sort column and the hover position
 * that event stores. It leaves behind the box's rectangle, which mousePressEvent tests, so the box
 * can be hit only once the first section has been painted.
 */
#include "content/views/ItemListHeaderView.h"

#include "content/models/ItemModel.h"
#include "content/views/ViewObj.h"
#include "core/settings/ResourceFiles.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QTextOption>
#include <QTreeView>

namespace {

const QColor kSeparator(221, 221, 221);
const QColor kPressed(229, 243, 255);
const QColor kHovered(249, 249, 249);

} // namespace

CItemListHeaderView::CItemListHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setStretchLastSection(true);
    setMouseTracking(true);
    // Without this attribute Qt sends no hover events, and event would have no position to store.
    setAttribute(Qt::WA_Hover);
}

CItemListHeaderView::~CItemListHeaderView() = default;

CKvID CItemListHeaderView::rootOfView() const
{
    // A cross-cast from the widget to the view's other base class; a parent of another kind yields
    // a default id.
    const auto* view = dynamic_cast<const CViewObj*>(parentWidget());
    return view ? view->rootId() : CKvID();
}

int CItemListHeaderView::checkState() const
{
    if (!parentWidget())
        return 0;
    // find rather than operator[]: asking must not add an entry, and a root without one counts as
    // 0.
    const auto found = m_checkStateByRoot.find(rootOfView());
    return found == m_checkStateByRoot.end() ? 0 : found->second;
}

void CItemListHeaderView::setCheckAll(int state)
{
    auto* view = dynamic_cast<CViewObj*>(parentWidget());
    if (!view)
        return;
    switch (state) {
    case 0:
        m_checkStateByRoot[view->rootId()] = 0;
        view->setAllChecked(false);
        break;
    case 1:
        m_checkStateByRoot[view->rootId()] = 1;
        break;
    case 2:
        m_checkStateByRoot[view->rootId()] = 2;
        view->setAllChecked(true);
        break;
    default:
        break;
    }
    repaintAll();
}

void CItemListHeaderView::setCheckState(int state)
{
    if (state < 0 || state > 2 || !parentWidget())
        return;
    m_checkStateByRoot[rootOfView()] = state;
    viewport()->update();
}

void CItemListHeaderView::clear()
{
    m_checkStateByRoot.clear();
}

int CItemListHeaderView::sortState(int section) const
{
    const auto* items = qobject_cast<const CItemModel*>(model());
    if (!items || section < 0 || section != items->chosenSortColumn())
        return NotSorted;
    return items->isChosenSortDescending() ? SortedDown : SortedUp;
}

void CItemListHeaderView::repaintAll()
{
    viewport()->update();
    if (auto* view = qobject_cast<QAbstractItemView*>(parentWidget()))
        view->viewport()->update();
}

bool CItemListHeaderView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove:
        m_hoverPos = static_cast<QHoverEvent*>(event)->pos();
        break;
    default:
        break;
    }
    return QHeaderView::event(event);
}

void CItemListHeaderView::mousePressEvent(QMouseEvent* event)
{
    const int section = logicalIndexAt(event->pos());
    if (section == 0 && m_checkBoxRect.contains(event->pos())) {
        // States 0 and 1 both go to 2, and 2 goes to 0. The early return keeps the press from the
        // base class, which could take it for a sort or a resize.
        setCheckAll(checkState() == 2 ? 0 : 2);
        return;
    }
    QHeaderView::mousePressEvent(event);
    m_pressedSection = section;
}

void CItemListHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!model())
        return;
    QStyleOptionHeader option;
    initStyleOption(&option);
    const bool enabled = option.state & QStyle::State_Enabled;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->fillRect(rect, kSeparator);

    QRect section = rect;
    // The grey fill beneath stays visible where the section is one pixel narrower: 99 white pixels
    // of 100 leave a separator at the right. The last column gets none.
    if (logicalIndex != model()->columnCount() - 1)
        section.setWidth(section.width() - 1);
    const int sortState = this->sortState(logicalIndex);
    const bool hover = m_highlightSections && rect.contains(m_hoverPos) && enabled;
    const bool sorted = m_highlightSections && sortState != NotSorted && enabled;
    painter->fillRect(section, sorted ? kPressed : hover ? kHovered : QColor(Qt::white));

    QRect textRect = section;
    if (logicalIndex == 0) {
        const QPixmap box = checkStatePixmap(checkState(), !isEnabled());
        const QPoint topLeft(section.left() + 12, section.top() + section.height() / 2 - box.height() / 2);
        // Kept from a const paint for mousePressEvent. With section.left() at 0 the box starts at
        // 12 and the title at 12 + 5 + 15 = 32.
        m_checkBoxRect = QRect(topLeft, box.size());
        painter->drawPixmap(topLeft, box);
        textRect = QRect(QPoint(m_checkBoxRect.left() + 5, section.top()), section.size());
    }

    const QVariant title = model()->headerData(logicalIndex, Qt::Horizontal, Qt::DisplayRole);
    // The title needs the caller's pen back: with NoPen, drawText would show nothing.
    painter->restore();
    if (!title.isValid())
        return;
    textRect.setLeft(textRect.left() + 15);
    textRect.setTop(textRect.top() + 4);
    painter->drawText(QRectF(textRect), title.toString(), QTextOption());

    const auto* tree = qobject_cast<const QTreeView*>(parentWidget());
    if (sortState != NotSorted && (!tree || tree->isSortingEnabled())) {
        QPixmap arrow(resPath(QStringLiteral("../res/main/arrow_d.png")));
        // The image as loaded stands for descending order; ascending turns it by half a circle.
        if (sortState == SortedUp)
            arrow = arrow.transformed(QTransform().rotate(180), Qt::SmoothTransformation);
        painter->drawPixmap(section.left() + section.width() - 1 - arrow.width() - 10,
                            section.top() + section.height() / 2 - arrow.height() / 2, arrow);
    }
}
