#pragma once

// CBaseSrcData / CTreeItemModelTemplate: the working model of every content
// list (instantiated for CKvID). It keeps the items of one category in
// stored order, answers rows, roles and tool tips, keeps per-item check
// states and the checked count, sorts rows by a column's cell value,
// remembers the rectangles that the list delegate painted, and loads
// thumbnails lazily, one visible row per 10 ms tick, into the program-wide
// pixmap cache. Cell values live in the views: the model asks an attached
// IViewer. Despite the name the model is flat. GUI thread only.
//
// Sorting: the first sort of a column shows it ascending; sorting the same
// column again flips the order, reading no cell, while no item was added
// since; after an addition it sorts ascending again. Adding items shows
// every column ascending. Texts (and the names of name cells) sort as people
// read them: by the collation of the program's language, digits by value,
// case ignored. Rows are stored ascending by the last full sort; the shown
// order is that, reversed while the sort column is descending. Items with
// equal values come out in the reverse of their previous order at each
// full sort. A list emptied and filled again (a refresh) is sorted by the
// column and in the order its user chose last.
//
// A list holds an item once; only listed items can be checked. A removed
// item takes its check state, excluded entry, rectangles and queued
// thumbnail with it. A thumbnail load that returns after the model
// was reset or destroyed, or after its item was removed, is dropped.

#include "content/models/BaseItemModel.h"
#include "content/models/IdStateTable.h"
#include "content/models/Viewer.h"
#include "core/tasks/CoreMetaTypes.h"

#include <QHash>
#include <QMap>
#include <QRect>
#include <QSet>
#include <QVector>

#include <deque>
#include <list>

template <typename T>
class CBaseSrcData
{
public:
    CBaseSrcData() = default;
    CBaseSrcData(const CBaseSrcData&) = delete;
    CBaseSrcData& operator=(const CBaseSrcData&) = delete;
    virtual ~CBaseSrcData() = default;

    // What the concrete model answers.
    virtual bool isEqual(const T& a, const T& b) const = 0;
    // The item's key in the program-wide thumbnail cache.
    virtual QString keyOf(const T& item) const = 0;
    // An item's cell value, for sorting and tool tips.
    virtual QVariant cellData(const T& item, int column) const = 0;

    virtual void sortRows(int column, bool reuse);
    virtual bool isDescending(int column) const;
    // The shown order is the column's last sort: no item was added since.
    bool isSortCurrent(int column) const;
    virtual int excludedCount() const;
    virtual QVariant roleData(const QModelIndex& index, int column, int role) const = 0;

    // Views that show the model; a view attaches when it takes the model
    // and detaches when it goes.
    void attachViewer(IViewer<T>* viewer);
    void detachViewer(IViewer<T>* viewer);
    // The first visible viewer, else the last attached; null without any.
    IViewer<T>* activeViewer() const;
    // The first list viewer, else the last attached; null without any.
    IViewer<T>* listViewer() const;
    const QVector<IViewer<T>*>& viewers() const { return m_viewers; }

    // The item shown at the index's row while the rows are shown in the
    // order of column; empty out of range.
    T itemAt(const QModelIndex& index, int column) const;

protected:
    // Rows in stored order.
    const QVector<T>& rows() const { return m_rows; }
    void setColumnCount(int count) { m_columnCount = count; }
    // Records every column as ascending, then appends the items.
    void appendRows(const QVector<T>& ids, bool excluded);
    void sortByColumn(int column);
    // The stored position of id (tried first at hint), or -1.
    int positionOf(const T& id, int hint) const;
    // The row at which a stored position is shown in the order of column.
    int shownRow(int position, int column) const;
    // Removes the item at a stored position with everything kept for it;
    // shownRow is where it was shown, so queued rows after it move up.
    void removeAt(int position, int shownRow);
    // Stores the rows in the order of order: a row listed there takes its
    // place in it, a row not listed stays right after the row stored before
    // it. The thumbnail queue, which holds rows, is emptied.
    void arrangeRows(const QVector<T>& order);

    // Check states of listed items: nothing changes for an excluded item or
    // one that is not listed; the checked count follows the items whose
    // state is checked (2).
    void setCheckState(const T& id, int state);
    void setCheckStates(const QVector<T>& ids, int state);
    int checkStateOf(const T& id) const { return m_checkStates.stateOf(id); }
    int checkedTotal() const { return m_checkedCount; }
    // Checked items that are not excluded, in id order.
    QVector<T> checkedIds() const;

    // The rectangle maps of the delegate roles.
    QHash<T, QRect>* rectsOf(int role);
    const QHash<T, QRect>* rectsOf(int role) const;

