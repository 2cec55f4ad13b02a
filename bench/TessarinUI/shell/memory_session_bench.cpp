// Memory over a scripted session of the program as main starts it, with the
// two demo devices of ./build.sh run (offscreen, or the display given):
//   memory_session_bench [rounds] [--photos N] [--arenas-unlimited] [--drop-pixmap-cache]
//                                                                       (default 20 rounds)
// One round, on each device: every category of the grid opened (a click on
// its type in the tile, the others as the tiles' menus ask for them) and
// back to the grid; photos exported to a PC folder and imported again (the
// imported ones deleted, so every round starts from the same device); the
// photo viewer opened over the first photo, stepped and closed; the contact
// and note editors opened and cancelled. --photos N gives the phone N photos
// (the large-library case; contacts are opened first and measured alone).
// Printed: resident memory (now and peak) and the heap in use 2 s after
// start and after every round, with the widgets whose count changed
// (--drop-pixmap-cache empties Qt's pixmap cache before each figure, which
// every refresh of a category does too, so that it leaves out what the
// bounded cache holds at that moment). The
// process ends right after the last round, so that under heaptrack the
// "leaked" figure is the heap in use then, and two runs of different
// lengths compare by allocator:
//   heaptrack -o r2 build/bench/memory_session_bench 2
//   heaptrack -o r20 build/bench/memory_session_bench 20
//   heaptrack_print -d r2.zst r20.zst

#include "LargeLibrary.h"
#include "ScriptedFileDialogs.h"
#include "ShownProgram.h"

#include "content/models/BaseItemModel.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ImageViewer.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "shell/MainWin.h"
#include "shell/StartUp.h"
#include "transfer/TransforWizard.h"
#include "widgets/FakeDlg.h"
#include "widgets/IconButton.h"

#include "support/BenchFigures.h"
#include "support/PopupAnswerer.h"
#include "support/ProgramEnv.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using benchfigures::heapMiB;
using benchfigures::statusMiB;
using looktest::ShownProgram;
using testsupport::PopupAnswer;

// Widgets by class; the classes whose count changed since the last report are printed.
void reportWidgetChanges()
{
    static std::map<std::string, int> last;
    std::map<std::string, int> now;
    for (const QWidget* w : QApplication::allWidgets())
        ++now[w->metaObject()->className()];
    if (!last.empty()) {
        for (const auto& [name, count] : now) {
            if (count != last[name])
                std::printf("    %s %+d\n", name.c_str(), count - last[name]);
        }
        for (const auto& [name, count] : last) {
            if (!now.count(name))
                std::printf("    %s %+d\n", name.c_str(), -count);
        }
    }
    last = std::move(now);
}

// Resident KiB of this process by kind of mapping: "[heap]", "[stack]",
// "anon" (arenas of other threads, thread stacks, large blocks), shared
// memory, or the file mapped.
std::map<std::string, long> residentByMapping()
{
    std::map<std::string, long> out;
    std::ifstream smaps("/proc/self/smaps");
    std::string kind;
    for (std::string line; std::getline(smaps, line);) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
            // "start-end perms offset dev inode   [path]"
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode;
            std::getline(fields >> std::ws, path);
            kind = path;
            if (path.empty()) {
                // The arenas of other threads start at 64 MiB boundaries.
                const unsigned long start = std::stoul(range.substr(0, range.find('-')), nullptr, 16);
                kind = perms.size() > 3 && perms[3] == 's' ? "anon: shared"
                       : start % (64ul << 20) == 0         ? "anon: arena"
                                                           : "anon: other (thread stacks, large blocks)";
            }
        } else if (line.rfind("Rss:", 0) == 0) {
            out[kind] += std::atol(line.c_str() + 4);
        }
    }
    return out;
}

// Free bytes held inside the allocator's arenas and the number of arenas.
void reportArenas()
{
    const struct mallinfo2 info = mallinfo2();
    char* text = nullptr;
    size_t size = 0;
    int arenas = 0;
    if (FILE* xml = open_memstream(&text, &size)) {
        malloc_info(0, xml);
        std::fclose(xml);
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
            ++arenas;
        std::free(text);
    }
    std::printf("    allocator: %d arenas, %.1f MiB free inside them, %.1f MiB in mapped blocks\n", arenas,
                static_cast<double>(info.fordblks) / (1024.0 * 1024.0),
                static_cast<double>(info.hblkhd) / (1024.0 * 1024.0));
}

// The mappings whose resident size changed by 256 KiB or more since the last report.
void reportMappingChanges()
{
    static std::map<std::string, long> last;
    const std::map<std::string, long> now = residentByMapping();
    if (!last.empty()) {
        std::map<std::string, long> change;
        for (const auto& [name, kib] : now)
            change[name] = kib - (last.count(name) ? last.at(name) : 0);
        for (const auto& [name, kib] : last)
            if (!now.count(name))
                change[name] = -kib;
        for (const auto& [name, kib] : change)
            if (std::abs(kib) >= 256)
                std::printf("    resident %+8.1f MiB  %s (now %.1f MiB)\n", kib / 1024.0, name.c_str(),
                            (now.count(name) ? now.at(name) : 0) / 1024.0);
    }
    last = now;
}

