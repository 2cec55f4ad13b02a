// Contacts against notes of the same count, exported as the program's page
// and imported from a page, through the device library.
//   record_pages_bench [work folder] [rounds] [counts...]
// For each count (default 10000, 40000, 100000): a device with that many
// contacts (each with a phone number) and as many notes; ExportItems of the
// whole contacts category, then of the notes; ImportFiles of a page of that
// many contacts, then of notes. Imported pages hold minimal records (a
// contact with one phone number, a note with a title), so that 100,000 of
// them stay within the 16 MiB a page may have;
// exported pages are the program's own of any size. The counts are
// interleaved: each round runs every count, in an order turned by one count
// each round, so that no count always runs on a fresh or a worn heap. In
// every round the two sides run next to each other, in alternating order;
// the ratio of a round
// is the contacts' time over the notes' (1: contacts cost what notes cost),
// given as min / median / max over the rounds, with the machine's load
// before and after. After each import, outside its timer, the records that
// arrived are counted; a side that does not answer 0 or stores another
// count is reported. Last, how the import's time per record grows from the
// first count to each other one (round by round, min / median / max): 1
// for an import that is linear in the records; once in elapsed time, once
// in the processor time of the importing thread (the import and the write
// of its one table run on the calling thread), which a busy machine does
// not stretch.

#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/BenchFigures.h"
#include "support/CopyBench.h"
#include "support/DeviceFixture.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int Contacts = 29;
constexpr int Notes = 26;

class QuietSink : public IKvSink
{
public:
    int onEvent(const CKvID&, int) override { return 0; }
};

double seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

std::string spread(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.2f / %.2f / %.2f", v.front(), v[v.size() / 2], v.back());
    return text;
}

// A page of count minimal records of the kind, as the program's readers take them.
void writePage(const fs::path& file, int type, int count)
{
    std::ofstream out(file, std::ios::binary);
    if (type == Contacts) {
        out << "<html><head><title>Contacts</title></head><body>\n";
        for (int i = 0; i < count; ++i)
            out << "<div class=\"main nc\"><table><tr class=group><td colspan=2>Phone</td></tr>"
                   "<tr><td class=first-td>home</td><td class=second-td>"
                << i << "</td></tr></table></div>\n";
    } else {
        out << "<html><head><title>Notes</title></head><body><div class=\"main\"><table>"
               "<tr class=\"dark\"><td>Title</td><td>Date Created</td><td>Date Modified</td><td>Notes</td></tr>\n";
        for (int i = 0; i < count; ++i)
            out << "<tr> <td>N" << i << "</td> <td></td> <td></td> <td>x</td></tr>\n";
        out << "</table></div>";
    }
    out << "<p>Korvane Tessarin</p></body></html>";
}

struct Side
{
    std::vector<double> times;
    std::vector<double> cpuTimes; // of the calling thread; imports only
    unsigned failures = 0;
    DevBridgeStatus firstFailure = 0;
    unsigned miscounts = 0;
    int firstMiscount = 0;

    void answered(DevBridgeStatus status)
    {
        if (status != 0 && failures++ == 0)
            firstFailure = status;
    }
    // The records a category holds after an import of expected ones.
    void stored(const CKvID& category, int expected)
    {
        int count = -1;
        DevBridge_CountChildren(category, L"", &count);
        if (count != expected && miscounts++ == 0)
            firstMiscount = count;
    }
};

// What one count runs on: the device exporting both kinds, the empty devices
// the rounds import onto, the pages imported, and the sides' figures.
struct Size
{
    int exporting = 0;
    std::vector<int> importing; // one per round
    fs::path pages;
    Side exportSides[2];
    Side importSides[2];
};

// Round round of one count: the export of both kinds next to each other,
// then the import of both, each pair in an order alternating by round.
void runRound(const fs::path& work, int count, int round, Size& size, int& op)
{
    for (int k = 0; k < 2; ++k) {
        const int side = (round + k) % 2; // 0 contacts, 1 notes
        const int type = side == 0 ? Contacts : Notes;
        const fs::path folder = work
                                / ("export-" + std::to_string(count) + "-" + std::to_string(round) + "-"
                                   + std::to_string(side));
        fs::create_directories(folder);
        copybench::settle(work);
        auto started = Clock::now();
        size.exportSides[side].answered(
            DevBridge_ExportItems({CKvID(size.exporting) + CKvID(type)}, folder.wstring().c_str(), CKvID(++op)));
        copybench::flushFiles(folder);
        size.exportSides[side].times.push_back(seconds(started));
        fs::remove_all(folder);
    }
    for (int k = 0; k < 2; ++k) {
        const int side = (round + k + 1) % 2;
        const int type = side == 0 ? Contacts : Notes;
        const fs::path page = side == 0 ? size.pages / "c" / "contact.html" : size.pages / "n" / "notes.html";
        copybench::settle(work);
        auto started = Clock::now();
        const double cpuStarted = benchfigures::threadCpuSeconds();
        const CKvID category = CKvID(size.importing[static_cast<size_t>(round)]) + CKvID(type);
        size.importSides[side].answered(DevBridge_ImportFiles({page.wstring()}, category, CKvID(++op)));
        size.importSides[side].cpuTimes.push_back(benchfigures::threadCpuSeconds() - cpuStarted);
        size.importSides[side].times.push_back(seconds(started));
        size.importSides[side].stored(category, count);
    }
}

