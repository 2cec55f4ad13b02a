#pragma once

// The table of the podcasts page: taller rows (56 pixels), painted as in
// every item table. GUI thread only.

#include "content/views/ItemListView.h"

class CPodCastItemDelegate : public CItemViewDelegate
{
public:
    static constexpr int PodcastRowHeight = 56;

    explicit CPodCastItemDelegate(QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class CPodCastItemListView : public CItemListView
{
    Q_OBJECT

public:
    explicit CPodCastItemListView(QWidget* parent = nullptr);
};
