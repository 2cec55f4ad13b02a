#pragma once

// A demo device's library made large: rows appended to its tables after the
// demo's own, each a new item (its own key, name and time) whose file is one
// of the demo's files in turn, so no new file is written. Each throws
// std::runtime_error when a table cannot be read whole or written back.

#include <filesystem>

namespace benchlibrary {

// The device's photos made up to count, older than the demo's, one every 10 minutes.
void addPhotoRows(const std::filesystem::path& device, int count);
// The device's songs made up to count ("Tone N", the demo's singers and albums in turn).
void addSongRows(const std::filesystem::path& device, int count);
// The device's contacts made up to count, each with a phone number; the
// names are the demo's with a number, so they spread over the demo's letters.
void addContactRows(const std::filesystem::path& device, int count);

} // namespace benchlibrary
