// The thumbnail grid and the item table against plain Qt views doing the
// same work, opened on a folder device of movies and photos:
//   content_views_bench [--pair grid|grouped|groupedgrid|list] [rounds] [items...]
//       (default every pair, 5 rounds, 100000 and 1000000 items)
//   content_views_bench --device FOLDER ITEMS   writes the device only, so
//       that one side can be profiled: TESSARIN_DEVICES_DIR=FOLDER content_views_bench --side list
// Each side runs in a child process of its own per round (the order turns
// from round to round), without the device library's call log, as the
// program runs, its allocator set up as main sets it. Every side but the
// groupedgrid pair's is timed from the click that opens the page, as a
// person waits: the category's load and listing, the filling of the model,
// the view's first paint.
//   grid         the movies opened as the category page opens them: the
//                refresh work object (CRefreshExec, with the reload a page's
//                open asks for) loads and lists the category on a worker
//                (the GUI thread handling events meanwhile), the model takes
//                what it hands over; CIconView (no date groups)
//   gridpeer     the device library loads the category and lists its
//                children, the full ids are made and a QListView in icon
//                mode with uniformItemSizes (grid size of a tile), laid out
//                in batches of 1000 as ours, shows them, painting each
//                movie's name, read through the device library when first
//                asked, with the model's default picture
//   grouped      the photos (a date group every 24 photos) opened as the
//                grid is: what the refresh work object hands over, the
//                photos newest first with their days (every time read and
//                ordered on the worker), fills the model (listed days, then
//                the items); CIconView
//   groupedpeer  the lazy peer: the library's load and listing as gridpeer;
//                it orders nothing (the photos stay in the library's order,
//                newest first on this device) and reads the days of the
//                first 256 photos before it shows them, the others on a
//                thread of its own in batches as large as ours, appended as
//                rows as each batch is read; a QListView in icon mode, laid
//                out in batches as ours, with a header item as wide as a row
//                before the tiles of each day
//   groupedorderedpeer  like for like with ours: the library's load and
//                listing, then every photo's time read through the library
//                one by one and the photos ordered newest first (stable:
//                equal times keep the listed order), every row made, before
//                the same view shows them
//   groupedgrid  the grid's own part: CIconView handed the listed photos
//                without their days (the load and the listing before the
//                clock, the filling of the model in it): it reads the days
//                of the first screen at once and the others in batches on a
//                worker
//   groupedgridpeer  the lazy peer's view over the listed photos, its model
//                made in the clock
//   list         CItemListView over the movies, opened as grid
//   listpeer     the library's load and listing as gridpeer, then a
//                QTreeView with uniformRowHeights and rows of the list's
//                height painting the movies' four column texts, read through
//                the device library and formatted when a row is first asked
//                for, and a check box's picture before each name
// Peers read and format their texts inside the timed part and keep them, as
// the view object keeps what it read. Figures per side: first paint (from
// the click, or for the groupedgrid pair from the filling of the model, to
// the end of the view's first paint), the listing (from the end of the
// library's load to the model holding what the first paint shows: every
// item, but for groupedpeer the first 256 photos), full layout (to the last
// item placed; grouped: every day read and placed) and scrolling from top to
// bottom in 1000 even steps, each painted at once, and 600 wheel notches from
// the top (three single steps each), each painted. Reported: medians with min
// and max of each side, the ratio of ours to each peer (min / median / max
// over the rounds, each round's pair compared) and the machine load. Each
// side gives its free heap back to the system before the clock starts. Each
// side says on standard error how long its opening took and how long after
// it the first paint came.

#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "content/jobs/RefreshExec.h"
#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/IconView.h"
#include "content/views/ItemListView.h"
#include "core/controller/LoadedCategories.h"
#include "core/controller/UIController.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/text/DisplayText.h"
#include "shell/StartUp.h"
#include "support/BenchFigures.h"
#include "support/DeviceFixture.h"
#include "support/PaintCount.h"
#include "support/ProgramEnv.h"
#include "support/TestEnv.h"

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchfigures::loadAverage;
using benchfigures::median;

