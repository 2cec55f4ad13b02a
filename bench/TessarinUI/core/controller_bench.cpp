// The device controller over the folder-device library.
//   controller_bench [rounds] [contacts]
//   controller_bench --contacts [rounds] [contacts]      (part 2 only)
// 1. A device folder appears: the library's look that finds it (a manual
//    step, then with the library's own 250 ms polling) until the
//    controller's ready signal has been handled on the GUI thread, and the
//    facts read that follows (devInfo with reload), per round.
// 2. getChildren of a contacts category of 20,000 contacts: the listing alone
//    (noGroup) and with the grouping by letter.
// Figures: median and worst of the rounds, in milliseconds.

#include "DevBridgeTestControl.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/UIController.h"
#include "support/BenchFigures.h"
#include "support/DeviceFixture.h"
#include "support/EventSpin.h"
#include "support/ProgramEnv.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchevents::spin;

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Both fields are in the unit of the samples given to stats(), which is milliseconds throughout
// this program.
struct Stats
{
    double median;
    double worst;
};

// Takes its samples by value, so sorting leaves the caller's vector in round order. There must be
// at least one sample, which holds because the round counts are clamped in main. With an even
// count the median is the upper of the two middle values: four samples give v[2], the third
// smallest.
Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

// Records when the library hands an event over, then lets the controller handle it.
class TimingSink : public IKvSink
{
public:
    // The time is stored before the controller is called, so all of the controller's own work
    // falls into the "library's ready -> ready signal handled" figure and none into the library's.
    int onEvent(const CKvID& device, int event) override
    {
        if (event == DevReady)
            libraryReady.store(Clock::now().time_since_epoch().count());
        return CUIController::instance()->onEvent(device, event);
    }
    // Clock ticks of the latest DevReady, with 0 for "none yet". Atomic because in the manual
    // rounds the step that raises events runs on another thread than the one reading this.
    std::atomic<int64_t> libraryReady{0};
};

// A blocking subscriber, as the main window's pages are.
class ReadyWatcher : public QObject
{
    Q_OBJECT

public:
    // Clock ticks like TimingSink::libraryReady; 0 means the slot has not run in this round, and
    // readyRounds waits for that to change.
    std::atomic<int64_t> handled{0};
    std::atomic<int> device{-1};

public slots:
    void onDevReady(int index)
    {
        handled.store(Clock::now().time_since_epoch().count());
        device.store(index);
    }
};

// Processor time of the calling thread, in milliseconds.
double threadCpuMs()
{
    return benchfigures::threadCpuSeconds() * 1e3;
}

// Turns stored ticks back into a time point. Only counts taken from Clock fit here; the clock's
// epoch has no meaning of its own, so the results serve for differences only.
Clock::time_point at(int64_t ticks)
{
    return Clock::time_point(Clock::duration(ticks));
}

