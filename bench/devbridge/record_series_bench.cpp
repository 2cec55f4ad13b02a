// Contacts exported and imported back through the device library, at sizes
// that fill one page or many.
//   record_series_bench [work folder] [counts...]
// For each count (default 10000, 40000, 100000): a device with that many
// contacts (name, company, a 60-character note, a phone number, an e-mail
// address; every tenth with a picture); ExportItems of the category, then
// ImportFiles of the first page of the export into the Contacts of an empty
// device, which reads the pages of its series. Prints the pages written, the
// seconds of each side, the microseconds per contact (linear time keeps them
// level from one count to the next), the processor time of the import per
// contact (its threads' user and system time: what the machine's load and
// the disk's waits leave out) and the process's peak memory so far;
// a side that does not answer 0, or an import that does not bring back
// every contact, is reported and ends the run with 1.

#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/BenchFigures.h"
#include "support/CopyBench.h"
#include "support/DeviceFixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Contacts = 29;

class QuietSink : public IKvSink
{
public:
    int onEvent(const CKvID&, int) override { return 0; }
};

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// User and system seconds of this process's threads so far.
double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMemoryMiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

std::size_t topLevelCount(int device)
{
    std::list<CKvID> children;
    DevBridge_GetChildren(CKvID(device) + CKvID(Contacts), L"", &children, CKvID(0));
    return children.size();
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "record-series-bench";
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10000, 40000, 100000};
    fs::remove_all(work);
    const std::string loadBefore = benchfigures::loadAverage();
    std::printf("contacts exported and imported back (every tenth with a picture)\n");
    std::printf("count    pages  export s  import s  export us/contact  import us/contact  import CPU us/contact"
                "  peak MiB\n");

    QuietSink sink;
    int failures = 0;
    int op = 1000;
    for (int count : counts) {
        const fs::path devices = work / ("devices" + std::to_string(count));
        testsupport::DeviceFixture fixture(devices);
        fixture.addDevice("phone", 1, "Bench").addOrdinaryContacts(count, 2000);
        fixture.addDevice("empty", 2, "Bench import");
        fixture.write();
        devbridgetest::setDevicesRoot(devices.string());
        devbridgetest::setManualEvents(true);
        DevBridge_Init(&sink);
        devbridgetest::stepEvents();

        const fs::path pc = work / ("pc" + std::to_string(count));
        fs::create_directories(pc);
        copybench::settle(work);
        auto started = Clock::now();
        const DevBridgeStatus exported = DevBridge_ExportItems({CKvID(1) + CKvID(Contacts)}, pc.wstring().c_str(),
                                                               CKvID(++op));
        copybench::flushFiles(pc);
        const double exportSeconds = seconds(started);

        fs::path first;
        int pages = 0;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(pc)) {
            pages += entry.path().extension() == ".html";
            if (entry.path().filename() == "contact.html")
                first = entry.path();
        }
        copybench::settle(work);
        started = Clock::now();
        const double cpuBefore = cpuSeconds();
        const DevBridgeStatus imported = DevBridge_ImportFiles({first.wstring()}, CKvID(2) + CKvID(Contacts),
                                                               CKvID(++op));
        const double importSeconds = seconds(started);
        const double importCpu = cpuSeconds() - cpuBefore;
        const std::size_t back = topLevelCount(2);
        DevBridge_Uninit();

        std::printf("%-8d %5d  %8.2f  %8.2f  %17.1f  %17.1f  %21.1f  %8ld\n", count, pages, exportSeconds,
                    importSeconds, exportSeconds * 1e6 / count, importSeconds * 1e6 / count, importCpu * 1e6 / count,
                    peakMemoryMiB());
        if (exported != 0 || imported != 0 || back != static_cast<std::size_t>(count)) {
            std::printf("         export 0x%x, import 0x%x, %zu of %d contacts back\n", static_cast<unsigned>(exported),
                        static_cast<unsigned>(imported), back, count);
            ++failures;
        }
        fs::remove_all(devices);
        fs::remove_all(pc);
    }
    std::printf("machine load (1, 5, 15 min): before %s, after %s\n", loadBefore.c_str(),
                benchfigures::loadAverage().c_str());
    fs::remove_all(work);
    return failures ? 1 : 0;
}
