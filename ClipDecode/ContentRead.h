#pragma once

#include "ClipDecodeInterface.h"
#include "LibavApi.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

// What one read of a file's content answered.
struct ContentAnswer
{
    bool read = false; // false: error tells why
    MediaContent content;
    std::wstring error;
};

// Reads what the file at path holds (MediaInfoReader::content) on a thread
// of its own, with its own descriptor of the file ("/proc/self/fd/N" is
// duplicated at once; another path is opened there, without blocking, as a
// regular file only). The caller waits until the read ends, bound passes or
// stopped() answers true (asked every 50 ms); a read it no longer waits for
// is told to stop and ends on its own, holding the libraries (libav) until
// then. While MaxStalledReads such reads have not ended, no other starts.
ContentAnswer readContentBounded(std::shared_ptr<CKvLibav> libav, const std::wstring& path,
                                 std::chrono::milliseconds bound, const std::function<bool()>& stopped);

// How many reads may be left running at once: each holds a thread, which a
// mount whose server went away may hold for minutes.
inline constexpr int MaxStalledReads = 16;
