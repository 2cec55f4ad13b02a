// The category grid's first load on a large device, against a target (no
// peer: nothing else loads this grid).
//   device_page_bench [rounds] [photos] [songs]      (default 5 rounds, 10,000 photos, 5,000 songs)
// A device with that many photos and songs becomes ready: the device page
// adds its category page and shows the grid, which opens the device and
// loads every category, as the program does, without the device library's
// call log. The clock runs from the ready handling (the page adding the
// device) to the last category marked loaded, without the grid's fixed 1 s
// start delay. Printed: median and worst of the rounds against the target
// (under 2 s), whether it was met, the process's peak resident memory and
// the machine load. The grid must show the counts of what it loaded.

#include "DevBridgeTestControl.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncTaskMgr.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/SwitchBar.h"
#include "support/BenchFigures.h"
#include "support/DeviceFixture.h"
#include "support/EventSpin.h"
#include "support/ProgramEnv.h"
#include "support/TestEnv.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchevents::spin;

using Clock = std::chrono::steady_clock;

class Host : public QWidget, public CThreadOwerObj
{
};

bool allLoaded(CCategoryTypePage* grid)
{
    for (int category : {CT_Audio, CT_Picture, CT_Video, CT_Contact, CT_Message, CT_App, CT_Podcast, CT_MoreDisplay}) {
        if (!grid->pendingTypes(category).isEmpty())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    benchenv::ProgramEnv env;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 5;
    const int photos = argc > 2 ? std::atoi(argv[2]) : 10000;
    const int songs = argc > 3 ? std::atoi(argv[3]) : 5000;

    testsupport::DeviceFixture fixture(testsupport::makeTempDir("devpage"));
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1, "Demo iPhone");
    for (int i = 0; i < photos; ++i)
        phone.addMedia(DT_Photo, "IMG_" + std::to_string(i) + ".jpg", "jpeg",
                       {{"A_CTIME", "int64", std::to_string(1500000000 + i)}});
    for (int i = 0; i < songs; ++i)
        phone.addMedia(DT_MusicAllSong, "song" + std::to_string(i) + ".mp3", "mp3");
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    CUIController* controller = CUIController::instance();
    if (controller->init(nullptr) != 0) {
        std::printf("DevBridge_Init failed\n");
        return 1;
    }
    std::thread step([] { devbridgetest::stepEvents(); });
    spin([&] { return !controller->getDevList(-1).empty(); }, "no device listed");
    step.join();
    CCategoryTypePage::initDelayMs = 0;

    const double baseMiB = benchfigures::peakResidentMiB();
    std::vector<double> times;
    for (int r = 0; r < rounds; ++r) {
        Host window;
        window.resize(1100, 760);
        auto* page = new CDevMgrPage(&window);
        page->resize(window.size());
        window.show();
        const Clock::time_point start = Clock::now();
        page->addDevice(1);
        emit page->switchBar()->sigDevChange(1);
        auto* category = qobject_cast<CCategoryPage*>(page->categories()->currentWidget());
        spin([&] { return allLoaded(category->grid()); }, "the grid did not load");
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const CKvID device(1);
        const int listedPhotos = category->detailPage()->itemsOf(device + CKvID(DT_Photo)).size();
        const int listedSongs = category->detailPage()->itemsOf(device + CKvID(DT_MusicAllSong)).size();
        if (listedPhotos != photos || listedSongs != songs) {
            std::printf("listed %d photos and %d songs, expected %d and %d\n", listedPhotos, listedSongs, photos,
                        songs);
            return 1;
        }
        const QString shown = category->grid()->button(CT_Picture)->nameCaption() + QLatin1Char(' ')
                              + category->grid()->button(CT_Audio)->nameCaption();
        const QString expected = QStringLiteral("Photo (%1) Audio (%2)").arg(photos).arg(songs);
        if (shown != expected) {
            std::printf("the grid shows \"%s\", expected \"%s\"\n", qPrintable(shown), qPrintable(expected));
            return 1;
        }
        window.stopTasks();
    }
    std::sort(times.begin(), times.end());
    std::printf("device ready -> every category of the grid loaded (%d photos, %d songs, %d rounds)\n", photos, songs,
                rounds);
    std::printf("  median %8.1f ms  worst %8.1f ms  (target < 2000 ms, plus the grid's fixed 1000 ms start delay):"
                " %s\n",
                times[times.size() / 2], times.back(), times.back() < 2000 ? "met" : "MISSED");
    std::printf("  peak resident memory %.0f MiB (before the first load %.0f MiB); machine load %s\n",
                benchfigures::peakResidentMiB(), baseMiB, benchfigures::loadAverage().c_str());
    controller->uninit();
    return 0;
}