// Each round writes a new device folder, waits for the ready signal, reads the facts, then removes
// the folder and waits until the device has left the list. With manual set, every look at the
// folders is a stepEvents() call made here; without it, the library's polling finds the changes,
// so the first figure includes the wait for the next poll.
void readyRounds(int rounds, bool manual)
{
    testsupport::DeviceFixture fixture(testsupport::makeTempDir(manual ? "step" : "poll"));
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(manual);
    TimingSink sink;
    ReadyWatcher watcher;
    CUIController::instance()->connectDevSignal(&watcher, SLOT(onDevReady(int)), DevReady, true);
    if (DevBridge_Init(&sink) != 0) {
        std::printf("DevBridge_Init failed\n");
        std::exit(1);
    }
    std::vector<double> toLibrary, libraryToSignal, facts, total;
    for (int i = 0; i < rounds; ++i) {
        testsupport::FixtureDevice& device = fixture.addDevice("device" + std::to_string(i), 1, "Phone");
        // Both marks go back to 0 before the folder is written. A value left from the previous
        // round would end the wait below at once and give times from before this round began.
        watcher.handled = 0;
        sink.libraryReady = 0;
        // Taken before write(), so the time to write the folder counts towards the library's
        // figure.
        const Clock::time_point appeared = Clock::now();
        device.write();
        std::thread stepper;
        // The step gets its own thread so that this one can spin and handle the ready signal while
        // the step that raised it may still be running.
        if (manual)
            stepper = std::thread([] { devbridgetest::stepEvents(); });
        spin([&] { return watcher.handled.load() != 0; }, "the event was not handled");
        const Clock::time_point handled = at(watcher.handled);
        DevInfo info;
        CUIController::instance()->devInfo(watcher.device, &info, true);
        const Clock::time_point read = Clock::now();
        // Joined only after the last clock reading, so waiting for the step to end is not counted
        // as part of the facts read.
        if (manual)
            stepper.join();
        toLibrary.push_back(ms(at(sink.libraryReady) - appeared));
        libraryToSignal.push_back(ms(handled - at(sink.libraryReady)));
        facts.push_back(ms(read - handled));
        // Starts at the library's event, not at the folder's appearance: with 3 ms to the library,
        // 1 ms to the signal and 2 ms for the facts, this is 1 + 2 = 3 ms.
        total.push_back(ms(read - at(sink.libraryReady)));

        // Unplug for the next round.
        std::filesystem::remove_all(device.folder());
        const int offlineBefore = static_cast<int>(CUIController::instance()->getDevList(-1).size());
        if (manual) {
            // Again on a thread of its own while this one spins. Waiting for the shorter list
            // keeps this device's departure out of the next round's times.
            std::thread unplug([] { devbridgetest::stepEvents(); });
            spin([&] { return CUIController::instance()->getDevList(-1).size() < static_cast<size_t>(offlineBefore); },
                 "the device did not leave the list");
            unplug.join();
        } else {
            spin([&] { return CUIController::instance()->getDevList(-1).size() < static_cast<size_t>(offlineBefore); },
                 "the device did not leave the list");
        }
    }
    // Must come before the function returns, since the library was given a pointer to the local
    // sink.
    DevBridge_Uninit();
    const Stats a = stats(toLibrary), b = stats(libraryToSignal), c = stats(facts), d = stats(total);
    std::printf("%s (%d rounds)\n",
                manual ? "device appears, found by one step" : "device appears, found by the library's polling",
                rounds);
    std::printf("  folder written -> library's ready event   median %8.3f ms  worst %8.3f ms\n", a.median, a.worst);
    std::printf("  library's ready -> ready signal handled   median %8.3f ms  worst %8.3f ms\n", b.median, b.worst);
    std::printf("  facts read (13 keys, reload)              median %8.3f ms  worst %8.3f ms\n", c.median, c.worst);
    std::printf("  library's ready -> signal + facts         median %8.3f ms  worst %8.3f ms  (target < 100 ms)\n",
                d.median, d.worst);
}

