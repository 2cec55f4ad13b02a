#include "LogTarget.h"

#include "NamedLock.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kvlog {

std::string makeLogFolder(const std::string& tempFolder)
{
    std::string folder = tempFolder + "/Tessarin";
    ::mkdir(folder.c_str(), 0700);
    folder += "/Log/";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

namespace {

// Process and thread ids are asked once per process and thread.
int g_pid = 0;
thread_local int t_tid = 0;

void forgetIds()
{
    g_pid = 0;
    t_tid = 0;
}

[[maybe_unused]] const int g_atfork = pthread_atfork(nullptr, nullptr, forgetIds);

int processId()
{
    if (g_pid == 0)
        g_pid = static_cast<int>(getpid());
    return g_pid;
}

int threadId()
{
    if (t_tid == 0)
        t_tid = static_cast<int>(gettid());
    return t_tid;
}

} // namespace

std::u16string lineHead()
{
    // The date part changes once a second; each thread keeps its last one.
    thread_local time_t lastSecond = -1;
    thread_local char date[64];
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != lastSecond) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        lastSecond = now.tv_sec;
    }
    char buffer[96];
    int n = std::snprintf(buffer, sizeof buffer, "%s (%d/%d) ", date, threadId(), processId());
    return std::u16string(buffer, buffer + (n > 0 ? n : 0));
}

LogTarget::LogTarget(std::string fileName)
    : m_folder(makeLogFolder(kvplatform::tempFolder()))
    , m_fileName(std::move(fileName))
{
}

bool LogTarget::ensureOpen()
{
    if (m_fd >= 0)
        return true;
    const std::string path = m_folder + m_fileName;
    // O_NOFOLLOW: a link planted in a shared temporary folder is never followed.
    const int flags = O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    m_fd = ::open(path.c_str(), flags, 0600);
    if (m_fd < 0 && errno == ENOENT) {
        // The folders may have been removed or blocked since: make them again.
        makeLogFolder(kvplatform::tempFolder());
        m_fd = ::open(path.c_str(), flags, 0600);
    }
    return m_fd >= 0;
}

namespace {

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void appendUtf16LE(std::vector<char>& out, const char16_t* text, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        out.push_back(static_cast<char>(text[i] & 0xFF));
        out.push_back(static_cast<char>(text[i] >> 8));
    }
}

} // namespace

bool LogTarget::writeLine(const char16_t* text)
{
    if (!ensureOpen())
        return false;

    off_t position = ::lseek(m_fd, 0, SEEK_END);
    if (position < 0)
        return false;
    if (position > MaxSize) {
        if (::ftruncate(m_fd, 0) < 0 || ::lseek(m_fd, 0, SEEK_SET) < 0)
            return false;
        position = 0;
    }

    // The whole line goes out in one write; when the disk fills part-way the
    // file is cut back so the next line starts on a line boundary.
    thread_local std::vector<char> line;
    line.clear();
    if (position == 0) {
        line.push_back(static_cast<char>(0xFF));
        line.push_back(static_cast<char>(0xFE));
    }
    const std::u16string head = lineHead();
    std::size_t length = 0;
    while (text[length])
        ++length;
    line.reserve(line.size() + 2 * (head.size() + length + 2));
    appendUtf16LE(line, head.data(), head.size());
    appendUtf16LE(line, text, length);
    static constexpr char16_t CrLf[] = u"\r\n";
    appendUtf16LE(line, CrLf, 2);

    const bool written = writeAll(m_fd, line.data(), line.size());
    if (!written && ::ftruncate(m_fd, position) == 0)
        ::lseek(m_fd, position, SEEK_SET);
    if (line.capacity() > (1u << 16))
        std::vector<char>().swap(line);
    return written;
}

} // namespace kvlog