constexpr int Device = 1;
constexpr int Movies = 5;
constexpr int Photos = 17;
constexpr int ScrollSteps = 1000;
constexpr int WheelNotches = 600;

// Each pair: our side and its peers, each peer compared with ours.
struct Peer
{
    const char* side;
    const char* title;
};
struct Pair
{
    const char* name;
    const char* ours;
    std::vector<Peer> peers;
};
const Pair kPairs[] = {
    {"grid", "grid", {{"gridpeer", "grid (movies) from the click / icon view painting the names"}}},
    {"grouped",
     "grouped",
     {{"groupedpeer", "photos with date groups from the click / icon view with the same day headers, the photos"
                      " as listed, 256 days read before the first paint"},
      {"groupedorderedpeer", "photos with date groups from the click / icon view with the same day headers, every"
                             " time read and the photos ordered newest first before the first paint"}}},
    {"groupedgrid",
     "groupedgrid",
     {{"groupedgridpeer", "grid with date groups handed the listed photos / icon view with the same day headers"}}},
    {"list", "list", {{"listpeer", "list (movies) from the click / tree view painting the four texts"}}},
};

QString nameOf(const CKvID& id)
{
    std::wstring name;
    getStrAttr(id, L"A_NAME", &name);
    return QString::fromStdWString(name);
}

// The texts of items, read through the device library when a row is first
// asked for and kept; a picture beside the first column.
class LazyTexts : public QAbstractTableModel
{
public:
    // columns 1: the name; 4: name, date and time, size, length.
    LazyTexts(QVector<CKvID> ids, int columns, QPixmap picture)
        : m_ids(std::move(ids)), m_rows(m_ids.size()), m_columns(columns), m_picture(std::move(picture))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_ids.size();
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_columns;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return textsOf(index.row()).value(index.column());
        if (role == Qt::DecorationRole && index.column() == 0)
            return m_picture;
        return QVariant();
    }

private:
    const QStringList& textsOf(int row) const
    {
        QStringList& texts = m_rows[row];
        if (texts.isEmpty()) {
            const CKvID& id = m_ids.at(row);
            texts << nameOf(id);
            if (m_columns == 4) {
                int64_t time = 0, size = 0, length = 0;
                getIntAttr(id, L"A_CTIME", &time);
                getIntAttr(id, L"A_SZIE", &size);
                getIntAttr(id, L"ATT_TRACKLENGTH", &length);
                texts << dateTimeText(Device, time) << sizeText(quint64(size)) << durationText(length);
            }
        }
        return texts;
    }

    QVector<CKvID> m_ids;
    mutable QVector<QStringList> m_rows;
    int m_columns;
    QPixmap m_picture;
};

// A photo's "A_CTIME", read through the device library; 0 when it cannot be read.
int64_t timeOf(const CKvID& id)
{
    int64_t time = 0;
    getIntAttr(id, L"A_CTIME", &time);
    return time;
}

// Photos under a header row per day, in the order given. The days are read
// through the device library as the grid reads them: FirstRead photos when
// the model is made, the others on a thread of its own in batches of
// BatchRead, appended as rows on the GUI thread as each batch is read;
// photos handed with their times are not read again (all of them: every
// row is there when the model is made). The names when a tile is first
// asked for.
class DayGroups : public QAbstractListModel
{
public:
    static constexpr int FirstRead = 256;
    static constexpr int BatchRead = 16384;