void reportSize(int count, const Size& size, int rounds)
{
    for (const auto& [what, sides] : {std::pair{"export", size.exportSides}, std::pair{"import", size.importSides}}) {
        std::vector<double> ratios;
        for (int r = 0; r < rounds; ++r)
            ratios.push_back(sides[0].times[static_cast<size_t>(r)] / sides[1].times[static_cast<size_t>(r)]);
        std::printf("%-8d %-7s %8.2f             %8.2f          %s\n", count, what,
                    benchfigures::median(sides[0].times), benchfigures::median(sides[1].times), spread(ratios).c_str());
        for (int k = 0; k < 2; ++k) {
            if (sides[k].failures)
                std::printf("         %s of %s did not answer 0 in %u rounds (first: 0x%x)\n", what,
                            k == 0 ? "contacts" : "notes", sides[k].failures,
                            static_cast<unsigned>(sides[k].firstFailure));
            if (sides[k].miscounts)
                std::printf("         %s of %s stored another count than %d in %u rounds (first: %d)\n", what,
                            k == 0 ? "contacts" : "notes", count, sides[k].miscounts, sides[k].firstMiscount);
        }
    }
}

// How the import's time per record (times of a side) grows from the first
// count to each other one.
void reportGrowth(const std::map<int, Size>& sizes, int first, int rounds, std::vector<double> Side::*times,
                  const char* what)
{
    const Size& base = sizes.at(first);
    std::printf("import %s per record against %d records, round by round, min / median / max\n", what, first);
    for (const auto& [count, size] : sizes) {
        std::printf("%-8d", count);
        for (int k = 0; k < 2; ++k) {
            const std::vector<double>& here = size.importSides[k].*times;
            const std::vector<double>& there = base.importSides[k].*times;
            std::vector<double> perRecord, growth;
            for (int r = 0; r < rounds; ++r) {
                const double perHere = here[static_cast<size_t>(r)] / count;
                perRecord.push_back(perHere);
                growth.push_back(perHere / (there[static_cast<size_t>(r)] / first));
            }
            std::printf("  %s %5.1f us per record (median), growth %s", k == 0 ? "contacts" : "notes",
                        benchfigures::median(perRecord) * 1e6, spread(growth).c_str());
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "record-pages-bench";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<int> counts;
    for (int i = 3; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10000, 40000, 100000};
    fs::remove_all(work);
    const std::string loadBefore = benchfigures::loadAverage();
    std::printf("contacts against notes of the same count, %d rounds each, the order alternating; the counts\n"
                "interleaved, round by round, in an order turned by one count each round\n",
                rounds);

    // One library holds every count's devices: the device that exports both
    // kinds, and an empty device for each round's imports.
    const fs::path devices = work / "devices";
    testsupport::DeviceFixture fixture(devices);
    std::map<int, Size> sizes;
    int device = 0;
    for (int count : counts) {
        Size& size = sizes[count];
        size.exporting = ++device;
        testsupport::FixtureDevice& phone = fixture.addDevice("phone" + std::to_string(count), size.exporting, "Bench");
        for (int i = 0; i < count; ++i) {
            phone.addContact("First" + std::to_string(i), "Last", {"+49 30 " + std::to_string(i)});
            phone.addRecord(Notes, {{"SUBJECT", "text", "Note " + std::to_string(i)},
                                    {"CONTENT", "text", "Text of note " + std::to_string(i)}});
        }
        for (int round = 0; round < rounds; ++round) {
            size.importing.push_back(++device);
            fixture.addDevice("import" + std::to_string(count) + "-" + std::to_string(round), size.importing.back(),
                              "Bench import");
        }
        size.pages = work / ("pages" + std::to_string(count));
        fs::create_directories(size.pages / "c");
        fs::create_directories(size.pages / "n");
        writePage(size.pages / "c" / "contact.html", Contacts, count);
        writePage(size.pages / "n" / "notes.html", Notes, count);
    }
    fixture.write();
    QuietSink sink;
    devbridgetest::setDevicesRoot(devices.string());
    devbridgetest::setManualEvents(true);
    DevBridge_Init(&sink);
    devbridgetest::stepEvents();

    int op = 1000;
    for (int round = 0; round < rounds; ++round)
        for (size_t k = 0; k < counts.size(); ++k) {
            const int count = counts[(k + static_cast<size_t>(round)) % counts.size()];
            runRound(work, count, round, sizes[count], op);
        }
    DevBridge_Uninit();

    std::printf("count    what    contacts s (median)  notes s (median)  ratio min / median / max\n");
    for (const auto& [count, size] : sizes)
        reportSize(count, size, rounds);
    if (sizes.size() > 1) {
        reportGrowth(sizes, sizes.begin()->first, rounds, &Side::times, "elapsed time");
        reportGrowth(sizes, sizes.begin()->first, rounds, &Side::cpuTimes, "processor time");
    }
    std::printf("machine load (1, 5, 15 min): before %s, after %s\n", loadBefore.c_str(),
                benchfigures::loadAverage().c_str());
    fs::remove_all(work);
    return 0;
}
