#pragma once

// The two ways a download runs: a copy of a local file, or an http(s)
// transfer through libcurl. Both write through a PartialFile, report their
// percentage and stop with KvdCancelled once `cancelled` is set.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

namespace kvdownload {

struct TransferState
{
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
};

int copyLocalFile(const std::filesystem::path& source, const std::filesystem::path& target, TransferState& state);

// Fails with KvdTimedOut when connecting, or a pause between two received
// bytes, takes longer than stallLimit.
int fetchWebUrl(const std::string& url, const std::filesystem::path& target, TransferState& state,
                std::chrono::milliseconds stallLimit);

} // namespace kvdownload
