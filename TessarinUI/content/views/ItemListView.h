#pragma once

// The table of a category's items.
//
// CItemViewDelegate paints a row: the check box and the item's round icon
// in the first column, the cells' texts elided in the middle, an expand
// arrow for rows with children; it also draws the optional row buttons
// (delete, detail). Rows are 42 pixels high.
//
// CItemListView shows the rows under a CItemListHeaderView (sortable
// columns, check-all box). A press on a row's check box toggles the item; a
// press elsewhere selects the row and, 80 ms later, asks the page to show
// the item. Keyboard: Space toggles, Ctrl+A checks or unchecks everything,
// Up and Down move (over letter rows), Return views. Operations work on
// check states; the selection only marks a row. When the rows in view
// change (scroll, resize, new rows or order) their cells are read before
// the paint, and a page beyond them while the list moves on steadily.
// GUI thread only.

#include "content/views/ViewObj.h"
#include "widgets/TextPainting.h"

#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

class CItemListHeaderView;

class CItemViewDelegate : public QStyledItemDelegate
{
public:
    static constexpr int RowHeight = 42;

    explicit CItemViewDelegate(QObject* parent);
    ~CItemViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The row buttons a header list model asks for (delete, detail), drawn
    // at the left of rect; their places are stored in the model for the
    // press handling. rect loses the room they take.
    void paintRowButtons(QPainter* painter, QRect* rect, const QModelIndex& index) const;

private:
    // The cells' texts as last shaped: rows that stay in view while the
    // list scrolls are not shaped again.
    mutable ElidedTextCache m_cellTexts;
};

class CItemListView : public QTreeView, public CViewObj
{
    Q_OBJECT

public:
    static constexpr int ViewDelayMs = 80;

    explicit CItemListView(QWidget* parent = nullptr);
    ~CItemListView() override;

    // Empties the model, the header's check and sort states and the cell caches.
    void clearView();
    // The item of the selected row, else of the first row, else the root.
    CKvID currentItemId() const;
    // Sets the header's check-all box from the model's check states.
    void updateHeaderCheck();
    CItemListHeaderView* listHeader() const;

    // The view owns the model from now on.
    void setModel(CItemModel* model) override;
    QAbstractItemModel* model() const override;
    bool isVisible() const override;
    // False only for rows above the viewport.
    bool isIndexVisible(const QModelIndex& index) const override;
    void scrollToTop() override;

    // Asks the page to show the item of index; false.
    virtual bool viewItem(const QModelIndex& index);
    void doItemsLayout() override;

signals:
    // An operation (a ToolBarOp code) on one item: TBO_DELETE after a
    // confirmed row delete.
    void sigDetailOperate(int operation, CKvID item);
    // Show the item; the page may set handled.
    void sigViewItem(const QModelIndex& index, bool fromKeyboard, bool& handled);
    // Sent right before a view request is scheduled.
    void sigAboutToViewItem();
    // The model sorts the rows (true), and has sorted them (false).
    void sigSorting(bool sorting);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // White under the rows, then the rows.
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private slots:
    void onSortBegin(int column);
    void onSortEnd(int column);
    void onTimeOut();

private:
    // Asks before it deletes the item of index; true when deleted.
    bool confirmDelete(const QModelIndex& index, const CKvID& id);
    void scheduleView();
    // Fills the cells of the rows in view (CViewObj::fillRows), and of the
    // page after (or before) them when they follow on from the rows in view
    // at the last fill.
    void fillShownRows();
    // The rows change place: what was filled is looked at afresh.
    void forgetFilledRows();

    QTimer m_viewTimer;
    // Rows in view at the last fill, and the rows filled then (-1: none).
    int m_shownFirst = -1;
    int m_shownLast = -1;
    int m_filledFirst = -1;
    int m_filledLast = -1;
    quint64 m_filledAtCacheStart = 0;
};
