// The copy engine against cp -r of the same files, in every direction.
//   transfer_bench [work folder] [MiB] [rounds]      (default /tmp/transfer-bench, 1024 MiB, 5 rounds)
// The source: a folder of real media files made by FFmpeg (about 1 GiB:
// MPEG-4 videos of about 48 MiB make half the bytes, MP3 songs of about 4
// MiB a quarter, JPEG photos of 16-256 KiB the rest), so that the import
// reads the length of each song and video as it reads a person's files.
// Three directions: PC to device, device to PC (the categories the import
// filed the files in), device to device. Sides of each direction:
//   cp       cp -r of the same files (the source folder, or the device's
//            folder), and an fdatasync of each file it wrote
//   syncfs   the same cp -r followed by one syncfs of the file system: the
//            fast way to get the same files durably onto the disk
//   library  the device library's copy call made directly (ImportFiles,
//            ExportItems, CopyItems): what the engine adds is the difference
//   engine   CDoCopyExec::doCopy as a transfer window runs it: DO_EXEC,
//            operation ids from the window, the GUI thread polling progress
//            every 5 ms, the program's folder with its usage library
// Each side pays for putting its own files on the disk. The clock runs from
// the start of the side to the moment a person who clicked stops waiting:
// for cp until its files are flushed; for the library and the engine until
// the call returns onto a device (the library flushes every file it stores
// before it answers), and until their files are flushed after an export
// (which flushes nothing itself). For the engine the time includes all that
// doCopy does after the library's call, its closing pause too. A second
// figure adds the same fdatasync of their files after the call onto a device
// (on a disk with a write cache every such call waits for a cache flush,
// also for a file already flushed). Before each side the file system
// settles, outside the time.
// Each round runs the four sides twice, next to each other, in an order
// turned by one side each round and then in its reverse (round 0: cp,
// syncfs, library, engine, then engine, library, syncfs, cp; round 1:
// syncfs, library, engine, cp, then cp, engine, library, syncfs; ...), so
// that over the rounds each side runs in every place; first with every file,
// then with one file alone (the smallest photo), whose times are the fixed
// cost of a copy, whatever it moves. The paired ratio of a round is the
// geometric mean of the engine's time over cp's in the two orders (1.0: as
// fast as cp, above 1: slower); against the faster peer, the engine's time
// over the shorter of cp's and syncfs's in each order; the CPU ratio pairs
// CPU times the same way (this process while the engine runs over cp's
// process); the ratio beyond the fixed cost pairs
// each side's time less its time for the one file: what the bytes and the
// further files cost. Progress: the longest time the GUI thread saw no
// change of the copy's progress record while bytes were still to move, and
// the time from the last byte counted to the call's end. Per file: each
// side's system calls (cp's process; this process's threads while the
// library or the engine runs, counted by the kernel where tracing is
// allowed, SyscallCount.h) and CPU time. Printed: each round's times,
// medians, ratios as min / median / max over the rounds (also of the
// library and the engine against cp -r and syncfs), the machine load
// before and after.

#include "transfer/DoCopyExec.h"

#include "core/controller/UIController.h"
#include "core/files/PcFileStreams.h"
#include "core/settings/ProgramPaths.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/BenchFigures.h"
#include "support/CopyBench.h"
#include "support/SyscallCount.h"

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
#include <set>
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
    long long syscalls = -1; // of the side itself (cp's process, or this one's while the side ran); -1: not counted
};

// Runs work with its own files flushed into target, timed.
Timed timed(const fs::path& target, int who, const std::function<quint64()>& work)
{
    copybench::settle(target);
    const double cpu = cpuSeconds(who);
    const auto start = Clock::now();
    Timed t;
    {
        const benchfigures::ProcessSyscalls calls;
        t.status = work();
        t.syscalls = calls.count();
    }
    t.callSeconds = seconds(start);
    copybench::flushFiles(target);
    t.seconds = seconds(start);
    t.cpu = cpuSeconds(who) - cpu;
    return t;
}

