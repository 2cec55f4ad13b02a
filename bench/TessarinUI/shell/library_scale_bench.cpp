// A large library opened as a person opens it, through main's start-up
// (offscreen, or the display given):
//   library_scale_bench [runs] [--photos N] [--songs N] [--contacts N]
//       (default 5 runs, 50,000 photos, 20,000 songs, 20,000 contacts)
// The demo phone's tables are made that large (rows whose files are the
// demo's), the program starts and shows the phone's grid, which loads every
// category once (the files are in the system's cache then). Measured from
// the click on a category's type in its tile:
//   photos    until the first thumbnail of the first screen is loaded, and
//             until every tile of the first screen has its thumbnail
//   songs     until the song list lists every song, with its rows in view painted
//   contacts  until the contact list lists every contact, with its rows in view painted
// Each run is a process of its own after one warm-up run that is not
// counted. Reported: each run's figures, min / median / max over the runs,
// the peak resident memory and the machine load.

#include "LargeLibrary.h"
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/tasks/CoreMetaTypes.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "shell/StartUp.h"
#include "widgets/IconButton.h"

#include "support/BenchFigures.h"
#include "support/EventSpin.h"
#include "support/ProgramEnv.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmapCache>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using benchevents::spin;

struct Sizes
{
    int photos = 50000;
    int songs = 20000;
    int contacts = 20000;
};

// One run's figures, milliseconds from the click.
struct Figures
{
    double firstThumbnail = 0;
    double screenOfThumbnails = 0;
    double songs = 0;
    double contacts = 0;
    double peakMiB = 0;
};
constexpr int FigureCount = 5;
const char* const kFigureNames[FigureCount] = {"photos: first thumbnail", "photos: first screen", "songs listed",
                                               "contacts listed", "peak resident MiB"};

double* figure(Figures& f, int which)
{
    double* values[FigureCount] = {&f.firstThumbnail, &f.screenOfThumbnails, &f.songs, &f.contacts, &f.peakMiB};
    return values[which];
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "run stopped: %s\n", what.c_str());
    std::exit(1);
}

class Opener
{
public:
    explicit Opener(CCategoryPage* categories) : m_categories(categories), m_detail(categories->detailPage()) { }

    // The click on the type in its tile; the page shown and idle.
    CDetailPage* open(int type, QElapsedTimer& clock)
    {
        CCategoryTypeBtn* tile = m_categories->grid()->button(categoryOfType(type));
        clock.start();
        if (tile && tile->hitAreas().contains(type))
            looktest::openFromGrid(m_categories, categoryOfType(type), type);
        else // a type that the tile's menu opens
            emit m_categories->grid()->sigShowType(type);
        spin([&] { return m_detail->currentPage() == m_detail->pageOfType(type) && !m_detail->isBusy(); },
             ("the page of type " + std::to_string(type) + " did not open").c_str());
        return m_detail->currentPage();
    }

    // Back to the grid, as the tool bar's home button goes.
    void home()
    {
        CIconButton* button = m_detail->currentPage()->toolBar()->button(TBO_HOME);
        if (!button || !button->isEnabled())
            fail("no home button");
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

private:
    CCategoryPage* m_categories;
    CCategoryDetailPage* m_detail;
};

// The shown list of the page, or of a page within it (the songs of the
// music page), once it lists rows.
CItemListView* shownList(CDetailPage* page, int rows)
{
    QList<CDetailPage*> pages = page->findChildren<CDetailPage*>();
    pages.prepend(page);
    for (CDetailPage* p : pages) {
        if (p->listView() && p->listView()->isVisible() && p->model() && p->model()->rowCount() >= rows)
            return p->listView();
    }
    return nullptr;
}

// Milliseconds from the click until the list has painted its rows.
double listed(Opener& opener, int type, int rows)
{
    QElapsedTimer clock;
    CDetailPage* page = opener.open(type, clock);
    CItemListView* list = nullptr;
    spin([&] { return (list = shownList(page, rows)); }, "the list did not show its rows");
    list->viewport()->repaint(); // the rows in view, painted now if they were not yet
    const double ms = clock.nsecsElapsed() / 1e6;
    opener.home();
    return ms;
}

// The rows whose tiles lie on the grid's first screen.
std::vector<QModelIndex> firstScreen(CIconView* grid)
{
    std::vector<QModelIndex> shown;
    QAbstractItemModel* model = grid->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (grid->visualRect(index).top() >= grid->viewport()->height())
            break;
        shown.push_back(index);
    }
    return shown;
}

