#pragma once

// Libraries loaded by file name from the bin folder: the folder of this
// library, where the program, the device library and the video libraries
// lie side by side. The path is whole, so no search path (RUNPATH,
// LD_LIBRARY_PATH) takes part, the same under a sanitizer runtime's dlopen;
// and every caller names the same file, so the process holds one copy of a
// library, whichever side loads it first.

#include <string>

namespace kvcore {

// The bin folder, without a trailing slash.
std::string siblingFolder();

struct SiblingSymbol
{
    void* address = nullptr; // null when the library or the symbol is missing
    std::string failure; // why, naming the path
};

// The address of symbol in the library fileName of the bin folder. The
// library stays loaded.
SiblingSymbol loadSiblingSymbol(const char* fileName, const char* symbol);

} // namespace kvcore