Timed timedCp(const fs::path& from, const fs::path& to, copybench::CpFlush flush)
{
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    Timed t;
    t.seconds = copybench::runCp(from, to, flush, &t.syscalls);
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

using benchfigures::median;
using Runs = std::array<double, 2>; // a side's two runs of a round, one in each order

struct Direction
{
    // flushes: whether the library flushes the files it writes in this
    // direction before it answers (onto a device; an export does not).
    Direction(const char* n, bool flushes) : name(n), libraryFlushes(flushes) { }

    const char* name;
    bool libraryFlushes;
    std::vector<Runs> cpRounds, libraryRounds, engineRounds; // what a person waits for, per round
    std::vector<double> cp, syncfs, library, engine, ratio, fasterPeerRatio, flushedRatio, libraryRatio, cpuRatio,
        librarySyncfsRatio, engineSyncfsRatio, still, closing, tick;
    // Per run: each side's system calls (-1: not counted) and CPU seconds.
    std::vector<double> cpCalls, libraryCalls, engineCalls, cpCpu, libraryCpu, engineCpu;
    quint64 statuses = 0;

    // The sides' runs of one round: cp, syncfs, library, engine, each in both orders.
    void add(const std::vector<std::array<Timed, 2>>& round, bool quiet)
    {
        const std::array<Timed, 2>&c = round[0], &f = round[1], &l = round[2], &e = round[3];
        // What a person waits for: until the files are on the disk.
        const auto waited = [this](const std::array<Timed, 2>& t) {
            return libraryFlushes ? Runs{t[0].callSeconds, t[1].callSeconds} : Runs{t[0].seconds, t[1].seconds};
        };
        const auto flushed = [](const std::array<Timed, 2>& t) { return Runs{t[0].seconds, t[1].seconds}; };
        const auto cpus = [](const std::array<Timed, 2>& t) { return Runs{t[0].cpu, t[1].cpu}; };
        cpRounds.push_back(waited(c));
        libraryRounds.push_back(waited(l));
        engineRounds.push_back(waited(e));
        ratio.push_back(copybench::pairedRatio(waited(e), waited(c)));
        const Runs faster{std::min(waited(c)[0], waited(f)[0]), std::min(waited(c)[1], waited(f)[1])};
        fasterPeerRatio.push_back(copybench::pairedRatio(waited(e), faster));
        flushedRatio.push_back(copybench::pairedRatio(flushed(e), flushed(c)));
        libraryRatio.push_back(copybench::pairedRatio(waited(l), waited(c)));
        librarySyncfsRatio.push_back(copybench::pairedRatio(waited(l), waited(f)));
        engineSyncfsRatio.push_back(copybench::pairedRatio(waited(e), waited(f)));
        cpuRatio.push_back(copybench::pairedRatio(cpus(e), cpus(c)));
        if (!quiet)
            std::printf("  %-16s cp -r %6.2f s, %6.2f s | syncfs %6.2f s, %6.2f s | library %6.2f s, %6.2f s | engine "
                        "%6.2f s, %6.2f s (%.2f s, %.2f s CPU) | engine/cp %.2f, engine/faster peer %.2f\n",
                        name, waited(c)[0], waited(c)[1], waited(f)[0], waited(f)[1], waited(l)[0], waited(l)[1],
                        waited(e)[0], waited(e)[1], e[0].cpu, e[1].cpu, ratio.back(), fasterPeerRatio.back());
        for (int run = 0; run < 2; ++run) {
            cp.push_back(waited(c)[run]);
            syncfs.push_back(waited(f)[run]);
            library.push_back(waited(l)[run]);
            engine.push_back(waited(e)[run]);
            still.push_back(e[run].stillMs);
            closing.push_back(e[run].closingMs);
            tick.push_back(e[run].tickMs);
            statuses |= l[run].status | e[run].status;
            cpCalls.push_back(static_cast<double>(c[run].syscalls));
            libraryCalls.push_back(static_cast<double>(l[run].syscalls));
            engineCalls.push_back(static_cast<double>(e[run].syscalls));
            cpCpu.push_back(c[run].cpu);
            libraryCpu.push_back(l[run].cpu);
            engineCpu.push_back(e[run].cpu);
        }
    }

    // files: how many each run moved.
    void report(double mib, std::size_t files) const
    {
        std::printf("%s: cp -r %.2f s (%.0f MiB/s), cp -r and syncfs %.2f s, library alone %.2f s, engine %.2f s"
                    " (%.0f MiB/s)\n",
                    name, median(cp), mib / median(cp), median(syncfs), median(library), median(engine),
                    mib / median(engine));
        std::printf("    engine/cp paired ratio min / median / max %s; engine/faster peer %s; library alone/cp median"
                    " %.2f; engine/cp CPU ratio median %.2f\n",
                    copybench::spread(ratio).c_str(), copybench::spread(fasterPeerRatio).c_str(), median(libraryRatio),
                    median(cpuRatio));
        std::printf("    against cp -r and syncfs, paired ratio min / median / max: library alone %s; engine %s\n",
                    copybench::spread(librarySyncfsRatio).c_str(), copybench::spread(engineSyncfsRatio).c_str());
        if (libraryFlushes)
            std::printf("    with the library's files flushed again after the call: engine/cp %s\n",
                        copybench::spread(flushedRatio).c_str());
        const double n = static_cast<double>(files);
        const auto calls = [n](const std::vector<double>& runs) {
            const double m = median(runs);
            return m < 0 ? std::string("not counted") : std::to_string(static_cast<long long>(m / n + 0.5));
        };
        std::printf("    per file (medians): system calls cp -r %s, library alone %s, engine %s; CPU cp -r %.3f ms,"
                    " library alone %.3f ms, engine %.3f ms\n",
                    calls(cpCalls).c_str(), calls(libraryCalls).c_str(), calls(engineCalls).c_str(),
                    median(cpCpu) * 1000 / n, median(libraryCpu) * 1000 / n, median(engineCpu) * 1000 / n);
        std::printf("    progress: still at most %.0f ms while bytes moved, %.0f ms (median) from the last byte to"
                    " the end of the call; GUI poll gap at most %.0f ms; statuses 0x%llx\n",
                    *std::max_element(still.begin(), still.end()), median(closing),
                    *std::max_element(tick.begin(), tick.end()), static_cast<unsigned long long>(statuses));
    }

    // The fixed cost of a copy, from the copies of one small file (one):
    // each side's time for it, and the ratio of the rest of the time (this
    // copy's time less the one file's, round by round and order by order),
    // what the bytes and the other files cost.
    void reportFixedCost(const Direction& one) const
    {
        const auto beyond = [](const Runs& all, const Runs& fixed) {
            return Runs{all[0] - fixed[0], all[1] - fixed[1]};
        };
        std::vector<double> rest;
        for (size_t r = 0; r < cpRounds.size(); ++r)
            rest.push_back(copybench::pairedRatio(beyond(engineRounds[r], one.engineRounds[r]),
                                                  beyond(cpRounds[r], one.cpRounds[r])));
        std::printf("    fixed cost, a copy of one file: cp -r %.0f ms, library alone %.0f ms, engine %.0f ms (medians;"
                    " engine/cp %s; statuses 0x%llx)\n",
                    median(one.cp) * 1000, median(one.library) * 1000, median(one.engine) * 1000,
                    copybench::spread(one.ratio).c_str(), static_cast<unsigned long long>(one.statuses));
        std::printf("    beyond the fixed cost (time less the one file's): engine/cp paired ratio %s\n",
                    copybench::spread(rest).c_str());
    }
};

// What a copy is handed: the files of a folder and the categories an import files them in.
struct Source
{
    explicit Source(const fs::path& folder)
    {
        for (const auto& e : fs::directory_iterator(folder)) {
            files.push_back(QString::fromStdString(e.path().string()));
            wideFiles.push_back(e.path().wstring());
            bytes += static_cast<int64_t>(e.file_size());
            const std::string ext = e.path().extension().string();
            types.insert(ext == ".mp4" ? DT_Movies : ext == ".mp3" ? DT_MusicAllSong : DT_Photo);
        }
    }

    std::list<QString> files;
    std::list<std::wstring> wideFiles;
    std::set<int> types;
    int64_t bytes = 0;
};

// The three directions of a source: into a device, out of it, across.
struct Directions
{
    Direction in{"PC to device", true}, out{"device to PC", false}, across{"device to device", true};
};

// Rounds of the three sides in the three directions, each run writing to a
// place of its own: a new device, a new folder.
class Rounds
{
public:
    Rounds(fs::path work, Window& window) : m_work(std::move(work)), m_devices(m_work / "devices"), m_window(window)
    {
        fs::create_directories(m_devices);
    }

    const fs::path& devices() const { return m_devices; }

    // Round round of source (in folder) in every direction; quiet: no line per round.
    void run(const fs::path& folder, const Source& source, Directions& d, int round, bool quiet)
    {
        // The engine's first import is the source of the other two directions.
        int origin = 0;
        d.in.add(copybench::runBothOrders<Timed>(
                     {[&] { return timedCp(folder, freshPath("cp-in"), copybench::CpFlush::EachFile); },
                      [&] { return timedCp(folder, freshPath("syncfs-in"), copybench::CpFlush::OneSyncfs); },
                      [&] {
                          const int c = freshDevice();
                          return timed(devicePath(c), RUSAGE_SELF, [&] {
                              return DevBridge_ImportFiles(source.wideFiles, CKvID(c), CKvID(m_window.nextId()));
                          });
                      },
                      [&] {
                          const int a = freshDevice();
                          origin = origin ? origin : a;
                          return m_window.run(side(TRANS_PC2DEVICE, {}, source.files),
                                              side(TRANS_PC2DEVICE, {CKvID(a)}), devicePath(a));
                      }},
                     round),
                 quiet);
        // Where the import filed the files.
        std::list<CKvID> categories;
        for (int type : source.types)
            categories.push_back(CKvID(origin) + CKvID(type));
        d.out.add(
            copybench::runBothOrders<Timed>(
                {[&] { return timedCp(devicePath(origin), freshPath("cp-out"), copybench::CpFlush::EachFile); },
                 [&] { return timedCp(devicePath(origin), freshPath("syncfs-out"), copybench::CpFlush::OneSyncfs); },
                 [&] {
                     const fs::path to = freshFolder("library-export");
                     return timed(to, RUSAGE_SELF, [&] {
                         return DevBridge_ExportItems(categories, to.wstring().c_str(), CKvID(m_window.nextId()));
                     });
                 },
                 [&] {
                     const fs::path to = freshFolder("export");
                     return m_window.run(side(TRANS_DEVICE2PC, categories),
                                         side(TRANS_DEVICE2PC, {}, {QString::fromStdString(to.string())}), to);
                 }},
                round),
            quiet);
        d.across.add(
            copybench::runBothOrders<Timed>(
                {[&] { return timedCp(devicePath(origin), freshPath("cp-across"), copybench::CpFlush::EachFile); },
                 [&] { return timedCp(devicePath(origin), freshPath("syncfs-across"), copybench::CpFlush::OneSyncfs); },
                 [&] {
                     const int to = freshDevice();
                     return timed(devicePath(to), RUSAGE_SELF,
                                  [&] { return DevBridge_CopyItems(categories, CKvID(to), CKvID(m_window.nextId())); });
                 },
                 [&] {
                     const int to = freshDevice();
                     return m_window.run(side(TRANS_DEVICE2DEVICE, categories), side(TRANS_DEVICE2DEVICE, {CKvID(to)}),
                                         devicePath(to));
                 }},
                round),
            quiet);
    }

    // Removes what the rounds wrote: the copies and the devices.
    void clear()
    {
        for (const fs::path& made : m_made)
            fs::remove_all(made);
        m_made.clear();
        devbridgetest::stepEvents();
    }

private:
    int freshDevice()
    {
        const int index = ++m_devicesMade;
        m_made.push_back(addDevice(m_devices, index));
        devbridgetest::stepEvents();
        return index;
    }
    fs::path devicePath(int index) const { return m_devices / ("phone" + std::to_string(index)); }
    fs::path freshPath(const char* stem)
    {
        m_made.push_back(m_work / (stem + std::to_string(++m_pathsMade)));
        return m_made.back();
    }
    fs::path freshFolder(const char* stem)
    {
        const fs::path folder = freshPath(stem);
        fs::create_directories(folder);
        return folder;
    }

    const fs::path m_work;
    const fs::path m_devices;
    Window& m_window;
    int m_devicesMade = 0;
    int m_pathsMade = 0;
    std::vector<fs::path> m_made;
};

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "transfer-bench";
    const int64_t mib = argc > 2 ? std::atoll(argv[2]) : 1024;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each round's line as it ends, also into a file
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

    const fs::path mixed = work / "source";
    if (copybench::makeMixedFolder(mixed, mib) == 0)
        return 1;
    // The smallest file of the mixed folder, alone: what a copy costs whatever it moves.
    const fs::path single = work / "single";
    fs::create_directories(single);
    std::vector<fs::path> files(fs::directory_iterator(mixed), fs::directory_iterator{});
    const fs::path smallest = *std::min_element(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) < fs::file_size(b);
    });
    fs::copy_file(smallest, single / smallest.filename());
    copybench::flushFiles(single);
    const Source all(mixed), one(single);
    const double mb = all.bytes / 1048576.0;
    std::printf("source: %zu media files, %.0f MiB; one file alone: %s, %.0f KiB; %d rounds, each running the four"
                " sides in an order turned by one each round and then in its reverse, first with every file, then"
                " with the one file\n",
                all.files.size(), mb, smallest.filename().c_str(), one.bytes / 1024.0, rounds);
    std::printf("load before: %s\n", benchfigures::loadAverage().c_str());

    Window window;
    Rounds runs(work, window);
    devbridgetest::setDevicesRoot(runs.devices().string());
    devbridgetest::setManualEvents(true);
    CUIController::instance()->init(nullptr);
    // The program loads the video libraries once its window is shown
    // (VideoLibraryPreload.h); so does this, before the rounds.
    preloadVideoLibrary();
    Directions every, alone;
    for (int round = 0; round < rounds; ++round) {
        runs.run(mixed, all, every, round, false);
        runs.run(single, one, alone, round, true);
        runs.clear();
    }
    std::printf("load after: %s\n", benchfigures::loadAverage().c_str());
    std::printf("medians of %d rounds; a paired ratio compares the sides of one round in both orders (the named side's"
                " time / cp time: above 1 is slower than cp)\n",
                rounds);
    const std::pair<const Direction*, const Direction*> directions[] = {
        {&every.in, &alone.in}, {&every.out, &alone.out}, {&every.across, &alone.across}};
    for (const auto& [dir, oneFile] : directions) {
        dir->report(mb, all.files.size());
        dir->reportFixedCost(*oneFile);
    }
    CUIController::instance()->uninit();
    fs::remove_all(work);
    return 0;
}