void photos(Opener& opener, int rows, Figures& out)
{
    QElapsedTimer clock;
    CDetailPage* page = opener.open(DT_Photo, clock);
    CIconView* grid = page->iconView();
    if (!grid)
        fail("no photo grid");
    CItemModel* model = page->model();
    std::vector<QModelIndex> shown;
    spin([&] { return grid->isVisible() && model->rowCount() >= rows && !(shown = firstScreen(grid)).empty(); },
         "the grid shows no tile");
    const auto loaded = [&](const QModelIndex& index) {
        QPixmap picture;
        return QPixmapCache::find(model->keyOf(index.data(ItemIdRole).value<CKvID>()), &picture);
    };
    spin([&] { return std::any_of(shown.begin(), shown.end(), loaded); }, "no thumbnail loaded");
    out.firstThumbnail = clock.nsecsElapsed() / 1e6;
    spin([&] { return std::all_of(shown.begin(), shown.end(), loaded); }, "the first screen did not load");
    out.screenOfThumbnails = clock.nsecsElapsed() / 1e6;
    opener.home();
}

// One run in this process: "figures" and the five numbers on one line.
int run(const Sizes& sizes)
{
    looktest::ShownProgram program;
    const std::filesystem::path phone = program.addDemoDevice("Demo iPhone", {"--index", "1"});
    benchlibrary::addPhotoRows(phone, sizes.photos);
    benchlibrary::addSongRows(phone, sizes.songs);
    benchlibrary::addContactRows(phone, sizes.contacts);
    program.open();
    if (!program.waitForDevice(120000))
        fail("the phone did not become ready");
    CCategoryPage* categories = program.showGridOf(1);
    if (!categories)
        fail("no grid");
    Opener opener(categories);
    Figures f;
    photos(opener, sizes.photos, f);
    f.songs = listed(opener, DT_Music, sizes.songs); // the music page, all songs first
    f.contacts = listed(opener, DT_Contact, sizes.contacts);
    f.peakMiB = benchfigures::peakResidentMiB();
    std::printf("figures");
    for (int i = 0; i < FigureCount; ++i)
        std::printf(" %.1f", *figure(f, i));
    std::printf("\n");
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; no teardown to wait for
}

// This program again with --run; its figures, or nothing when it failed.
std::optional<Figures> runChild(const char* self, const QStringList& sizeArgs)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QString::fromLocal8Bit(self), QStringList{QStringLiteral("--run")} + sizeArgs);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("figures "))
            continue;
        const QList<QByteArray> numbers = line.mid(8).split(' ');
        if (numbers.size() != FigureCount)
            return std::nullopt;
        Figures f;
        for (int i = 0; i < FigureCount; ++i)
            *figure(f, i) = numbers[i].toDouble();
        return f;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    limitAllocatorArenas(); // as main starts
    benchenv::ProgramEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv); // the look support reports through EXPECT
    Sizes sizes;
    int runs = 5;
    bool child = false;
    QStringList sizeArgs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        int* size = arg == "--photos"     ? &sizes.photos
                    : arg == "--songs"    ? &sizes.songs
                    : arg == "--contacts" ? &sizes.contacts
                                          : nullptr;
        if (size && i + 1 < argc) {
            *size = std::max(1, std::atoi(argv[++i]));
            sizeArgs << QString::fromStdString(arg) << QString::number(*size);
        } else if (arg == "--run") {
            child = true;
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    if (child)
        return run(sizes);

    std::printf("%d photos, %d songs, %d contacts; load at start %s\n", sizes.photos, sizes.songs, sizes.contacts,
                benchfigures::loadAverage().c_str());
    std::fflush(stdout);
    std::vector<Figures> all;
    for (int r = 0; r <= runs; ++r) {
        std::optional<Figures> f = runChild(argv[0], sizeArgs);
        if (!f) {
            std::fprintf(stderr, "run %d failed\n", r);
            return 1;
        }
        std::printf("%-8s", r == 0 ? "warm-up" : ("run " + std::to_string(r)).c_str());
        for (int i = 0; i < FigureCount; ++i)
            std::printf("  %s %.1f", kFigureNames[i], *figure(*f, i));
        std::printf("\n");
        std::fflush(stdout);
        if (r > 0)
            all.push_back(*f);
    }
    std::printf("min / median / max over %d runs (ms, peak in MiB):\n", runs);
    for (int i = 0; i < FigureCount; ++i) {
        std::vector<double> values;
        for (Figures& f : all)
            values.push_back(*figure(f, i));
        std::printf("  %-24s %9.1f / %9.1f / %9.1f\n", kFigureNames[i], *std::min_element(values.begin(), values.end()),
                    benchfigures::median(values), *std::max_element(values.begin(), values.end()));
    }
    std::printf("load at end %s\n", benchfigures::loadAverage().c_str());
    return 0;
}