    // times: those of the first photos, already read.
    DayGroups(const QVector<CKvID>& ids, QPixmap picture, QVector<int64_t> times = {})
        : m_ids(ids), m_times(std::move(times)), m_picture(std::move(picture))
    {
        m_rows = rowsOf(std::max(FirstRead, m_times.size()));
        m_allRead = m_read == m_ids.size();
        m_reader = std::thread([this] {
            while (m_read < m_ids.size()) {
                QVector<Row> rows = rowsOf(BatchRead);
                const bool last = m_read == m_ids.size();
                QMetaObject::invokeMethod(this, [this, rows = std::move(rows), last] {
                    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + rows.size() - 1);
                    m_rows += rows;
                    endInsertRows();
                    m_allRead = last;
                });
            }
        });
    }
    ~DayGroups() override { m_reader.join(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows.size();
    }
    bool isHeader(int row) const { return m_rows.at(row).id.isNull(); }
    bool allRead() const { return m_allRead; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        Row& row = m_rows[index.row()];
        if (role == Qt::DisplayRole) {
            if (row.text.isEmpty())
                row.text = nameOf(row.id);
            return row.text;
        }
        if (role == Qt::DecorationRole && !row.id.isNull())
            return m_picture;
        return QVariant();
    }

private:
    struct Row
    {
        CKvID id; // null: the header of a day
        QString text; // the day, or the name once read
    };

    // The rows of the next count photos: a header before each new day.
    QVector<Row> rowsOf(int count)
    {
        QVector<Row> rows;
        for (const int end = std::min<int>(m_read + count, m_ids.size()); m_read < end; ++m_read) {
            const CKvID& id = m_ids.at(m_read);
            const int64_t time = m_read < m_times.size() ? m_times.at(m_read) : timeOf(id);
            if (const int key = m_keys.keyOf(Device, time); key != m_day) {
                m_day = key;
                rows.append({CKvID(), dateText(Device, time)});
            }
            rows.append({id, QString()});
        }
        return rows;
    }

    const QVector<CKvID> m_ids;
    const QVector<int64_t> m_times;
    // The reader's: photos read, the day of the last one.
    int m_read = 0;
    int m_day = -1;
    DateKeys m_keys;
    mutable QVector<Row> m_rows;
    bool m_allRead = false;
    QPixmap m_picture;
    std::thread m_reader;
};

// The photos ordered newest first as the category page orders them, their
// times read one by one through the device library; equal times keep the
// listed order. Their times in the same order.
QVector<int64_t> orderNewestFirst(QVector<CKvID>& ids)
{
    struct Dated
    {
        int64_t time;
        CKvID id;
    };
    std::vector<Dated> dated;
    dated.reserve(static_cast<size_t>(ids.size()));
    for (const CKvID& id : ids)
        dated.push_back({timeOf(id), id});
    std::stable_sort(dated.begin(), dated.end(), [](const Dated& a, const Dated& b) {
        return static_cast<uint64_t>(a.time) > static_cast<uint64_t>(b.time);
    });
    QVector<int64_t> times;
    times.reserve(ids.size());
    for (int i = 0; i < ids.size(); ++i) {
        ids[i] = std::move(dated[static_cast<size_t>(i)].id);
        times << dated[static_cast<size_t>(i)].time;
    }
    return times;
}

// Tiles of the grid's size; a day's header as wide as a row, so that each
// day starts a row of its own.
class DayGroupDelegate : public QStyledItemDelegate
{
public:
    DayGroupDelegate(const DayGroups& groups, QListView* view) : QStyledItemDelegate(view), m_groups(groups) { }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* view = static_cast<QListView*>(parent());
        if (m_groups.isHeader(index.row()))
            return {view->viewport()->width() - 2 * view->spacing() - 1, CIconViewDelegate::HeaderBand};
        return {CIconViewDelegate::TileWidth, CIconViewDelegate::TileHeight};
    }

private:
    const DayGroups& m_groups;
};

// Rows of the list's height, so that both tables show as many rows.
class ListRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), CItemViewDelegate::RowHeight};
    }
};

