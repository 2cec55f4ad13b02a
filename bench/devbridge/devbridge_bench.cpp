// The folder-device library against cp -r, and on a big category.
//   devbridge_bench [work folder] [MiB] [rounds]
// 1. A category of 100,000 items: LoadCategory and GetChildren, time and
//    peak memory of the process; then the reads the pages make on the GUI
//    thread once a category is loaded (GetChildren, CountChildren, a row's
//    GetAttributes), min / median / max per call over 5 rounds.
// 2. A folder of real media files made by FFmpeg (about 1 GiB: MPEG-4
//    videos, MP3 songs, JPEG photos, as transfer_bench's; the import reads
//    the length of each song and video): "cp -r" of it against ImportFiles
//    of the same files onto a device; "cp -r" of the device's files against
//    ExportItems of the same items (a run whose export does not hold every
//    byte imported ends with an error). Each side's time includes flushing its
//    own files to the disk (fdatasync of each file it wrote), nothing else
//    the machine writes meanwhile. Each round runs both sides twice, cp
//    first and then the library first; the paired ratio of a round is the
//    geometric mean of cp's time over the library's in the two orders (1: as
//    fast as cp), given as min / median / max over the rounds with the
//    machine's load before and after.

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/BenchFigures.h"
#include "support/CopyBench.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using namespace copybench;
using benchfigures::loadAverage;
using benchfigures::median;
using benchfigures::threadCpuSeconds;

