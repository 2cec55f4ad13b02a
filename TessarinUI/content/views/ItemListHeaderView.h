#pragma once

// CItemListHeaderView: the column header of every item table. Flat white
// sections between grey separators, hover highlighting, the column the
// user sorted the model by highlighted with an arrow of its order, and a
// tri-state check-all box in the first section whose state is kept per
// category (the owning view's root id). GUI thread only.

#include "KvID.h"

#include <QHeaderView>
#include <QPoint>
#include <QRect>

#include <map>

class CItemListHeaderView : public QHeaderView
{
    Q_OBJECT

public:
    // Sort states of a section.
    enum SortState : int
    {
        NotSorted = 0,
        SortedUp = 1,
        SortedDown = 2,
    };

    // parent: the item view it heads.
    CItemListHeaderView(Qt::Orientation orientation, QWidget* parent);
    ~CItemListHeaderView() override;

    // The check-all state of the view's category: 0 none, 1 some, 2 all.
    int checkState() const;
    // 0 unchecks and 2 checks every item of the view; 1 only shows "some".
    void setCheckAll(int state);
    // Shows the state (0-2) without touching the items.
    void setCheckState(int state);
    // Forgets the check states of every category.
    void clear();
    void setHighlightSections(bool on) { m_highlightSections = on; }
    bool highlightsSections() const { return m_highlightSections; }

    // The model's sort as a section shows it: the column its user sorted
    // by, up or down, else NotSorted.
    int sortState(int section) const;
    int pressedSection() const { return m_pressedSection; }
    QRect checkBoxRect() const { return m_checkBoxRect; }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    CKvID rootOfView() const;
    void repaintAll();

    mutable QRect m_checkBoxRect;
    std::map<CKvID, int> m_checkStateByRoot;
    int m_pressedSection = 0;
    QPoint m_hoverPos{-1, -1};
    bool m_highlightSections = true;
};