// Movies and photos without files: names and creation times one hour apart
// (a date group of 24 photos; a million hours reach back to 1910), newest
// first as the pages sort them.
void writeDevice(const std::filesystem::path& root, int count)
{
    testsupport::DeviceFixture fixture(root);
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", Device, "Bench iPhone");
    fixture.write();
    for (int type : {Movies, Photos}) {
        std::string table = "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\tA_NAME:text\tA_CTIME:int64\n";
        table.reserve(static_cast<size_t>(count) * 48);
        const long long newest = 1700000000;
        for (int i = 1; i <= count; ++i)
            table += std::to_string(i) + "\t\t\t\t\t\t" + (type == Photos ? "IMG_" : "Movie ") + std::to_string(i)
                     + (type == Photos ? ".JPG\t" : "\t") + std::to_string(newest - (i - 1) * 3600LL) + "\n";
        phone.writeRawTable(type, table);
    }
}

struct Figures
{
    double firstPaint = 0;
    double listing = 0; // 0: not measured
    double layout = 0;
    double scroll = 0;
    double wheel = 0;
};
constexpr int FigureCount = 5;
const char* const kFigureNames[FigureCount] = {"first paint", "listing", "full layout", "scroll", "wheel"};

double figure(const Figures& f, int which)
{
    const double values[FigureCount] = {f.firstPaint, f.listing, f.layout, f.scroll, f.wheel};
    return values[which];
}

void loadCategory(int type)
{
    DevBridge_LoadCategory(CKvID(Device) + CKvID(type), CKvID(0)); // as the refresh work object loads it
}

// The category's items as full ids, listed after its load.
QVector<CKvID> listedItems(int type)
{
    const CKvID root = CKvID(Device) + CKvID(type);
    std::list<CKvID> children;
    DevBridge_GetChildren(root, L"", &children, CKvID(0));
    QVector<CKvID> ids;
    ids.reserve(static_cast<int>(children.size()));
    for (const CKvID& child : children)
        ids << root + child;
    return ids;
}

QVector<CKvID> itemsOf(int type)
{
    loadCategory(type);
    return listedItems(type);
}

// Every item has its place: tables lay all rows out before their first
// paint, batched grids go on after it, and grouped grids read the days of
// their rows meanwhile.
bool layoutDone(QAbstractItemView* view)
{
    if (auto* grid = qobject_cast<CIconView*>(view); grid && grid->iconDelegate()->readsDays())
        return false;
    if (auto* groups = dynamic_cast<DayGroups*>(view->model()); groups && !groups->allRead())
        return false;
    const int count = view->model()->rowCount();
    return qobject_cast<QTreeView*>(view) || view->visualRect(view->model()->index(count - 1, 0)).isValid();
}

// Work done from the click, before the view is shown: it may note the
// listing's figure, in milliseconds of the clock started at the click.
using Opening = std::function<void(const QElapsedTimer& clock, Figures& figures)>;

// Shows the view (after open, which runs inside the timed part) and prints its figures.
int measure(QAbstractItemView* view, const Opening& open = {});

// The owner of the tasks a side runs.
class TaskOwner : public CThreadOwerObj
{
};

// The device controller over the bench device, which is ready when it returns.
void startController()
{
    devbridgetest::setManualEvents(true);
    CUIController* controller = CUIController::instance();
    if (controller->init(nullptr) != 0)
        std::_Exit(1);
    // Blocking receivers of the device's events run on the GUI thread.
    std::thread step([] { devbridgetest::stepEvents(); });
    while (!controller->isDevReady(Device))
        QCoreApplication::processEvents();
    step.join();
}