bool g_dropPixmapCache = false;

void report(const char* when)
{
    if (g_dropPixmapCache)
        CBaseItemModel::emptyPixmapCache();
    malloc_trim(0);
    std::printf("%-22s resident %7.1f MiB   peak %7.1f MiB   heap in use %7.1f MiB   widgets %d\n", when,
                statusMiB("VmRSS:"), statusMiB("VmHWM:"), heapMiB(), QApplication::allWidgets().size());
    reportWidgetChanges();
    reportArenas();
    reportMappingChanges();
    std::fflush(stdout);
}

class Session
{
public:
    Session(ShownProgram& program, QString pc) : m_program(program), m_pc(std::move(pc))
    {
        m_popups.passOver([](QWidget* w) { return qobject_cast<CTransforWizard*>(w) != nullptr; });
    }

    void round()
    {
        for (int device : {1, 2}) {
            showGridOf(device);
            openEveryCategory();
            exportAndImport();
            viewPhotos();
            editRecords();
            home();
        }
    }

    // The category of a device's grid, as a click on it opens it.
    CDetailPage* open(int device, int type)
    {
        showGridOf(device);
        return open(type);
    }

private:
    void showGridOf(int device)
    {
        if (!(m_categories = m_program.showGridOf(device)))
            fail("the grid of device " + std::to_string(device));
        m_detail = m_categories->detailPage();
    }

    CDetailPage* open(int type)
    {
        home();
        CCategoryTypeBtn* tile = m_categories->grid()->button(categoryOfType(type));
        if (tile && tile->hitAreas().contains(type))
            looktest::openFromGrid(m_categories, categoryOfType(type), type);
        else
            emit m_categories->grid()->sigShowType(type);
        if (!testsupport::waitUntil(
                [&] { return m_detail->currentPage() == m_detail->pageOfType(type) && !m_detail->isBusy(); }, 60000))
            fail("opening type " + std::to_string(type));
        return m_detail->currentPage();
    }

    [[noreturn]] static void fail(const std::string& what)
    {
        std::fprintf(stderr, "session stopped: %s\n", what.c_str());
        std::exit(1);
    }

    void home()
    {
        if (m_categories->currentIndex() == 1)
            press(m_detail->currentPage(), TBO_HOME);
    }

    static void press(CDetailPage* page, int code)
    {
        CIconButton* button = page->toolBar()->button(code);
        if (!button || !button->isEnabled())
            fail("tool bar button " + std::to_string(code));
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    void openEveryCategory()
    {
        for (int type = DT_First; type <= DT_Last; ++type) {
            if (m_detail->pageOfType(type))
                open(type);
        }
    }

    static QVector<CKvID> itemIds(CDetailPage* page)
    {
        QVector<CKvID> ids;
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
            if (id.size() > 8)
                ids << id;
        }
        return ids;
    }

    void waitForTransfer()
    {
        if (!testsupport::waitUntil([&] { return !m_detail->findChild<CTransforWizard*>() && !m_detail->isBusy(); },
                                    120000))
            fail("a transfer window");
    }

