// Any bytes as a page file imported the way the device library imports one:
// the recognition that sorts it into a category (pageRecordType), then the
// record readers that turn it into the records a device keeps. An input
// that takes longer than PerInputLimit counts as a finding, so that slow
// pages are found, not only crashing ones.

#include "PageFolder.h"

#include "DataType.h"
#include "RecordPages.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What one page of at most libFuzzer's -max_len may take in the fuzz build
// (instrumented, several times slower than the program).
constexpr std::chrono::milliseconds PerInputLimit{2000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzpages::PageFolder folder;
    folder.write(data, size);
    const auto started = std::chrono::steady_clock::now();

    // The category the import sorts the page into, then the records of each
    // category's reader, as an import into that category reads them.
    devbridge::pageRecordType(folder.page.string());
    for (int type : {DT_Contact, DT_Note, DT_SafariBookmark})
        devbridge::readRecordPage(type, folder.page.string(), nullptr);

    const auto took = std::chrono::steady_clock::now() - started;
    if (took > PerInputLimit) {
        std::fprintf(stderr, "slow page: %lld ms for %zu bytes\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()), size);
        std::abort();
    }
    return 0;
}
