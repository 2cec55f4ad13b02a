// The thumbnail grid and the item table against plain Qt views over the
// same item model, filled from a folder device of movies and photos:
//   content_views_bench [rounds] [items...]     (default 5 rounds, 100000 and 1000000 items)
// Sides, each in a child process of its own per round (the order turns from
// round to round):
//   grid      CIconView over the movies (no date groups)
//   grouped   CIconView over the photos (a date group every 24 photos)
//   list      CItemListView over the movies
//   plain     QListView in icon mode with uniformItemSizes (grid size of a tile) over the movies
//   plain17   the same over the photos
//   tree      QTreeView with uniformRowHeights over the movies
//   textgrid  the plain icon view over a table model of the movies' names,
//             read beforehand, with the model's default picture
//   texttree  the plain tree view over a table model of the movies' four
//             column texts, read and formatted beforehand
// The text sides show what Qt's own views take to paint the same texts.
// Figures per side: first paint (show to the end of the first paint of the
// view), full layout (to the last item placed) and scrolling from top to
// bottom in 1000 even steps, each painted at once, and 600 wheel notches
// from the top (three single steps each), each painted. Reported: medians, the
// ratio of ours to plain (min / median / max over the rounds) and the
// machine load.

#include "content/IconView.h"
#include "content/ItemListView.h"
#include "BenchFigures.h"
#include "content/CellValues.h"
#include "content/ItemModel.h"
#include "core/device/DeviceGateway.h"
#include "core/text/DisplayText.h"
#include "core/tasks/CoreMetaTypes.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "support/DeviceFixture.h"
#include "support/TestEnv.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <map>
#include <string>
#include <vector>

namespace {

using benchfigures::loadAverage;
using benchfigures::median;

constexpr int Device = 1;
constexpr int Movies = 5;
constexpr int Photos = 17;
constexpr int ScrollSteps = 1000;
constexpr int WheelNotches = 600;
const char* const kSides[] = {"plain", "grid", "plain17", "grouped", "tree", "list", "textgrid", "texttree"};

// Texts read and formatted beforehand, one row per item.
class TextTable : public QAbstractTableModel
{
public:
    TextTable(QVector<QStringList> rows, QPixmap picture) : m_rows(std::move(rows)), m_picture(std::move(picture)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows.size(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return m_rows.at(index.row()).value(index.column());
        if (role == Qt::DecorationRole && index.column() == 0)
            return m_picture;
        return QVariant();
    }

private:
    QVector<QStringList> m_rows;
    QPixmap m_picture;
};

QVector<QStringList> movieTexts(const QVector<CKvID>& ids)
{
    QVector<QStringList> rows;
    rows.reserve(ids.size());
    for (const CKvID& id : ids) {
        std::wstring name;
        getStrAttr(id, L"A_NAME", &name);
        int64_t time = 0, size = 0, length = 0;
        getIntAttr(id, L"A_CTIME", &time);
        getIntAttr(id, L"A_SZIE", &size);
        getIntAttr(id, L"ATT_TRACKLENGTH", &length);
        rows << QStringList{QString::fromStdWString(name), dateTimeText(Device, time), sizeText(quint64(size)),
                            durationText(length)};
    }
    return rows;
}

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
            table += std::to_string(i) + "\t\t\t\t\t\t" + (type == Photos ? "IMG_" : "Movie ") + std::to_string(i) +
                     (type == Photos ? ".JPG\t" : "\t") + std::to_string(newest - (i - 1) * 3600LL) + "\n";
        phone.writeRawTable(type, table);
    }
}

struct Figures
{
    double firstPaint = 0;
    double layout = 0;
    double scroll = 0;
    double wheel = 0;
};
constexpr int FigureCount = 4;
const char* const kFigureNames[FigureCount] = {"first paint", "full layout", "scroll", "wheel"};

double figure(const Figures& f, int which)
{
    const double values[FigureCount] = {f.firstPaint, f.layout, f.scroll, f.wheel};
    return values[which];
}

// Counts the paints of a viewport; the paint itself runs within the same
// round of event handling.
class PaintWatch : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

QVector<CKvID> itemsOf(int type)
{
    const CKvID root = CKvID(Device) + CKvID(type);
    DevBridge_LoadCategory(root, CKvID(1070));
    std::list<CKvID> children;
    DevBridge_GetChildren(root, L"", &children, CKvID(0));
    QVector<CKvID> ids;
    ids.reserve(static_cast<int>(children.size()));
    for (const CKvID& child : children)
        ids << root + child;
    return ids;
}

// Every item has its place: tables lay all rows out before their first
// paint, batched grids go on after it.
bool layoutDone(QAbstractItemView* view, int count)
{
    return qobject_cast<QTreeView*>(view) || view->visualRect(view->model()->index(count - 1, 0)).isValid();
}

int measure(QAbstractItemView* view, int count);

// Qt's icon view with tiles of the grid's size, one size for all items.
QListView* plainIconView()
{
    auto* plain = new QListView;
    plain->setViewMode(QListView::IconMode);
    plain->setUniformItemSizes(true);
    plain->setIconSize(QSize(140, 140));
    plain->setGridSize(QSize(CIconViewDelegate::TileWidth, CIconViewDelegate::TileHeight));
    return plain;
}