// Opens the category as its page does: the refresh work object loads and
// lists it on a worker (the GUI thread handling events meanwhile) and the
// model takes what it hands over, the listed days first. The listing is
// timed from the end of the load, which a probe on the GUI thread sees
// within ProbeMs: a probe every millisecond took the worker's CPU time
// (the GUI thread's wakeups, 0.8 s of it in 9 s on a loaded machine).
void openAsThePage(const CKvID& category, CItemModel* model, const QElapsedTimer& clock, Figures& figures)
{
    constexpr int ProbeMs = 10;
    double loaded = -1;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (loaded < 0 && isCategoryLoaded(category))
            loaded = clock.nsecsElapsed() / 1e6;
    });
    probe.start(ProbeMs);
    auto exec = std::make_unique<CRefreshExec>(false);
    QObject::connect(exec.get(), &CRefreshExec::sigInitFinished, model,
                     [&](CKvID, QVector<CKvID> items, QVector<int> days) {
                         if (loaded < 0)
                             loaded = clock.nsecsElapsed() / 1e6;
                         if (!days.isEmpty())
                             model->setListedDays(items, days);
                         model->addItems(items, false);
                         figures.listing = clock.nsecsElapsed() / 1e6 - loaded;
                     });
    TaskOwner owner;
    if (DO_EXEC(nullptr, &owner, std::move(exec), &CRefreshExec::run, QVector<CKvID>{category}, true) != 0
        || model->rowCount() == 0)
        std::_Exit(4);
}

// Qt's icon view with tiles of the grid's size.
QListView* plainIconView()
{
    auto* plain = new QListView;
    plain->setViewMode(QListView::IconMode);
    plain->setIconSize(QSize(140, 140));
    return plain;
}

// The peers' opening from the click: the device library loads the
// category, its children are listed as full ids and model makes the view's
// model of them. The listing is timed from the end of the load.
template <typename MakeModel>
Opening peerOpening(QAbstractItemView* view, int type, MakeModel model)
{
    return [=](const QElapsedTimer& clock, Figures& figures) {
        loadCategory(type);
        const double loaded = clock.nsecsElapsed() / 1e6;
        QAbstractItemModel* made = model(listedItems(type));
        made->setParent(view);
        view->setModel(made);
        figures.listing = clock.nsecsElapsed() / 1e6 - loaded;
    };
}

// One side in this (child) process; prints its figures.
int runSide(const std::string& side)
{
    struct : IKvSink
    {
        int onEvent(const CKvID&, int) override { return 0; }
    } sink;
    const bool peer = side.size() > 4 && side.compare(side.size() - 4, 4, "peer") == 0;
    // Only the groupedgrid pair is handed its listed items: every other side
    // is timed from the click, the category's load and listing included.
    const bool handed = side == "groupedgrid" || side == "groupedgridpeer";
    if (!peer && !handed) {
        startController();
    } else {
        devbridgetest::setManualEvents(true);
        if (DevBridge_Init(&sink) != 0)
            return 1;
        devbridgetest::stepEvents();
    }
    const int type = side.compare(0, 7, "grouped") == 0 ? Photos : Movies;
    const CKvID root = CKvID(Device) + CKvID(type);
    const QVector<CKvID> ids = handed ? itemsOf(type) : QVector<CKvID>();
    if (handed && ids.isEmpty())
        return 2;

    CItemModel* model = CViewObj::createModel(root);
    const QPixmap picture = model->defaultPixmap(model->defaultPixmapKind());
    std::unique_ptr<QAbstractItemView> owner;
    if (side == "gridpeer" || side == "listpeer") {
        const bool grid = side == "gridpeer";
        delete model;
        // The list shows a check box before each name, not the item's picture.
        const QPixmap first = grid ? picture : checkStatePixmap(ItemUnchecked, false);
        if (grid) {
            auto* plain = plainIconView();
            plain->setUniformItemSizes(true);
            plain->setGridSize(QSize(CIconViewDelegate::TileWidth, CIconViewDelegate::TileHeight));
            plain->setLayoutMode(QListView::Batched);
            plain->setBatchSize(1000);
            owner.reset(plain);
        } else {
            auto* tree = new QTreeView;
            tree->setUniformRowHeights(true);
            tree->setItemDelegate(new ListRowDelegate(tree));
            owner.reset(tree);
        }
        return measure(owner.get(), peerOpening(owner.get(), type, [grid, first](QVector<CKvID> listed) {
                           return new LazyTexts(std::move(listed), grid ? 1 : 4, first);
                       }));
    }
    if (side == "groupedpeer" || side == "groupedorderedpeer" || side == "groupedgridpeer") {
        delete model;
        auto* plain = plainIconView();
        plain->setLayoutMode(QListView::Batched);
        plain->setBatchSize(1000);
        owner.reset(plain);
        const bool ordered = side == "groupedorderedpeer";
        const auto grouped = [plain, picture, ordered](QVector<CKvID> listed) {
            const QVector<int64_t> times = ordered ? orderNewestFirst(listed) : QVector<int64_t>();
            auto* groups = new DayGroups(listed, picture, times);
            plain->setItemDelegate(new DayGroupDelegate(*groups, plain));
            return groups;
        };
        if (handed)
            return measure(plain, [&](const QElapsedTimer&, Figures&) {
                QAbstractItemModel* groups = grouped(ids);
                groups->setParent(plain);
                plain->setModel(groups);
            });
        return measure(plain, peerOpening(plain, type, grouped));
    }
    if (side == "list") {
        auto* list = new CItemListView;
        list->setRootId(root);
        list->setModel(model);
        owner.reset(list);
    } else {
        auto* grid = new CIconView;
        grid->setRootId(root);
        grid->setModel(model);
        owner.reset(grid);
    }
    if (handed)
        return measure(owner.get(), [&](const QElapsedTimer&, Figures&) { model->addItems(ids, false); });
    return measure(owner.get(),
                   [&](const QElapsedTimer& clock, Figures& figures) { openAsThePage(root, model, clock, figures); });
}

