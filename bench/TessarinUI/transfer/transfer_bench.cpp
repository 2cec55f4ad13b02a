// The copy engine against cp -r of the same files, in every direction.
//   transfer_bench [work folder] [MiB] [rounds]
// A folder of mixed files (about 1 GiB: a few large videos, songs, many
// small photos) goes through CDoCopyExec as a transfer window runs it
// (DO_EXEC, operation ids from the window, the GUI thread polling progress):
// PC to device, device to PC, device to device; beside each, cp -r of the
// same files. Both sides of a pair run next to each other, their order
// alternating from round to round; the ratio of a round is cp's time over
// the engine's (1.0: as fast as cp). Each side's time includes flushing the
// file system (syncfs) after it; before each side the file system settles,
// outside the time. The CPU ratio compares the CPU time of both sides (cp's
// process, this whole process while the engine runs), which the machine's
// other work changes less.
// Also: the longest time the GUI thread saw no change of the copy's
// progress record while it ran, polled every 5 ms, and the machine's load.

#include "transfer/DoCopyExec.h"

#include "core/controller/UIController.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncExec.h"

#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Flushes the file system of folder: what a side wrote reaches the disk, as
// the library's own table writes flush it.
void flush(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

// Before a side starts, outside its time: what earlier steps left to write
// reaches the disk, so that no side pays for another.
void settle(const fs::path& folder)
{
    flush(folder);
}

// CPU seconds (user and system) of this process or of its waited-for children.
double cpuSeconds(int who)
{
    rusage usage {};
    ::getrusage(who, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timed
{
    double seconds = 0;
    double cpu = 0;
};

Timed runCp(const fs::path& from, const fs::path& to)
{
    settle(to.parent_path());
    const double cpu = cpuSeconds(RUSAGE_CHILDREN);
    const auto start = Clock::now();
    std::string a = from.string(), b = to.string();
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"), a.data(), b.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    waitpid(pid, &status, 0);
    flush(to.parent_path());
    return {seconds(start), cpuSeconds(RUSAGE_CHILDREN) - cpu};
}

void writeFile(const fs::path& path, std::size_t bytes, unsigned seed)
{
    std::vector<char> block(1 << 20);
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>((i * 131 + seed * 7) & 0xFF);
    std::ofstream out(path, std::ios::binary);
    while (bytes > 0) {
        const std::size_t n = std::min(bytes, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        bytes -= n;
    }
}

// A few large videos (48 MiB) make half the bytes, songs (4 MiB) a quarter,
// and many small photos (16-256 KiB) the rest.
int64_t makeMixedFolder(const fs::path& folder, int64_t totalMiB)
{
    fs::create_directories(folder);
    int64_t made = 0;
    const int64_t target = totalMiB << 20;
    for (unsigned n = 0; made < target; ++n) {
        std::size_t size;
        std::string name;
        if (made < target / 2)
            size = 48u << 20, name = "video" + std::to_string(n) + ".mp4";
        else if (made < target * 3 / 4)
            size = 4u << 20, name = "song" + std::to_string(n) + ".mp3";
        else
            size = (16u << 10) + (n * 7919 % 241) * 1024, name = "photo" + std::to_string(n) + ".jpg";
        writeFile(folder / name, size, n);
        made += static_cast<int64_t>(size);
    }
    ::sync();
    return made;
}

void addDevice(const fs::path& devices, int index)
{
    const fs::path device = devices / ("phone" + std::to_string(index));
    fs::create_directories(device);
    std::ofstream(device / "device.ini") << "[Device]\nIndex=" << index << "\nDeviceName=Bench " << index
                                         << "\n[State]\nConnected=1\nTrust=trusted\n";
}

// The window of a transfer: hands out ids, owns the task, polls the progress.
class Window : public QObject, public CThreadOwerObj
{
public:
    struct Run
    {
        double seconds = 0;
        double cpu = 0;
        quint64 status = 0;
        double longestStillMs = 0;  // no change of the progress record seen
        double longestTickMs = 0;   // between two polls on the GUI thread
    };

    // Runs one transfer into target (the folder that receives its files).
    Run run(const CPrepareData& src, const CPrepareData& des, const fs::path& target)
    {
        settle(target);
        auto exec = std::make_unique<CDoCopyExec>(true, false);
        connect(exec.get(), &CDoCopyExec::sigGetOperID, this, [this](CKvID* op) { *op = CKvID(++m_lastId); },
                Qt::BlockingQueuedConnection);
        Run result;
        QElapsedTimer clock;
        TaskProgressRecord last;
        last.reset();
        qint64 lastChange = -1;
        qint64 lastTick = 0;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        connect(&poll, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            result.longestTickMs = std::max<double>(result.longestTickMs, now - lastTick);
            lastTick = now;
            TaskProgressRecord record;
            record.reset();
            if (DevBridge_GetProgress(&record, CKvID(m_lastId)) != 0 || record.finished)
                return;
            const bool changed = record.phase != last.phase || record.itemIndex != last.itemIndex
                                 || record.done != last.done || record.total != last.total;
            if (changed) {
                if (lastChange >= 0)
                    result.longestStillMs = std::max<double>(result.longestStillMs, now - lastChange);
                lastChange = now;
                last = record;
            }
        });
        clock.start();
        poll.start(5);
        const double cpu = cpuSeconds(RUSAGE_SELF);
        const auto start = Clock::now();
        result.status = DO_EXEC(nullptr, this, std::move(exec), &CDoCopyExec::doCopy, src, des);
        flush(target);
        result.seconds = seconds(start);
        result.cpu = cpuSeconds(RUSAGE_SELF) - cpu;
        return result;
    }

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

struct Direction
{
    explicit Direction(const char* n) : name(n) {}

    const char* name;
    std::vector<double> cp, engine, ratio, cpuRatio, still, tick;
    quint64 statuses = 0;

    void add(const Timed& copy, const Window::Run& run)
    {
        std::printf("  %-16s cp -r %6.2f s (%.2f s CPU), engine %6.2f s (%.2f s CPU), ratio %.2f\n", name,
                    copy.seconds, copy.cpu, run.seconds, run.cpu, copy.seconds / run.seconds);
        cp.push_back(copy.seconds);
        engine.push_back(run.seconds);
        ratio.push_back(copy.seconds / run.seconds);
        cpuRatio.push_back(copy.cpu / run.cpu);
        still.push_back(run.longestStillMs);
        tick.push_back(run.longestTickMs);
        statuses |= run.status;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void report(const Direction& d, double mib)
{
    const auto [lo, hi] = std::minmax_element(d.ratio.begin(), d.ratio.end());
    std::printf("%-16s cp -r %6.2f s %7.1f MiB/s | engine %6.2f s %7.1f MiB/s | ratio min %.2f median %.2f max %.2f"
                " | CPU ratio median %.2f | progress still at most %.0f ms, GUI poll gap at most %.0f ms"
                " | statuses 0x%llx\n",
                d.name, median(d.cp), mib / median(d.cp), median(d.engine), mib / median(d.engine), *lo,
                median(d.ratio), *hi, median(d.cpuRatio), *std::max_element(d.still.begin(), d.still.end()),
                *std::max_element(d.tick.begin(), d.tick.end()), static_cast<unsigned long long>(d.statuses));
}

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

    const fs::path source = work / "source";
    const fs::path devices = work / "devices";
    const int64_t bytes = makeMixedFolder(source, mib);
    std::list<QString> files;
    for (const auto& e : fs::directory_iterator(source))
        files.push_back(QString::fromStdString(e.path().string()));
    const double mb = bytes / 1048576.0;
    std::printf("source: %zu files, %.0f MiB; %d rounds, cp and the engine alternating first\n", files.size(), mb,
                rounds);
    std::printf("load before: %s\n", loadAverage().c_str());

    fs::create_directories(devices);
    devbridgetest::setDevicesRoot(devices.string());
    devbridgetest::setManualEvents(true);
    CUIController::instance()->init(nullptr);
    Window window;
    Direction in("PC to device"), out("device to PC"), across("device to device");
    for (int round = 0; round < rounds; ++round) {
        const int a = 2 * round + 1, b = 2 * round + 2;
        addDevice(devices, a);
        addDevice(devices, b);
        devbridgetest::stepEvents();
        const fs::path deviceA = devices / ("phone" + std::to_string(a));
        const fs::path cpIn = work / "cp-in", cpOut = work / "cp-out", cpAcross = work / "cp-across";
        const fs::path exported = work / "export";
        fs::create_directories(exported);
        const std::list<CKvID> categories = {CKvID(a) + CKvID(0), CKvID(a) + CKvID(6), CKvID(a) + CKvID(12)};
        const bool cpFirst = round % 2 == 0;
        auto pair = [&](Direction& d, auto cp, auto engine) {
            Timed copy;
            Window::Run run;
            if (cpFirst) {
                copy = cp();
                run = engine();
            } else {
                run = engine();
                copy = cp();
            }
            d.add(copy, run);
        };
        const fs::path deviceB = devices / ("phone" + std::to_string(b));
        pair(in, [&] { return runCp(source, cpIn); },
             [&] {
                 return window.run(side(TRANS_PC2DEVICE, {}, files), side(TRANS_PC2DEVICE, {CKvID(a)}), deviceA);
             });
        pair(out, [&] { return runCp(deviceA, cpOut); },
             [&] {
                 return window.run(side(TRANS_DEVICE2PC, categories),
                                   side(TRANS_DEVICE2PC, {}, {QString::fromStdString(exported.string())}), exported);
             });
        pair(across, [&] { return runCp(deviceA, cpAcross); },
             [&] {
                 return window.run(side(TRANS_DEVICE2DEVICE, categories), side(TRANS_DEVICE2DEVICE, {CKvID(b)}),
                                   deviceB);
             });
        for (const fs::path& p : {cpIn, cpOut, cpAcross, exported, deviceA, deviceB})
            fs::remove_all(p);
        devbridgetest::stepEvents();
    }
    std::printf("load after: %s\n", loadAverage().c_str());
    std::printf("per direction: medians of %d rounds; ratio = cp time / engine time of the same round\n", rounds);
    for (const Direction* d : {&in, &out, &across})
        report(*d, mb);
    CUIController::instance()->uninit();
    fs::remove_all(work);
    return 0;
}
