/*
 * Draws the letter rows of a contact table as bands and leaves contact rows to the base delegate.
 * The view installs the delegate, whose paint() and sizeHint() both ask isLetterRow() about the id
 * in the row.
 */
#include "content/views/ContactItemListView.h"

#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "content/views/ItemListHeaderView.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"

#include <QPainter>

namespace {

const QColor kLetterBand(248, 248, 248);
constexpr int kLetterBandOverhang = 20;
constexpr int kLetterIndent = 16;

} // namespace

CContactItemDelegate::CContactItemDelegate(QObject* parent) : CItemViewDelegate(parent)
{
}

bool CContactItemDelegate::isLetterRow(const QModelIndex& index, QChar* letter)
{
    const CKvID id = index.data(ItemIdRole).value<CKvID>();
    if (typeOfId(id) != ContactGroupType)
        return false;
    // The last segment is a character code, so 65 gives the letter A.
    if (letter)
        *letter = QChar(lastSegment(id));
    return true;
}

QSize CContactItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CItemViewDelegate::sizeHint(option, index);
    if (isLetterRow(index))
        size.setHeight(LetterRowHeight);
    return size;
}

void CContactItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QChar letter;
    if (!painter || !isLetterRow(index, &letter)) {
        CItemViewDelegate::paint(painter, option, index);
        return;
    }
    // The band starts 20 pixels left of the cell and the text 16 pixels inside the band, so the
    // letter begins 4 pixels left of the cell. Columns other than 0 paint just the band.
    const QRect band = option.rect.adjusted(-kLetterBandOverhang, 0, 0, 0);
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(kLetterBand);
    painter->drawRect(band);
    painter->restore();
    if (index.column() == 0)
        painter->drawText(band.adjusted(kLetterIndent, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, QString(letter));
}

CContactItemListView::CContactItemListView(QWidget* parent) : CItemListView(parent)
{
    QAbstractItemDelegate* rowPainter = itemDelegate();
    setItemDelegate(new CContactItemDelegate(this));
    // The view does not own its delegate, so the old one is deleted by hand, after the new one has
    // replaced it.
    delete rowPainter;
    // Letter rows are lower than contact rows.
    setUniformRowHeights(false);
    listHeader()->setHighlightSections(false);
}