// Times four ways of reading the same contacts in every round: the plain listing, the grouped
// listing, one name read per contact, and all names in one call. Taking them in turn lets a change
// in machine load touch all four rather than one.
void contactRounds(int rounds, int contacts)
{
    testsupport::DeviceFixture fixture(testsupport::makeTempDir("contacts"));
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1, "Phone");
    const char* const firsts[] = {"Anna", "bob", "Émile", "3M", "", "张", "Zoe", "Ölaf", "Mia", "a"};
    const char* const lasts[] = {"Berg", "", "Smith", "Young", "王", "Ng"};
    // The number is left off when i is a multiple of 7, so bare and empty first names occur too:
    // contact 14 is "" "Smith", contact 4 is "4" "王". Both names are never empty together, as that
    // needs i % 10 == 4 (even) and i % 6 == 1 (odd).
    for (int i = 0; i < contacts; ++i)
        phone.addContact(std::string(firsts[i % 10]) + (i % 7 ? std::to_string(i) : ""), lasts[i % 6], {"+1 555"});
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    class Quiet : public IKvSink
    {
    public:
        // Events stop here and are not passed to the controller, so handling them adds nothing to
        // the timings.
        int onEvent(const CKvID&, int) override { return 0; }
    } quiet;
    // Written before the library starts, so the single step below meets the folder with all its
    // contacts in place.
    fixture.write();
    DevBridge_Init(&quiet);
    devbridgetest::stepEvents();
    CKvID category(1);
    category.append(CKvID(29));
    CUIController* controller = CUIController::instance();
    {
        QVector<CKvID> warm;
        controller->getChildren(category, &warm, false, true); // the library loads the table once
    }
    std::vector<double> listing, grouped, raw, batch, listingCpu, groupedCpu, rawCpu, batchCpu;
    int count = 0;
    QVector<CKvID> ids;
    // Fetched without grouping, so the list holds no header ids and the per-contact reads below
    // ask for contacts alone.
    controller->getChildren(category, &ids, false, true);
    for (int i = 0; i < rounds; ++i) {
        QVector<CKvID> out;
        Clock::time_point start = Clock::now();
        // Processor time covers the calling thread only. Time spent waiting, or work done on other
        // threads, shows in the wall figure but not here.
        double cpu = threadCpuMs();
        controller->getChildren(category, &out, false, true);
        listing.push_back(ms(Clock::now() - start));
        listingCpu.push_back(threadCpuMs() - cpu);
        // Emptied before the clock starts, so dropping the previous listing is not charged to the
        // grouped one.
        out.clear();
        start = Clock::now();
        cpu = threadCpuMs();
        // The returned count includes the group headers, so it can exceed the number of contacts.
        // The last round's value is the one printed.
        count = controller->getChildren(category, &out, false, false);
        grouped.push_back(ms(Clock::now() - start));
        groupedCpu.push_back(threadCpuMs() - cpu);
        // The device library's share: the same name reads, bare.
        start = Clock::now();
        cpu = threadCpuMs();
        for (const CKvID& id : ids) {
            std::list<CKvVarValue> values;
            DevBridge_GetAttributes(id, {L"FIRST_NAME", L"LAST_NAME"}, &values);
        }
        raw.push_back(ms(Clock::now() - start));
        rawCpu.push_back(threadCpuMs() - cpu);
        start = Clock::now();
        cpu = threadCpuMs();
        std::list<ObjectValues> names;
        DevBridge_GetAttributesOfMany(category, {}, {L"FIRST_NAME", L"LAST_NAME"}, &names);
        batch.push_back(ms(Clock::now() - start));
        batchCpu.push_back(threadCpuMs() - cpu);
    }
    DevBridge_Uninit();
    const Stats a = stats(listing), b = stats(grouped), r = stats(raw), n = stats(batch);
    const Stats ac = stats(listingCpu), bc = stats(groupedCpu), rc = stats(rawCpu), nc = stats(batchCpu);
    std::printf("getChildren of %d contacts (%d rounds, %d ids with headers)\n", contacts, rounds, count);
    std::printf("                                            wall: median     worst   cpu: median     worst\n");
    std::printf("  listing only (noGroup)                    %8.3f  %8.3f       %8.3f  %8.3f ms\n", a.median, a.worst,
                ac.median, ac.worst);
    std::printf("  listing + grouping by letter              %8.3f  %8.3f       %8.3f  %8.3f ms\n", b.median, b.worst,
                bc.median, bc.worst);
    std::printf("  the library's name reads alone (1 per id) %8.3f  %8.3f       %8.3f  %8.3f ms\n", r.median, r.worst,
                rc.median, rc.worst);
    std::printf("  the library's name reads in one call      %8.3f  %8.3f       %8.3f  %8.3f ms\n", n.median, n.worst,
                nc.median, nc.worst);
    // The difference of the two medians, not the median of per-round differences: 45 ms grouped
    // and 10 ms listed give 35 ms. Noise can make it negative when the two are close.
    std::printf("  grouping share (grouped - listing)        %8.3f             %8.3f            ms (target < 50 ms)\n",
                b.median - a.median, bc.median - ac.median);
}

} // namespace

int main(int argc, char** argv)
{
    benchenv::ProgramEnv env;
    QCoreApplication app(argc, argv);
    const bool contactsOnly = argc > 1 && std::string(argv[1]) == "--contacts";
    // Index of the first number: "--contacts 5 1000" reads rounds from argv[2] and contacts from
    // argv[3], while "5 1000" starts at argv[1].
    const int first = contactsOnly ? 2 : 1;
    // atoi gives 0 for text that is no number, and the clamp makes that 1, so stats() never gets
    // an empty vector.
    const int rounds = argc > first ? std::max(1, std::atoi(argv[first])) : 20;
    const int contacts = argc > first + 1 ? std::max(1, std::atoi(argv[first + 1])) : 20000;
    if (contactsOnly) {
        contactRounds(rounds, contacts);
        return 0;
    }
    readyRounds(rounds, true);
    // The slower parts run fewer rounds: 20 rounds give 5 with polling and 5 of contacts, 8 give 2
    // and 3. With --contacts the count is used undivided.
    readyRounds(std::max(1, rounds / 4), false);
    contactRounds(std::max(3, rounds / 4), contacts);
    return 0;
}

#include "controller_bench.moc"
