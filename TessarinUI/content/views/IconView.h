#pragma once

// The thumbnail grid of a category or album.
//
// CIconViewDelegate paints one tile: thumbnail, name, check mark, a type
// badge with the running time for videos and podcasts, two stacked squares
// for albums. In picture categories the grid is split into date groups:
// every creation date starts a new grid row (the last tile of a date is
// widened to the row's end) and the first tile of a date carries a header
// line with the group's check box, the date and the number of its items.
// The rows split into runs of rows of one day. The days the listing kept
// are taken at once; those the device must give are read at once for the
// rows in view and a view's height below them, and for the rest in batches
// on a worker of the task framework (CReadDaysExec), the runs growing from
// the top as the days come. Until then the rows below the runs are placed
// as plain tiles without a header, and a group's count is what was read of
// it so far; the questions about a whole group (groupIds, groupCheckStateOf,
// groupSize) and about one row (dateTextOf, isGroupStart) read what they
// need first. Every tile has the same size, so the delegate places the
// tiles of a date-grouped grid from the runs alone: a run of n tiles takes
// ceil(n / tiles per row) rows plus its header band, and a tile's place in
// its run gives its rectangle.
// While a new album is named, the delegate provides the name editor.
//
// CIconView shows the tiles. A date-grouped grid is placed by the delegate
// (places, hits, scrolling, selection and painting), so Qt keeps no
// geometry per tile; other grids are laid out by QListView. A click on a
// thumbnail toggles its check mark once the double-click interval has
// passed; a double click opens the photo viewer, or in the album list the
// album. Operations work on check states; Qt's selection only outlines
// tiles. GUI thread only.

#include "content/views/ViewObj.h"
#include "core/tasks/SyncTaskMgr.h"
#include "widgets/TextPainting.h"

#include <QHash>
#include <QListView>
#include <QPair>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVector>

class CIconViewDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Tile geometry (pixels).
    static constexpr int TileWidth = 175;
    static constexpr int TileHeight = 195;
    static constexpr int HeaderBand = 20; // above the tiles of a row that starts a date
    static constexpr int LeftMargin = 10; // the drawing area leaves it empty
    static constexpr int GroupCheckWidth = 156;
    static constexpr int EditorWidth = 140;
    static constexpr int EditorHeight = 20;

    // parent: the grid whose tiles it paints.
    explicit CIconViewDelegate(QListView* parent);
    ~CIconViewDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // 175 x 195; in a laid-out date-grouped grid the size of its place.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Date groups: pictures (not the album list or album tiles) group by
    // the day of their creation time.
    static bool isDateGrouped(const CKvID& id);
    // "yyyy/mm/dd" of the item's creation time.
    QString dateTextOf(const QModelIndex& index) const;
    bool isGroupStart(const QModelIndex& index) const;
    // Every item of the index's date, in row order.
    QVector<CKvID> groupIds(const QModelIndex& index) const;
    // 0 none checked, 1 some, 2 all; 0 without a model.
    int groupCheckStateOf(const QModelIndex& index) const;
    // Items of that date.
    int groupSize(const QString& dateText) const;
    // Whether days of rows are still being read on a worker (groups and
    // counts not yet complete).
    bool readsDays() const;

    // Where a shown tile's parts lie (its group check box with the date
    // next to it, its thumbnail), and whether point falls on them.
    QRect thumbnailRect(const QModelIndex& index) const;
    QRect groupCheckRect(const QModelIndex& index) const;
    bool hitsGroupCheck(const QModelIndex& index, const QPoint& point) const;
    bool hitsThumbnail(const QModelIndex& index, const QPoint& point) const;

    // Places of a date-grouped grid, in contents coordinates, for rows of
    // rowWidth: a run starts a row of tiles under a header band and fills
    // rows of tilesPerRow tiles; the first tile of a date is HeaderBand
    // taller; a run's last tile but the list's last reaches the row's end.
    void layOut(int rowWidth);
    // None (and no header bands) before the first layOut since the rows changed.
    QRect placeOf(int row) const;
    // The row whose place holds point, or -1.
    int rowAt(const QPoint& point) const;
    // The row of the row of tiles at point's height nearest to it; -1
    // above or below the tiles.
    int rowNear(const QPoint& point) const;
    // First and last row of the rows of tiles that meet the heights top to
    // bottom; first > last when none do.
    QPair<int, int> rowsBetween(int top, int bottom) const;
    int contentsHeight() const;

    // Forgets the layout and every date read.
    void clearAll();

    // The album name editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    QWidget* currentEditor() const { return m_editor; }
    QString currentEditorText() const { return m_editorText; }
    // Ends the editing: the name is submitted, or reverted when empty.
    void closeNameEditor(QWidget* editor = nullptr);

private slots:
    void onTextChanged(const QString& text);
    void onDestroyed();

