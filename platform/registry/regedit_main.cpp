// regedit.exe [/s] [/reg:32|/reg:64] <file.reg>
// Imports a registry export file into the registry stand-in. Exit 0 on
// success, 1 on a malformed file or a failed write.
#include "RegFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    bool silent = false;
    kvregistry::View view = kvregistry::View::Default;
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "/s" || arg == "/S")
            silent = true;
        else if (arg == "/reg:32")
            view = kvregistry::View::Key32;
        else if (arg == "/reg:64")
            view = kvregistry::View::Key64;
        else if (!file)
            file = argv[i];
        else
            return 1;
    }
    if (!file) {
        std::fprintf(stderr, "usage: regedit.exe [/s] [/reg:32|/reg:64] <file.reg>\n");
        return 1;
    }
    kvregistry::Registry registry;
    auto result = kvregistry::importRegFile(registry, file, view);
    if (!result.ok) {
        std::fprintf(stderr, "regedit.exe: %s: line %d: %s\n", file, result.line, result.error.c_str());
        return 1;
    }
    if (!silent)
        std::printf("The keys and values in %s have been added to the registry.\n", file);
    return 0;
}
