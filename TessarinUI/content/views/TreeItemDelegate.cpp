/*
 * Draws each tree cell by hand from the index's data roles and gives rows a fixed size. paint
 * works from back to front, and its left edge moves along the way: background, icon, arrow, text,
 * then the badge at the right. The arrow depends on the view being an ITreeItemSource; with
 * another view it is left out.
 */
#include "content/views/TreeItemDelegate.h"

#include "core/settings/ResourceFiles.h"

#include <QPainter>
#include <QTreeWidgetItem>

CTreeItemDelegate::CTreeItemDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QSize CTreeItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(m_rowHeight);
    size.setWidth(RowWidth);
    return size;
}

void CTreeItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QRect cell = option.rect;
    const bool enabled = option.state & QStyle::State_Enabled;
    QColor background(Qt::white);
    if (option.state & QStyle::State_Selected)
        background = QColor(221, 241, 254);
    else if ((option.state & QStyle::State_MouseOver) && enabled)
        background = QColor(237, 248, 255);
    // Disabled wins over selected: a disabled row stays white even while it is the current
    // selection.
    if (!enabled)
        background = Qt::white;
    // The fill starts at the view's left edge, so the colour also covers the tree's indentation.
    cell.setLeft(0);
    painter->save();
    painter->fillRect(cell, background);

    const QString iconPath = index.data(IconPathRole).toString();
    int iconWidth = 0;
    if (index.column() == 0) {
        if (iconPath.isEmpty()) {
            // Without an icon the text of column 0 starts at 47 + 8 + 0 + 10 = 65; with one, at 30
            // + 8 + 10 plus the decoration width.
            cell.setLeft(cell.left() + 47);
        } else {
            cell.setLeft(cell.left() + 30);
            const QPixmap icon = QPixmap(resPath(iconPath))
                                     .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter->drawPixmap(cell.left(), cell.top() + (cell.height() - icon.height()) / 2, icon);
            iconWidth = option.decorationSize.width();
        }
    }

    const auto* source = dynamic_cast<const ITreeItemSource*>(option.widget);
    if (QTreeWidgetItem* item = source ? source->treeItemOf(index) : nullptr; item && item->childCount() > 0) {
        const QPixmap arrow(resPath(item->isExpanded() ? QStringLiteral("../res/tableList/arrow_d.png")
                                                       : QStringLiteral("../res/tableList/arrow_r.png")));
        // The arrow goes into the space left of the cell: at x 32 without an icon, at 15 with one.
        painter->drawPixmap(cell.left() - 15, cell.top() + (cell.height() - arrow.height()) / 2, arrow);
    }

    const bool inICloud = index.data(InICloudRole).toBool();
    const bool locked = index.data(LockedRole).toBool();
    QRect textRect = cell.adjusted(8, 0, 0, 0);
    if (index.column() == 0)
        textRect.setLeft(textRect.left() + iconWidth + 10);
    // Shortens the text's room so that it is elided before it reaches the badge.
    if (inICloud || locked)
        textRect.setRight(textRect.right() - 16);
    const QFontMetrics metrics(option.font);
    painter->setFont(option.font);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textRect.width()));

    if (inICloud || locked) {
        // A locked item shows the lock even when it is in iCloud too, as there is room for one
        // badge.
        const QPixmap badge(resPath(locked ? QStringLiteral("../res/tableList/icon_locked.png")
                                           : QStringLiteral("../res/tableList/icon_icloud.png")));
        painter->drawPixmap(option.rect.right() - 5 - badge.width(),
                            option.rect.top() + (option.rect.height() - badge.height()) / 2, badge);
    }
    painter->restore();
}