private:
    QListView* view() const;
    bool hasViewObj() const;
    // Takes the day of every row the listing kept, reads those of the first
    // screen and starts reading the others; splits the rows into runs of one day.
    void readGroups() const;
    void forgetGroups() const;
    // How many days are read at once when the rows are new: those of the
    // rows in view and a view's height below them, at least DaysReadAtOnce.
    int rowsReadAtOnce() const;
    // Rows from first on whose day is unread, up to last and at most limit of them.
    QVector<int> unreadRows(int first, int last, int limit) const;
    QVector<CKvID> idsOfRows(const QVector<int>& rows) const;
    // Reads the days of those rows at once.
    void readDaysOf(const QVector<int>& rows) const;
    // Reads at once every unread day of the rows up to row (INT_MAX: of all).
    void readDaysThrough(int row) const;
    // Runs the next batch of unread days on a worker, unless one runs.
    void startDayBatch() const;
    // A batch's days arrived.
    void takeDays(const QVector<int>& rows, const QVector<int>& days);
    // Extends the runs over the rows below them whose days are known; the
    // rows still unread below them form one run without a group.
    void extendRuns() const;
    // The runs grew: the grid is laid out again if it was.
    void relayOut() const;
    // Every item of a group as far as its days are read, in row order.
    QVector<CKvID> idsOfGroup(int group) const;
    // Whether a run is a date's (not the rows still unread), with a header band.
    bool hasHeader(int run) const;
    // The run that holds row, or -1.
    int runOfRow(int row) const;
    int groupOfRow(int row) const;
    // The grid is laid out for the rows as they are.
    bool isLaidOut() const;
    // Whether row, laid out, starts its run or lies in its run's first row of tiles.
    bool startsRun(int row) const;
    bool underHeader(int row) const;
    int tilesPerRow(int rowWidth) const;
    // Height of a row of tiles with the spacing below it.
    int tileRowStep(bool header) const;
    // The run and its row of tiles at height y; run -1 outside the tiles.
    QPair<int, int> tileRowAt(int y) const;
    // Top of a run's row of tiles.
    int tileRowTop(int run, int tileRow) const;
    // The tile's drawing area in an item rectangle.
    QRect tileRect(const QRect& itemRect, int row) const;
    static QRect thumbnailIn(const QRect& tile);
    void paintTile(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                   const CKvID& id) const;
    void paintGroupHeader(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const QRect& tile, const QRect& thumbnail) const;
    QString nameOf(const QModelIndex& index, const CKvID& id, CViewObj* viewer) const;
    // IsVideoRole, read once per row.
    bool isVideoRow(const QModelIndex& index) const;

    QPointer<QWidget> m_editor;
    QString m_editorText;
    QPixmap m_checkMark;
    // The names under the tiles as last shaped.
    mutable ElidedTextCache m_names;

    // Days of rows are read at once up to this many (and for the first
    // screen), the others on a worker in batches of DaysPerBatch.
    static constexpr int DaysReadAtOnce = 256;
    static constexpr int DaysPerBatch = 16384;

    // The rows' days, read for rowCount rows (-1: not read). Runs: their
    // first rows ascending, then the row count; the date group of each (-1
    // for the rows still unread, the last run then).
    mutable int m_groupsRead = -1;
    mutable bool m_grouped = false; // the rows are date-grouped pictures
    mutable QVector<int> m_runStart;
    mutable QVector<int> m_runGroup;
    // While days are read: the rows' ids and days (UnreadDay: not yet), the
    // rows from the top the runs cover, whether a batch runs, and its owner.
    mutable QVector<CKvID> m_rowIds;
    mutable QVector<int> m_rowDays;
    mutable int m_daysKnown = 0;
    mutable bool m_batchRunning = false;
    mutable CThreadOwerObj m_dayReads;
    // Per group: its dateKey, runs and item count.
    mutable QVector<int> m_groupDay;
    mutable QVector<QVector<int>> m_groupRuns;
    mutable QVector<int> m_groupCount;
    mutable QHash<int, int> m_groupOfDay; // dateKey -> group
    // Per row: 0 unread, 1 not a video, 2 a video.
    mutable QVector<qint8> m_rowVideo;

    // The layout: the rows it was made for (-1: none), its row width and
    // tiles per row, the
    // top of each run's first row of tiles and, one more, the contents' height.
    int m_laidOutRows = -1;
    int m_rowWidth = 0;
    int m_perRow = 1;
    QVector<int> m_runTop;
};

class CIconView : public QListView, public CViewObj
{
    Q_OBJECT

public:
    explicit CIconView(QWidget* parent = nullptr);
    ~CIconView() override;

    // Empties the model, the delegate's dates and layout and the cell
    // caches; the page calls it before it fills the model anew.
    void clearView();
    CIconViewDelegate* iconDelegate() const { return m_delegate; }
    // How long a single click waits for a second one before it toggles.
    int clickDelay() const { return m_clickTimer.interval(); }
    // The width the grid's rows wrap at (kept until the next resize).
    int layoutWidth() const;
    // Whether the delegate places the tiles (a date-grouped grid).
    bool placesByDate() const { return m_byDate; }

    // The view owns the model from now on.
    void setModel(CItemModel* model) override;
    QAbstractItemModel* model() const override;
    bool isVisible() const override;
    // Whether the index's tile lay in the area last painted.
    bool isIndexVisible(const QModelIndex& index) const override;
    void scrollToTop() override;

    // A date-grouped grid answers these from the delegate's places.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void doItemsLayout() override;

signals:
    // Check states changed through the view; also sent whenever it is shown.
    void sigNodeChecked();
    // An album tile of the album list was double-clicked.
    void sigViewAlubms(CKvID album);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void verticalScrollbarValueChanged(int value) override;

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void onTimeout();
    void onContentChanged();

private:
    void checksChanged();
    // A tile's rectangle in contents coordinates.
    QRect contentsRectOf(const QModelIndex& index) const;
    // Paints the tiles of a date-grouped grid that meet area (contents coordinates).
    void paintPlacedTiles(const QRect& area);
    void setHover(const QModelIndex& index);

    CIconViewDelegate* m_delegate;
    bool m_byDate = false;
    // The tile under the mouse in a date-grouped grid.
    QPersistentModelIndex m_hover;
    mutable int m_layoutWidth = -1;
    QRect m_lastPaintedRect;
    QTimer m_clickTimer;
    QPersistentModelIndex m_pendingIndex;
    // The state a pending group click gives the whole date; -1 for a
    // pending click on a thumbnail.
    int m_pendingGroupState = -1;
};