namespace {

class QuietSink : public IKvSink
{
public:
    int onEvent(const CKvID&, int) override { return 0; }
};

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Per-call microseconds of fn, min / median / max over 5 rounds of calls calls.
template <typename Fn>
void perCall(const char* what, int calls, Fn fn)
{
    std::vector<double> rounds;
    for (int r = 0; r < 5; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            fn(i);
        rounds.push_back(seconds(start) * 1e6 / calls);
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("%-40s %10.1f / %10.1f / %10.1f us per call\n", what, rounds.front(), rounds[2], rounds.back());
}

void loadedReads(const CKvID& category, const std::list<CKvID>& children)
{
    const std::vector<CKvID> items(children.begin(), children.end());
    const std::list<std::wstring> rowKeys{AttrKey::A_NAME, AttrKey::A_SZIE, AttrKey::A_CTIME, AttrKey::A_WIDTH,
                                          AttrKey::A_HEIGTH};
    std::printf("reads of the loaded category (min / median / max):\n");
    perCall("GetChildren, whole category", 3, [&](int) {
        std::list<CKvID> list;
        DevBridge_GetChildren(category, L"", &list, CKvID(0));
    });
    perCall("CountChildren, whole category", 1000, [&](int) {
        int count = 0;
        DevBridge_CountChildren(category, L"", &count);
    });
    perCall("GetAttributes, five keys of one row", 10000, [&](int i) {
        std::list<CKvVarValue> values;
        DevBridge_GetAttributes(category + items[(static_cast<std::size_t>(i) * 7919) % items.size()], rowKeys,
                                &values);
    });
}

void bigCategory(const fs::path& root)
{
    const fs::path device = root / "big";
    fs::create_directories(device / "Camera Roll");
    {
        std::ofstream out(device / "device.ini");
        out << "[Device]\nIndex=7\nDeviceName=Big\n[State]\nConnected=1\nTrust=trusted\n";
        std::ofstream table(device / "Camera Roll" / "items.tsv");
        table << "KEY\tPARENT\tKIND\tFILE\tREF\tCONTAINER\t"
                 "A_NAME:text\tA_SZIE:int64\tA_CTIME:int64\tA_WIDTH:int32\tA_HEIGTH:int32\n";
        char line[256];
        for (int i = 1; i <= 100000; ++i) {
            const int len = std::snprintf(line, sizeof line,
                                          "%d\t\t\tfiles/IMG_%06d.JPG\t\t\tIMG_%06d.JPG\t%d\t%d\t4032\t3024\n", i, i, i,
                                          2000000 + i, 1500000000 + i * 60);
            table.write(line, len);
        }
    }
    QuietSink sink;
    devbridgetest::setDevicesRoot(root.string());
    devbridgetest::setManualEvents(true);
    DevBridge_Init(&sink);
    devbridgetest::stepEvents();
    const double before = benchfigures::peakResidentMiB();
    auto start = Clock::now();
    double cpu = threadCpuSeconds();
    const DevBridgeStatus loaded = DevBridge_LoadCategory(CKvID(7) + CKvID(13), CKvID(0));
    const double loadTime = seconds(start);
    const double loadCpu = threadCpuSeconds() - cpu;
    std::list<CKvID> children;
    start = Clock::now();
    cpu = threadCpuSeconds();
    const DevBridgeStatus listed = DevBridge_GetChildren(CKvID(7) + CKvID(13), L"", &children, CKvID(0));
    const double listTime = seconds(start);
    const double listCpu = threadCpuSeconds() - cpu;
    const double after = benchfigures::peakResidentMiB();
    std::printf("LoadCategory, 100000 items:  %.3f s (%.3f s CPU, status 0x%x)\n", loadTime, loadCpu, loaded);
    std::printf("GetChildren, %zu items:   %.3f s (%.3f s CPU, status 0x%x)\n", children.size(), listTime, listCpu,
                listed);
    std::printf("peak memory: %.1f MiB for the process, %.1f MiB more than before loading\n", after, after - before);
    loadedReads(CKvID(7) + CKvID(13), children);
    DevBridge_Uninit();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "devbridge-bench";
    const int64_t mib = argc > 2 ? std::atoll(argv[2]) : 1024;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    fs::remove_all(work);
    bigCategory(work / "big-devices"); // first, so that its peak memory is its own

    const fs::path source = work / "source";
    const fs::path devices = work / "devices";
    const int64_t bytes = makeMixedFolder(source, mib);
    if (bytes == 0)
        return 1;
    std::list<std::wstring> files;
    for (const auto& e : fs::directory_iterator(source))
        files.push_back(e.path().wstring());
    const double mb = bytes / 1048576.0;
    const std::string loadBefore = loadAverage();
    std::printf("source: %zu files, %.0f MiB; %d rounds, each side twice per round: cp first, then the library first\n",
                files.size(), mb, rounds);

    QuietSink sink;
    fs::create_directories(devices);
    devbridgetest::setDevicesRoot(devices.string());
    devbridgetest::setManualEvents(true);
    DevBridge_Init(&sink);
    int devicesMade = 0, foldersMade = 0;
    DevBridgeStatus worst = 0;
    // A new name in the work folder for each run that writes there.
    auto freshPath = [&](const char* stem) { return work / (stem + std::to_string(++foldersMade)); };
    auto freshDevice = [&] {
        const int index = ++devicesMade;
        const fs::path device = devices / ("phone" + std::to_string(index));
        fs::create_directories(device);
        std::ofstream(device / "device.ini")
            << "[Device]\nIndex=" << index << "\nDeviceName=Bench\n[State]\nConnected=1\n";
        devbridgetest::stepEvents();
        return index;
    };
    auto timedImport = [&](int index) {
        settle(work);
        const auto start = Clock::now();
        worst |= DevBridge_ImportFiles(files, CKvID(index), CKvID(100 + index));
        flushFiles(devices / ("phone" + std::to_string(index)));
        return seconds(start);
    };
    auto timedExport = [&](int index) {
        const fs::path folder = freshPath("export");
        fs::create_directories(folder);
        settle(work);
        const auto start = Clock::now();
        // Where the import filed the files: songs, movies and photos.
        worst |= DevBridge_ExportItems(
            {CKvID(index) + CKvID(DT_MusicAllSong), CKvID(index) + CKvID(DT_Movies), CKvID(index) + CKvID(DT_Photo)},
            folder.wstring().c_str(), CKvID(200 + index));
        flushFiles(folder);
        const double took = seconds(start);
        if (const int64_t exported = bytesBelow(folder); exported != bytes) {
            std::fprintf(stderr, "the export to %s holds %lld of the %lld bytes imported\n", folder.c_str(),
                         static_cast<long long>(exported), static_cast<long long>(bytes));
            std::exit(1);
        }
        return took;
    };
    using Pair = std::array<double, 2>;
    std::vector<Pair> cpIn, importTimes, cpOut, exportTimes;
    for (int round = 0; round < rounds; ++round) {
        const int first = freshDevice(), second = freshDevice();
        int imports = 0;
        const auto in = runBothOrders<double>({[&] { return runCp(source, freshPath("cp-in")); },
                                               [&] { return timedImport(imports++ == 0 ? first : second); }});
        const auto out = runBothOrders<double>(
            {[&] { return runCp(devices / ("phone" + std::to_string(first)), freshPath("cp-out")); },
             [&] { return timedExport(first); }});
        cpIn.push_back(in[0]);
        importTimes.push_back(in[1]);
        cpOut.push_back(out[0]);
        exportTimes.push_back(out[1]);
        for (const auto& e : fs::directory_iterator(work))
            if (e.path() != source && e.path() != devices && e.path().filename() != "big-devices")
                fs::remove_all(e.path());
        for (int index : {first, second})
            fs::remove_all(devices / ("phone" + std::to_string(index)));
        devbridgetest::stepEvents();
    }
    DevBridge_Uninit();

    // The machine may be busy: each round compares runs made next to each other, in both orders.
    std::vector<double> importRatios, exportRatios;
    std::printf("round  cp in, import | import, cp in | paired    cp out, export | export, cp out | paired\n");
    for (int r = 0; r < rounds; ++r) {
        importRatios.push_back(pairedRatio(cpIn[r], importTimes[r]));
        exportRatios.push_back(pairedRatio(cpOut[r], exportTimes[r]));
        std::printf("%5d  %5.2fs %5.2fs | %5.2fs %5.2fs | %5.2f     %5.2fs %5.2fs | %5.2fs %5.2fs | %5.2f\n", r + 1,
                    cpIn[r][0], importTimes[r][0], importTimes[r][1], cpIn[r][1], importRatios[r], cpOut[r][0],
                    exportTimes[r][0], exportTimes[r][1], cpOut[r][1], exportRatios[r]);
    }
    const auto medianOf = [](const std::vector<Pair>& pairs) {
        std::vector<double> all;
        for (const Pair& p : pairs)
            all.insert(all.end(), p.begin(), p.end());
        return median(all);
    };
    const double in = medianOf(cpIn), imp = medianOf(importTimes), out = medianOf(cpOut), exp = medianOf(exportTimes);
    std::printf("medians: cp in %.2f s (%.1f MiB/s), import %.2f s (%.1f MiB/s); cp out %.2f s (%.1f MiB/s), "
                "export %.2f s (%.1f MiB/s)\n",
                in, mb / in, imp, mb / imp, out, mb / out, exp, mb / exp);
    std::printf("ImportFiles against cp -r, paired ratio (cp / library) min / median / max: %s\n",
                spread(importRatios).c_str());
    std::printf("ExportItems against cp -r, paired ratio (cp / library) min / median / max: %s\n",
                spread(exportRatios).c_str());
    std::printf("load average before: %s, after: %s\n", loadBefore.c_str(), loadAverage().c_str());
    std::printf("statuses: 0x%x\n", worst);
    fs::remove_all(work);
    return 0;
}