    void exportAndImport()
    {
        QDir(m_pc).removeRecursively();
        QDir().mkpath(m_pc);
        CDetailPage* photos = open(DT_Photo);
        const QVector<CKvID> before = itemIds(photos);
        photos->model()->setCheckStates(before.mid(0, 3), 2);
        m_dialogs.answers = QStringList{m_pc};
        press(photos, TBO_DEVICE_TO_PC);
        waitForTransfer();
        photos->model()->setCheckStates(before.mid(0, 3), 0);

        QStringList files;
        for (QDirIterator it(m_pc, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        if (files.isEmpty())
            fail("nothing exported");
        m_dialogs.answers = QStringList{files.join(QLatin1Char('|'))};
        press(photos, TBO_PC_TO_DEVICE);
        waitForTransfer();
        if (!testsupport::waitUntil([&] { return itemIds(photos).size() == before.size() + files.size(); }, 60000))
            fail("the imported photos are not listed");

        QVector<CKvID> added;
        for (const CKvID& id : itemIds(photos)) {
            if (!before.contains(id))
                added << id;
        }
        photos->model()->setCheckStates(added, 2);
        m_popups.answerNext(PopupAnswer::press(QObject::tr("Yes")));
        press(photos, TBO_DELETE);
        if (!testsupport::waitUntil([&] { return !m_detail->isBusy() && itemIds(photos).size() == before.size(); },
                                    60000))
            fail("the imported photos were not deleted");
    }

    void viewPhotos()
    {
        CDetailPage* photos = open(DT_Photo);
        CIconView* grid = photos->iconView();
        if (!grid || !testsupport::waitUntil([&] { return grid->isVisible(); }))
            fail("the photo grid");
        // The viewer loads inside its own wait: it is stepped from a timer,
        // so that no answer waits on a load it holds up.
        QPointer<ImageViewer> shown;
        m_popups.answerNext(PopupAnswer::run([&shown](QWidget* popup) {
            if (!(shown = qobject_cast<ImageViewer*>(popup)))
                fail("no photo viewer");
        }));
        int steps = 0;
        QTimer stepper;
        QObject::connect(&stepper, &QTimer::timeout, [&] {
            if (!shown || !shown->isVisible() || shown->isLoading())
                return;
            if (steps++ < 3)
                shown->bottomArea()->nextButton()->click();
            else
                shown->reject();
        });
        stepper.start(20);
        const int answered = m_popups.count();
        QModelIndex first;
        for (int row = 0; row < photos->model()->rowCount() && !first.isValid(); ++row) {
            const QModelIndex index = photos->model()->index(row, 0);
            if (index.data(ItemIdRole).value<CKvID>().size() > 8)
                first = index;
        }
        // What a double click on the photo's tile runs.
        ImageViewer viewer(grid->rootId(), first, grid);
        viewer.exec();
        stepper.stop();
        if (m_popups.count() == answered)
            fail("the viewer did not show");
        if (steps <= 3)
            fail("the viewer closed before three steps");
    }

    void editRecords()
    {
        for (int type : {DT_Contact, DT_Note}) {
            CDetailPage* page = open(type);
            CItemListView* list = page->listView();
            if (!list)
                fail("the list of type " + std::to_string(type));
            QModelIndex item;
            for (int row = 0; row < page->model()->rowCount() && !item.isValid(); ++row) {
                const QModelIndex index = page->model()->index(row, 0);
                if (typeOfId(index.data(ItemIdRole).value<CKvID>()) == type)
                    item = index;
            }
            bool closed = false;
            // The editor runs its own loop inside the page; cancelled once shown.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&] {
                for (CFakeDlg* editor : page->findChildren<CFakeDlg*>()) {
                    if (editor->isVisible() && editor->isRunning()) {
                        editor->cancel();
                        closed = true;
                    }
                }
            });
            closer.start(20);
            list->setCurrentIndex(item);
            list->viewItem(item);
            closer.stop();
            if (!closed)
                fail("no editor of type " + std::to_string(type));
            QCoreApplication::processEvents();
        }
    }

    ShownProgram& m_program;
    QString m_pc;
    CCategoryPage* m_categories = nullptr;
    CCategoryDetailPage* m_detail = nullptr;
    ScriptedFileDialogs m_dialogs;
    testsupport::PopupAnswerer m_popups{PopupAnswer::press(QStringLiteral("OkButton"))};
};

} // namespace

int main(int argc, char** argv)
{
    // As main starts; --arenas-unlimited leaves the allocator's default to compare.
    if (std::find_if(argv + 1, argv + argc, [](const char* a) { return std::string(a) == "--arenas-unlimited"; })
        == argv + argc)
        limitAllocatorArenas();
    QElapsedTimer sinceStart;
    sinceStart.start();
    benchenv::ProgramEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv); // the look support reports through EXPECT
    int rounds = 20;
    int photos = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--photos" && i + 1 < argc)
            photos = std::atoi(argv[++i]);
        else if (std::string(argv[i]) == "--arenas-unlimited")
            continue;
        else if (std::string(argv[i]) == "--drop-pixmap-cache")
            g_dropPixmapCache = true;
        else
            rounds = std::max(1, std::atoi(argv[i]));
    }

    ShownProgram program;
    const std::filesystem::path phone = program.addDemoDevice("Demo iPhone", {"--index", "1"});
    if (photos > 0)
        benchlibrary::addPhotoRows(phone, photos);
    program.addDemoDevice("Demo iPad", {"--ipad", "--index", "2", "--name", "Demo iPad"});
    program.open();
    if (!program.waitForDevice(60000)
        || !testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }, 60000)) {
        std::fprintf(stderr, "the demo devices did not become ready\n");
        return 1;
    }
    testsupport::waitUntil([&] { return sinceStart.elapsed() >= 2000; }, 3000);
    report("2 s after start");

    Session session(program, QString::fromStdString(testsupport::makeTempDir("pc").string()));
    if (photos > 0) {
        session.open(1, DT_Photo);
        report("photos opened");
        session.open(1, DT_Contact);
        report("contacts opened");
    }
    for (int round = 1; round <= rounds; ++round) {
        session.round();
        report(("after round " + std::to_string(round)).c_str());
    }
    std::printf("platform %s, load %s\n", qPrintable(QGuiApplication::platformName()),
                benchfigures::loadAverage().c_str());
    std::fflush(stdout);
    // Ended here, without tearing the program down: what heaptrack calls
    // leaked is then the heap in use after the last round.
    std::_Exit(0);
}
