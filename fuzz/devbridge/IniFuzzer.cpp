// The INI reader of device facts and the download history: any bytes are
// read without a fault, and every value read is saved and read back exactly.

#include "IniFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> problems;
    const devbridge::IniDocument doc = devbridge::IniDocument::parse({reinterpret_cast<const char*>(data), size},
                                                                     &problems);
    const std::string once = doc.format();
    const devbridge::IniDocument again = devbridge::IniDocument::parse(once, &problems);
    if (again.format() != once) {
        std::fprintf(stderr, "an INI document does not read back as written:\n%s\n", once.c_str());
        std::abort();
    }
    // A value set through the interface reads back too, whatever its bytes.
    devbridge::IniDocument set;
    const std::string value(reinterpret_cast<const char*>(data), size);
    if (set.set("Device", "DeviceName", value)
        && devbridge::IniDocument::parse(set.format()).value("Device", "DeviceName") != value) {
        std::fprintf(stderr, "a value set does not read back\n");
        std::abort();
    }
    return 0;
}
