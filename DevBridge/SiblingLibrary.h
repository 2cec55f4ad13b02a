#pragma once

// Libraries this one loads by name from its own folder (the program's bin
// folder), as the real device library loads the video libraries.

namespace devbridge {

// The address of symbol in the library fileName next to this one; null (and
// a log line) when either is missing. The library stays loaded.
void* loadSiblingSymbol(const char* fileName, const char* symbol);

} // namespace devbridge
