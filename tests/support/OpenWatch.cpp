/*
 * Asks inotify to queue an event at each open of the file and later checks the queue.
 */
#include "support/OpenWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace testsupport {

OpenWatch::OpenWatch(const std::filesystem::path& file) : m_watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    m_watching = m_watch.valid() && ::inotify_add_watch(m_watch.get(), file.c_str(), IN_OPEN) >= 0;
}

// Does not block: with nothing queued the read fails at once, which gives false.
bool OpenWatch::opened() const
{
    char events[4096];
    return ::read(m_watch.get(), events, sizeof events) > 0;
}

} // namespace testsupport
