// The copy engine against cp -r of the same files, in every direction.
//   transfer_bench [work folder] [MiB] [rounds]
// A folder of mixed files (about 1 GiB: a few large videos, songs, many
// small photos) goes through CDoCopyExec as a transfer window runs it
// (DO_EXEC, operation ids from the window, the GUI thread polling progress,
// the program's folder with its usage library): PC to device, device to PC,
// device to device. Beside each run cp -r of the
// same files and the device library's copy call made directly (what the
// engine adds is the difference). Each round runs the three twice, next to
// each other: cp, library, engine, then engine, library, cp. Every side pays
// for putting its own files on the disk: cp's time includes an fdatasync of
// each file it wrote; the library flushes its files before it answers, so
// the library's and the engine's times end with the call, when the person
// who clicked stops waiting. A second figure adds the same fdatasync of
// their files afterwards (the figure this benchmark gave first): on a disk
// with a write cache every such call waits for a cache flush, also for a
// file already flushed. Before each side the file system settles, outside
// the time. The paired ratio of a round is the geometric mean of the
// engine's time over cp's in the two orders (1.0: as fast as cp, above 1:
// slower); the CPU ratio pairs CPU times the same way (this process while
// the engine runs over cp's process). Progress: the longest time the GUI
// thread, polling every 5 ms, saw no change of the copy's progress record
// while bytes were still to move, and the time from the last byte counted
// to the call's end.

#include "transfer/DoCopyExec.h"

#include "core/controller/UIController.h"
#include "core/settings/ProgramPaths.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/BenchFigures.h"
#include "support/CopyBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// CPU seconds (user and system) of this process or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage{};
    ::getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timed
{
    double seconds = 0; // with every file the side wrote flushed afterwards
    double callSeconds = 0; // until the side itself ended
    double cpu = 0;
    quint64 status = 0;
    double stillMs = 0; // engine: longest time without progress while bytes were to move
    double closingMs = 0; // engine: from the last byte counted to the end of the call
    double tickMs = 0; // engine: longest gap between two polls on the GUI thread
};

// Runs work with its own files flushed into target, timed.
Timed timed(const fs::path& target, int who, const std::function<quint64()>& work)
{
    copybench::settle(target);
    const double cpu = cpuSeconds(who);
    const auto start = Clock::now();
    Timed t;
    t.status = work();
    t.callSeconds = seconds(start);
    copybench::flushFiles(target);
    t.seconds = seconds(start);
    t.cpu = cpuSeconds(who) - cpu;
    return t;
}

Timed timedCp(const fs::path& from, const fs::path& to)
{
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    Timed t;
    t.seconds = copybench::runCp(from, to);
    t.callSeconds = t.seconds; // cp flushes nothing itself
    t.cpu = cpuSeconds(RUSAGE_CHILDREN) - cpu;
    return t;
}

fs::path addDevice(const fs::path& devices, int index)
{
    const fs::path device = devices / ("phone" + std::to_string(index));
    fs::create_directories(device);
    std::ofstream(device / "device.ini") << "[Device]\nIndex=" << index << "\nDeviceName=Bench " << index
                                         << "\n[State]\nConnected=1\nTrust=trusted\n";
    return device;
}

// The window of a transfer: hands out ids, owns the task, polls the progress.
class Window : public QObject, public CThreadOwerObj
{
public:
    Timed run(const CPrepareData& src, const CPrepareData& des, const fs::path& target)
    {
        auto exec = std::make_unique<CDoCopyExec>(true, false);
        exec->setOperationIds(std::make_shared<COperationIdSequence>([this] { return CKvID(++m_lastId); }));
        QElapsedTimer clock;
        TaskProgressRecord last;
        last.reset();
        qint64 lastChange = -1, lastTick = 0, allCounted = -1;
        double still = 0, tick = 0;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        connect(&poll, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            tick = std::max<double>(tick, now - lastTick);
            lastTick = now;
            TaskProgressRecord record;
            record.reset();
            if (DevBridge_GetProgress(&record, CKvID(m_lastId)) != 0 || record.finished || allCounted >= 0)
                return;
            if (record.phase >= 0 && record.total > 0 && record.done >= record.total) {
                allCounted = now;
                return;
            }
            if (record.phase != last.phase || record.itemIndex != last.itemIndex || record.done != last.done
                || record.total != last.total) {
                if (lastChange >= 0)
                    still = std::max<double>(still, now - lastChange);
                lastChange = now;
                last = record;
            }
        });
        // Polled from the start of the copy on, not while the file system settles before it.
        qint64 ended = 0;
        Timed t = timed(target, RUSAGE_SELF, [&] {
            clock.start();
            poll.start(5);
            const quint64 status = DO_EXEC(nullptr, this, std::move(exec), &CDoCopyExec::doCopy, src, des);
            ended = clock.elapsed();
            return status;
        });
        t.stillMs = still;
        t.closingMs = allCounted >= 0 ? ended - allCounted : 0;
        t.tickMs = tick;
        return t;
    }

    int nextId() { return ++m_lastId; }

