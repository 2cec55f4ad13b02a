#pragma once

// The table of the contacts page: contacts under letter rows. A letter row
// (an id of data type 32 whose last segment is the letter's code) is a
// narrow light-grey band with the letter and no check box; the sections of
// the header do not highlight. GUI thread only.

#include "content/views/ItemListView.h"

class CContactItemDelegate : public CItemViewDelegate
{
public:
    static constexpr int LetterRowHeight = 24;

    explicit CContactItemDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Whether the index's row is a letter row; its letter in *letter.
    static bool isLetterRow(const QModelIndex& index, QChar* letter = nullptr);
};

class CContactItemListView : public CItemListView
{
    Q_OBJECT

public:
    explicit CContactItemListView(QWidget* parent = nullptr);
};
