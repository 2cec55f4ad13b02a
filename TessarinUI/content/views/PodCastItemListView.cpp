/*
 * Replaces the inherited row delegate with one that keeps the base width but fixes the height.
 */
#include "content/views/PodCastItemListView.h"

CPodCastItemDelegate::CPodCastItemDelegate(QObject* parent) : CItemViewDelegate(parent)
{
}

QSize CPodCastItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CItemViewDelegate::sizeHint(option, index);
    size.setHeight(PodcastRowHeight);
    return size;
}

CPodCastItemListView::CPodCastItemListView(QWidget* parent) : CItemListView(parent)
{
    // Remembered before the swap, because setItemDelegate does not delete the delegate it
    // replaces.
    QAbstractItemDelegate* rowPainter = itemDelegate();
    setItemDelegate(new CPodCastItemDelegate(this));
    delete rowPainter;
}
