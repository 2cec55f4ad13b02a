#pragma once

// A plain HTTP/1.0 GET (no TLS, no redirects): the body of a 200 answer is
// written to the target through a temporary file beside it, so the target
// appears only complete. Waits are cut into short slices so that a raised
// cancel flag ends the transfer within a fraction of a second.

#include <atomic>
#include <filesystem>
#include <string_view>

namespace kvdownload {

// "http://host[:port]/path" -> KvdOk, KvdBadArgument, KvdNotFound (no
// connection, an answer other than 200, a cut-off body), KvdWriteFailed or
// KvdCancelled. percent follows the body when its length is announced.
int httpGet(std::string_view url, const std::filesystem::path& target, const std::atomic<bool>& cancelled,
            std::atomic<int>& percent);

} // namespace kvdownload