// One side in this (child) process; prints its figures.
int runSide(const std::string& side)
{
    struct : IKvSink {
        int onEvent(const CKvID&, int) override { return 0; }
    } sink;
    devbridgetest::setManualEvents(true);
    if (DevBridge_Init(&sink) != 0)
        return 1;
    devbridgetest::stepEvents();
    const int type = side == "grouped" || side == "plain17" ? Photos : Movies;
    const CKvID root = CKvID(Device) + CKvID(type);
    const QVector<CKvID> ids = itemsOf(type);
    if (ids.isEmpty())
        return 2;

    CItemModel* model = CViewObj::createModel(root);
    QAbstractItemView* view = nullptr;
    std::unique_ptr<QAbstractItemView> owner;
    if (side == "textgrid" || side == "texttree") {
        auto* texts = new TextTable(movieTexts(ids), model->defaultPixmap(model->defaultPixmapKind()));
        if (side == "texttree") {
            auto* tree = new QTreeView;
            tree->setUniformRowHeights(true);
            view = tree;
        } else {
            view = plainIconView();
        }
        view->setModel(texts);
        texts->setParent(view);
        delete model;
        owner.reset(view);
        return measure(view, ids.size());
    }
    if (side == "grid" || side == "grouped") {
        auto* grid = new CIconView;
        grid->setRootId(root);
        grid->setModel(model);
        view = grid;
    } else if (side == "list") {
        auto* list = new CItemListView;
        list->setRootId(root);
        list->setModel(model);
        view = list;
    } else if (side == "tree") {
        auto* tree = new QTreeView;
        tree->setUniformRowHeights(true);
        tree->setModel(model);
        model->setParent(tree);
        view = tree;
    } else {
        view = plainIconView();
        view->setModel(model);
        model->setParent(view);
    }
    owner.reset(view);
    model->addItems(ids, false);
    return measure(view, ids.size());
}

// Shows the filled view and prints its figures.
int measure(QAbstractItemView* view, int count)
{
    view->resize(1000, 700);
    PaintWatch watch;
    view->viewport()->installEventFilter(&watch);

    Figures f;
    QElapsedTimer clock;
    clock.start();
    view->show();
    while (watch.paints == 0)
        QCoreApplication::processEvents();
    f.firstPaint = clock.nsecsElapsed() / 1e6;
    while (!layoutDone(view, count))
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
    std::printf("%.3f %.3f %.3f %.3f\n", f.firstPaint, f.layout, f.scroll, f.wheel);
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
    *out = {parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble(), parts[3].toDouble()};
    return true;
}

void report(const char* title, const std::vector<Figures>& ours, const std::vector<Figures>& theirs)
{
    std::printf("  %s\n", title);
    for (int which = 0; which < FigureCount; ++which) {
        std::vector<double> mine, other, ratio;
        for (size_t r = 0; r < ours.size(); ++r) {
            const double a = figure(ours[r], which);
            const double b = figure(theirs[r], which);
            mine.push_back(a);
            other.push_back(b);
            ratio.push_back(a / b);
        }
        std::printf("    %-12s ours %9.1f ms (min %.1f max %.1f)  plain %9.1f ms   ratio %.3f / %.3f / %.3f\n",
                    kFigureNames[which], median(mine), *std::min_element(mine.begin(), mine.end()),
                    *std::max_element(mine.begin(), mine.end()), median(other),
                    *std::min_element(ratio.begin(), ratio.end()), median(ratio),
                    *std::max_element(ratio.begin(), ratio.end()));
    }
}

int compare(const QString& program, int rounds, const std::vector<int>& counts)
{
    std::printf("machine load before: %s\n", loadAverage().c_str());
    for (int count : counts) {
        const std::filesystem::path root = testsupport::makeTempDir("devices");
        writeDevice(root, count);
        qputenv("TESSARIN_DEVICES_DIR", QByteArray::fromStdString(root.string()));
        std::map<std::string, std::vector<Figures>> results;
        constexpr int sideCount = static_cast<int>(std::size(kSides));
        for (int round = 0; round < rounds; ++round) {
            for (int i = 0; i < sideCount; ++i) {
                const char* side = kSides[(i + round) % sideCount];
                Figures f;
                if (!runChild(program, side, &f))
                    return 1;
                results[side].push_back(f);
            }
        }
        std::printf("\n%d items, %d rounds, %d scroll steps; median ms, ratio ours / plain min / median / max\n",
                    count, rounds, ScrollSteps);
        report("grid (movies) / plain icon view", results["grid"], results["plain"]);
        report("grid with date groups (photos) / plain icon view", results["grouped"], results["plain17"]);
        report("list (movies) / plain icon view", results["list"], results["plain"]);
        report("list (movies) / plain tree view", results["list"], results["tree"]);
        report("grid (movies) / plain icon view painting the names", results["grid"], results["textgrid"]);
        report("list (movies) / plain tree view painting the texts", results["list"], results["texttree"]);
        std::filesystem::remove_all(root);
        std::printf("machine load: %s\n", loadAverage().c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    testsupport::TestEnv env;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--side")
        return runSide(args[1]);
    const int rounds = !args.empty() ? std::atoi(args[0].c_str()) : 5;
    std::vector<int> counts;
    for (size_t i = 1; i < args.size(); ++i)
        counts.push_back(std::atoi(args[i].c_str()));
    if (counts.empty())
        counts = {100000, 1000000};
    return compare(QCoreApplication::applicationFilePath(), rounds, counts);
}