int measure(QAbstractItemView* view, const Opening& open)
{
    view->resize(1000, 700);
    testsupport::PaintCount watch;
    view->viewport()->installEventFilter(&watch);

    Figures f;
    // Both sides start from a heap that holds no free pages: otherwise the
    // view's row array (40 MB for a million rows) lands in freed pages on
    // one side and in fresh ones on the other, and the first paint measures
    // the page faults of whichever side had less free heap left.
    malloc_trim(0);
    QElapsedTimer clock;
    clock.start();
    if (open)
        open(clock, f);
    const double prepared = clock.nsecsElapsed() / 1e6;
    view->show();
    while (watch.paints == 0)
        QCoreApplication::processEvents();
    f.firstPaint = clock.nsecsElapsed() / 1e6;
    if (open)
        std::fprintf(stderr, "model made in %.1f ms (listing %.1f ms), first paint %.1f ms after it\n", prepared,
                     f.listing, f.firstPaint - prepared);
    while (!layoutDone(view))
        QCoreApplication::processEvents();
    f.layout = clock.nsecsElapsed() / 1e6;

    QScrollBar* bar = view->verticalScrollBar();
    const int maximum = bar->maximum();
    clock.restart();
    for (int step = 0; step <= ScrollSteps; ++step) {
        bar->setValue(static_cast<int>(static_cast<long long>(maximum) * step / ScrollSteps));
        view->viewport()->repaint();
    }
    f.scroll = clock.nsecsElapsed() / 1e6;
    if (bar->value() != maximum)
        return 3;
    // Wheel notches (three single steps each) from the top, each painted:
    // tiles come into view and move on through it.
    bar->setValue(0);
    view->viewport()->repaint();
    clock.restart();
    for (int notch = 1; notch <= WheelNotches; ++notch) {
        bar->setValue(std::min(maximum, notch * 3 * bar->singleStep()));
        view->viewport()->repaint();
    }
    f.wheel = clock.nsecsElapsed() / 1e6;
    std::printf("%.3f %.3f %.3f %.3f %.3f\n", f.firstPaint, f.listing, f.layout, f.scroll, f.wheel);
    std::fflush(stdout);
    std::_Exit(0);
}

