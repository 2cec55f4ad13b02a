#pragma once

// Whole-file writes that readers never see half done: the bytes go to a
// temporary file beside the target, are flushed, and replace it by rename.

#include <string>

namespace devbridge {

bool writeFileAtomically(const std::string& path, const std::string& bytes);
// Reads a whole file; false when it cannot be opened or read.
bool readWholeFile(const std::string& path, std::string& bytes, std::size_t limit = std::size_t(1) << 30);

} // namespace devbridge