    // The thumbnail queue of shown rows, oldest request served first.
    bool queueThumbnailRow(int row) const;
    // The oldest queued row, or -1 when the queue is empty.
    int takeThumbnailRow() const;
    void clearThumbnailQueue() const;

    // Empties rows, queue, check states, excluded items and sort orders,
    // and the program-wide thumbnail cache. Orders and rectangles stay.
    void clear();

    // Counters for loads that wait: any change means the rows may differ.
    quint64 resetCount() const { return m_resets; }
    quint64 removalCount() const { return m_removals; }

private:
    void changeCheckState(int& recorded, int state);
    // The first viewer that passes test, else the last attached.
    IViewer<T>* firstViewer(bool (IViewer<T>::*test)() const) const;

    QVector<T> m_rows;
    QMap<int, bool> m_descending;
    // Per column, the number of items appended when it was last sorted in
    // full: its order is kept while no item was appended since.
    QHash<int, quint64> m_sortedAtAppend;
    quint64 m_appended = 0;
    int m_columnCount = 1;
    // One entry per listed item.
    IdStateTable<T> m_checkStates;
    int m_checkedCount = 0;
    QHash<T, QRect> m_checkRects;
    QHash<T, QRect> m_deleteRects;
    QHash<T, QRect> m_detailRects;
    QVector<IViewer<T>*> m_viewers;
    // Newest at the front; the set holds the rows in the queue.
    mutable std::deque<int> m_pendingRows;
    mutable QSet<int> m_queuedRows;
    QSet<T> m_excluded;
    quint64 m_resets = 0;
    quint64 m_removals = 0;
};

template <typename T>
class CTreeItemModelTemplate : public CBaseItemModel, public CBaseSrcData<T>
{
public:
    explicit CTreeItemModelTemplate(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Stores the rectangle roles; emits nothing and answers false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The order argument is not used: see the sorting rule above.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    QVariant roleData(const QModelIndex& index, int column, int role) const override;

    void reset() override;
    bool isIndexVisible(const QModelIndex& index) const override;
    QPixmap thumbnail(const QModelIndex& index) const override;
    void loadNextThumbnail() override;

    virtual void addItem(const T& id, bool excluded);
    virtual void addItems(const QVector<T>& ids, bool excluded);
    // Removes id (the item shown at index) and announces it.
    virtual void removeItem(const QModelIndex& index, const T& id);
    virtual bool hasCheckableItems() const;
    // Rows that can be checked: all but the excluded ones.
    virtual int checkableCount() const;
    virtual int checkedCount() const;
    virtual void setCheckState(const T& id, int state, bool notify);
    // Sets all, then announces the checked count once.
    virtual void setCheckStates(const QVector<T>& ids, int state);
    // Appends the checked items to out and adds their sizes to *totalSize
    // (not reset here) when the model has a size column.
    virtual void checkedItems(std::list<T>* out, qint64* totalSize) const;
    // 1 when any item is partly checked; else 2 when all are checked (also
    // for none), 1 when some are, 0 when none is.
    virtual int groupCheckState(const QVector<T>& ids) const;
    virtual int checkState(const T& id) const;
    virtual qint64 itemSize(const T& id) const;
    // The column holding the item's size, -1 for none.
    virtual int sizeColumn() const;
    virtual QVector<T> itemIds() const;
    virtual QPixmap defaultPixmapFor(const QModelIndex& index) const;
    virtual int defaultPixmapKindFor(const QModelIndex& index) const;
    // The column and order of the last sort of a list with rows, the
    // user's choice (column -1: none); kept through resets.
    int chosenSortColumn() const { return m_chosenSortColumn; }
    bool isChosenSortDescending() const { return m_chosenDescending; }
    // Sorts by column in that order as the user's choice (a list that
    // replaces one the user sorted); a column out of range is ignored.
    void sortAsChosen(int column, bool descending);

protected:
    // Called inside the reset that appended rows, with the number of rows
    // before them: a model may move the new rows to their places; none here.
    virtual void placeAppendedRows(int previousRows);

private:
    void appendAll(const QVector<T>& ids, bool excluded);
    void scrollViewersToTop();
    // Whether a picture loaded for item while events ran still belongs.
    bool isStillListed(const T& item, quint64 resets, quint64 removals) const;
    // Stores the rows in the user's chosen order, inside a reset.
    void applyChosenSort();

    int m_chosenSortColumn = -1;
    bool m_chosenDescending = false;
};

extern template class CBaseSrcData<CKvID>;
extern template class CTreeItemModelTemplate<CKvID>;
