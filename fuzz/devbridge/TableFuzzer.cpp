// The device library's category table reader: any bytes are read without a fault, and what it
// reads is written and read back to the same table.

#include "Record.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

std::string reformat(std::string_view text)
{
    return devbridge::formatTable(devbridge::parseTable(text).records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string once = reformat({reinterpret_cast<const char*>(data), size});
    const std::string twice = reformat(once);
    if (once != twice) {
        std::fprintf(stderr, "a table does not read back as written:\n%s\n---\n%s\n", once.c_str(), twice.c_str());
        std::abort();
    }
    return 0;
}
