#pragma once

// CTreeItemDelegate: paints the rows of a tree of expandable items: a
// coloured background, an optional small icon, an expand arrow for items
// with children, the elided text, and a badge for items in iCloud or
// locked. The view must be an ITreeItemSource (the tree widget that maps an
// index to its item). GUI thread only.

#include <QStyledItemDelegate>

class QTreeWidgetItem;

// The tree widget side the delegate asks for the item of an index.
class ITreeItemSource
{
public:
    virtual ~ITreeItemSource() = default;
    virtual QTreeWidgetItem* treeItemOf(const QModelIndex& index) const = 0;
};

class CTreeItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Item data roles read beside the display text.
    enum Role : int
    {
        IconPathRole = Qt::UserRole + 16, // resource path of the icon, empty for none
        InICloudRole = Qt::UserRole + 17, // bool
        LockedRole = Qt::UserRole + 18, // bool
    };
    static constexpr int RowWidth = 199;

    explicit CTreeItemDelegate(QObject* parent = nullptr);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_rowHeight = 32;
};