private:
    int m_lastId = 5682;
};

CPrepareData side(int mode, std::list<CKvID> ids, std::list<QString> paths = {})
{
    CPrepareData data;
    data.mode = mode;
    data.ids = std::move(ids);
    data.paths = std::move(paths);
    return data;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Direction
{
    // flushes: whether the library flushes the files it writes in this
    // direction before it answers (onto a device; an export does not).
    Direction(const char* n, bool flushes) : name(n), libraryFlushes(flushes) { }

    const char* name;
    bool libraryFlushes;
    std::vector<double> cp, library, engine, ratio, flushedRatio, libraryRatio, cpuRatio, still, closing, tick;
    quint64 statuses = 0;

    // The sides' runs of one round: cp, library, engine, each in both orders.
    void add(const std::vector<std::array<Timed, 2>>& round)
    {
        const std::array<Timed, 2>&c = round[0], &l = round[1], &e = round[2];
        // What a person waits for: until the files are on the disk.
        const auto waited = [this](const std::array<Timed, 2>& t) {
            return libraryFlushes ? std::array<double, 2>{t[0].callSeconds, t[1].callSeconds}
                                  : std::array<double, 2>{t[0].seconds, t[1].seconds};
        };
        const auto flushed = [](const std::array<Timed, 2>& t) {
            return std::array<double, 2>{t[0].seconds, t[1].seconds};
        };
        const auto cpus = [](const std::array<Timed, 2>& t) { return std::array<double, 2>{t[0].cpu, t[1].cpu}; };
        ratio.push_back(copybench::pairedRatio(waited(e), waited(c)));
        flushedRatio.push_back(copybench::pairedRatio(flushed(e), flushed(c)));
        libraryRatio.push_back(copybench::pairedRatio(waited(l), waited(c)));
        cpuRatio.push_back(copybench::pairedRatio(cpus(e), cpus(c)));
        std::printf("  %-16s cp -r %6.2f s, %6.2f s | library %6.2f s, %6.2f s | engine %6.2f s, %6.2f s (%.2f s, "
                    "%.2f s CPU) | engine/cp %.2f\n",
                    name, waited(c)[0], waited(c)[1], waited(l)[0], waited(l)[1], waited(e)[0], waited(e)[1], e[0].cpu,
                    e[1].cpu, ratio.back());
        for (int run = 0; run < 2; ++run) {
            cp.push_back(waited(c)[run]);
            library.push_back(waited(l)[run]);
            engine.push_back(waited(e)[run]);
            still.push_back(e[run].stillMs);
            closing.push_back(e[run].closingMs);
            tick.push_back(e[run].tickMs);
            statuses |= l[run].status | e[run].status;
        }
    }

    void report(double mib) const
    {
        std::printf("%s: cp -r %.2f s (%.0f MiB/s), library alone %.2f s, engine %.2f s (%.0f MiB/s)\n", name,
                    median(cp), mib / median(cp), median(library), median(engine), mib / median(engine));
        std::printf("    engine/cp paired ratio min / median / max %s; library alone/cp median %.2f;"
                    " engine/cp CPU ratio median %.2f\n",
                    copybench::spread(ratio).c_str(), median(libraryRatio), median(cpuRatio));
        if (libraryFlushes)
            std::printf("    with the library's files flushed again after the call: engine/cp %s\n",
                        copybench::spread(flushedRatio).c_str());
        std::printf("    progress: still at most %.0f ms while bytes moved, %.0f ms (median) from the last byte to"
                    " the end of the call; GUI poll gap at most %.0f ms; statuses 0x%llx\n",
                    *std::max_element(still.begin(), still.end()), median(closing),
                    *std::max_element(tick.begin(), tick.end()), static_cast<unsigned long long>(statuses));
    }
};

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "transfer-bench";
    const int64_t mib = argc > 2 ? std::atoll(argv[2]) : 1024;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    fs::remove_all(work);
    fs::create_directories(work / "data");
    qputenv("TESSARIN_DATA_DIR", (work / "data").string().c_str());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    // The engine finds what the program finds beside it (the usage library,
    // config.ini): the build's program folder, not this benchmark's.
    overrideProgramDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));

    const fs::path source = work / "source";
    const fs::path devices = work / "devices";
    const int64_t bytes = copybench::makeMixedFolder(source, mib);
    std::list<QString> files;
    std::list<std::wstring> wideFiles;
    for (const auto& e : fs::directory_iterator(source)) {
        files.push_back(QString::fromStdString(e.path().string()));
        wideFiles.push_back(e.path().wstring());
    }
    const double mb = bytes / 1048576.0;
    std::printf("source: %zu files, %.0f MiB; %d rounds, each running cp, library, engine and then engine, library,"
                " cp\n",
                files.size(), mb, rounds);
    std::printf("load before: %s\n", benchfigures::loadAverage().c_str());

    fs::create_directories(devices);
    devbridgetest::setDevicesRoot(devices.string());
    devbridgetest::setManualEvents(true);
    CUIController::instance()->init(nullptr);
    Window window;
    Direction in("PC to device", true), out("device to PC", false), across("device to device", true);
    int devicesMade = 0, pathsMade = 0;
    // Each run writes to a place of its own: a new device, a new folder.
    auto freshDevice = [&] {
        const int index = ++devicesMade;
        addDevice(devices, index);
        devbridgetest::stepEvents();
        return index;
    };
    auto devicePath = [&](int index) { return devices / ("phone" + std::to_string(index)); };
    auto freshPath = [&](const char* stem) { return work / (stem + std::to_string(++pathsMade)); };
    auto freshFolder = [&](const char* stem) {
        const fs::path folder = freshPath(stem);
        fs::create_directories(folder);
        return folder;
    };
    for (int round = 0; round < rounds; ++round) {
        // The engine's first import is the source of the other two directions.
        int origin = 0;
        in.add(copybench::runBothOrders<Timed>(
            {[&] { return timedCp(source, freshPath("cp-in")); },
             [&] {
                 const int c = freshDevice();
                 return timed(devicePath(c), RUSAGE_SELF,
                              [&] { return DevBridge_ImportFiles(wideFiles, CKvID(c), CKvID(window.nextId())); });
             },
             [&] {
                 const int a = freshDevice();
                 origin = origin ? origin : a;
                 return window.run(side(TRANS_PC2DEVICE, {}, files), side(TRANS_PC2DEVICE, {CKvID(a)}), devicePath(a));
             }}));
        // Where the import filed the files: songs, movies and photos.
        const std::list<CKvID> categories = {CKvID(origin) + CKvID(DT_MusicAllSong), CKvID(origin) + CKvID(DT_Movies),
                                             CKvID(origin) + CKvID(DT_Photo)};
        out.add(copybench::runBothOrders<Timed>(
            {[&] { return timedCp(devicePath(origin), freshPath("cp-out")); },
             [&] {
                 const fs::path folder = freshFolder("library-export");
                 return timed(folder, RUSAGE_SELF, [&] {
                     return DevBridge_ExportItems(categories, folder.wstring().c_str(), CKvID(window.nextId()));
                 });
             },
             [&] {
                 const fs::path folder = freshFolder("export");
                 return window.run(side(TRANS_DEVICE2PC, categories),
                                   side(TRANS_DEVICE2PC, {}, {QString::fromStdString(folder.string())}), folder);
             }}));
        across.add(copybench::runBothOrders<Timed>(
            {[&] { return timedCp(devicePath(origin), freshPath("cp-across")); },
             [&] {
                 const int d = freshDevice();
                 return timed(devicePath(d), RUSAGE_SELF,
                              [&] { return DevBridge_CopyItems(categories, CKvID(d), CKvID(window.nextId())); });
             },
             [&] {
                 const int b = freshDevice();
                 return window.run(side(TRANS_DEVICE2DEVICE, categories), side(TRANS_DEVICE2DEVICE, {CKvID(b)}),
                                   devicePath(b));
             }}));
        for (const auto& e : fs::directory_iterator(work))
            if (e.path().filename() != "source" && e.path().filename() != "devices" && e.path().filename() != "data")
                fs::remove_all(e.path());
        for (const auto& e : fs::directory_iterator(devices))
            fs::remove_all(e.path());
        devbridgetest::stepEvents();
    }
    std::printf("load after: %s\n", benchfigures::loadAverage().c_str());
    std::printf("medians of %d rounds; a paired ratio compares the sides of one round in both orders (the named side's"
                " time / cp time: above 1 is slower than cp)\n",
                rounds);
    for (const Direction* dir : {&in, &out, &across})
        dir->report(mb);
    CUIController::instance()->uninit();
    fs::remove_all(work);
    return 0;
}