bool runChild(const QString& program, const char* side, Figures* out)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--side"), QLatin1String(side)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0) {
        std::printf("side %s failed (exit %d)\n", side, child.exitCode());
        return false;
    }
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (parts.size() != FigureCount)
        return false;
    *out = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble(), parts[4].toDouble()};
    return true;
}

// Ours against its peer, figure by figure.
void report(const char* title, const std::vector<Figures>& ours, const std::vector<Figures>& peer)
{
    std::printf("  %s\n", title);
    for (int which = 0; which < FigureCount; ++which) {
        if (figure(ours.front(), which) == 0 && figure(peer.front(), which) == 0)
            continue; // not measured for this pair
        std::vector<double> mine, other, ratio;
        for (size_t r = 0; r < ours.size(); ++r) {
            mine.push_back(figure(ours[r], which));
            other.push_back(figure(peer[r], which));
            ratio.push_back(mine.back() / other.back());
        }
        std::printf("    %-12s ours %9.1f ms (%.1f-%.1f)  peer %9.1f ms (%.1f-%.1f)", kFigureNames[which], median(mine),
                    *std::min_element(mine.begin(), mine.end()), *std::max_element(mine.begin(), mine.end()),
                    median(other), *std::min_element(other.begin(), other.end()),
                    *std::max_element(other.begin(), other.end()));
        std::printf("   ratio %.3f / %.3f / %.3f\n", *std::min_element(ratio.begin(), ratio.end()), median(ratio),
                    *std::max_element(ratio.begin(), ratio.end()));
    }
}

// pair: the name of one of kPairs, or empty for all of them.
int compare(const QString& program, const std::string& pair, int rounds, const std::vector<int>& counts)
{
    std::vector<const Pair*> pairs;
    std::vector<const char*> sides;
    for (const Pair& p : kPairs) {
        if (!pair.empty() && pair != p.name)
            continue;
        pairs.push_back(&p);
        for (const Peer& peer : p.peers)
            sides.push_back(peer.side);
        sides.push_back(p.ours);
    }
    std::printf("machine load before: %s\n", loadAverage().c_str());
    for (int count : counts) {
        const std::filesystem::path root = testsupport::makeTempDir("devices");
        writeDevice(root, count);
        qputenv("TESSARIN_DEVICES_DIR", QByteArray::fromStdString(root.string()));
        std::map<std::string, std::vector<Figures>> results;
        const int sideCount = static_cast<int>(sides.size());
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < sideCount; ++i) {
                const char* side = sides[(i + round) % sideCount];
                Figures f;
                if (!runChild(program, side, &f))
                    return 1;
                results[side].push_back(f);
            }
        }
        std::printf("\n%d items, %d rounds, %d scroll steps, %d wheel notches; median ms (min-max),"
                    " ratio ours / peer min / median / max\n",
                    count, rounds, ScrollSteps, WheelNotches);
        for (const Pair* p : pairs) {
            for (const Peer& peer : p->peers)
                report(peer.title, results[p->ours], results[peer.side]);
        }
        std::filesystem::remove_all(root);
        std::printf("machine load: %s\n", loadAverage().c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    limitAllocatorArenas(); // as main starts
    benchenv::ProgramEnv env;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--side")
        return runSide(args[1]);
    if (args.size() == 3 && args[0] == "--device") {
        writeDevice(args[1], std::atoi(args[2].c_str()));
        return 0;
    }
    std::string pair;
    if (args.size() >= 2 && args[0] == "--pair") {
        pair = args[1];
        if (std::none_of(std::begin(kPairs), std::end(kPairs), [&](const Pair& p) { return pair == p.name; })) {
            std::printf("unknown pair %s\n", pair.c_str());
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    const int rounds = !args.empty() ? std::atoi(args[0].c_str()) : 5;
    std::vector<int> counts;
    for (size_t i = 1; i < args.size(); ++i)
        counts.push_back(std::atoi(args[i].c_str()));
    if (counts.empty())
        counts = {100000, 1000000};
    return compare(QCoreApplication::applicationFilePath(), pair, rounds, counts);
}
