#pragma once

// LookAhead: looks at the files of a transfer a few ahead of their copies,
// on a thread of its own, so that reading what each holds (the first frames
// of a song, a picture's header) overlaps the copies of the files before it.
// Each file is looked at once, in the order given, and its look is taken by
// the copy; at most `window` looks wait to be taken, so that no more files
// than that are held open ahead. A look left behind (its item failed before
// it was taken) is dropped with the next take. Destroying the object tells
// the look under way to stop (its stopped() answers true) and waits for it.

#include "ContainedFiles.h"
#include "VideoDecoder.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace devbridge {

// A file opened to be copied and what was found in it.
struct LookedFile
{
    UniqueFd fd; // invalid when it could not be opened
    struct stat st = {}; // as opened
    FailReason refusal = FailReason::Unknown; // why it is not stored; Unknown: it is
    FileContent content; // what a song or video holds
};

class LookAhead
{
public:
    // Looks at item index; stopped() answers true once the look is no longer wanted.
    using Look = std::function<LookedFile(std::size_t index, const std::function<bool()>& stopped)>;

    // indices: the items to look at, in increasing order. stopped: what ends
    // every look besides the object's end (a cancel, an unplug).
    LookAhead(std::vector<std::size_t> indices, Look look, std::function<bool()> stopped, std::size_t window = 8);
    ~LookAhead();
    LookAhead(const LookAhead&) = delete;
    LookAhead& operator=(const LookAhead&) = delete;

    // The look at item index, once it is done: items are taken in
    // increasing order, each once; one not among the indices is looked at
    // here and now.
    LookedFile take(std::size_t index);

private:
    void run(const std::stop_token& stop);

    const std::vector<std::size_t> m_indices;
    const Look m_look;
    const std::function<bool()> m_stopped;
    const std::size_t m_window;
    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<std::pair<std::size_t, LookedFile>> m_done; // looks not yet taken, in order
    std::size_t m_passed = 0; // looks taken or dropped
    std::jthread m_thread; // last: it ends before the rest goes
};

} // namespace devbridge
