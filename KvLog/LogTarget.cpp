/*
 * Appends one line at a time to a file that several threads and processes share. writeLine takes
 * the mutex, opens the file if needed and formats the line into m_line; only then does it take the
 * file lock, find the end of the file, and write there. The line is laid out behind a few spare
 * bytes, so startOfLine can put a byte order mark or a missing line break in front without moving
 * the text, and one buffer holds all that is written. m_cleanEnd carries the end of the last good
 * write from one call to the next and saves reading the file's tail.
 */
#include "LogTarget.h"

#include "NamedLock.h"
#include "OwnFolder.h"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvlog {

namespace {

// Process and thread ids are asked once per process and thread.
int g_pid = 0;
thread_local int t_tid = 0;

// The child has a new process id, and its only thread a new thread id. That thread is the one that
// called fork, so clearing its own t_tid is enough.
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
    int& tid = t_tid;
    if (tid == 0)
        tid = static_cast<int>(gettid());
    return tid;
}

kvplatform::OwnFolder openLogFolder()
{
    return kvplatform::OwnFolder::forProduct(kvplatform::tempFolder(), "Tessarin", {"Log"});
}

// Bytes kept free in front of each line: a byte that completes a cut UTF-16
// unit and CR LF, or the byte order mark.
constexpr std::size_t Reserved = 5;
constexpr char Bom[] = {'\xFF', '\xFE'};
constexpr char CrLf[] = {'\r', 0, '\n', 0};

// Writes at least width digits and returns the place after the last; no terminator is added.
// Digits come out lowest first and are copied back in reverse: 7 with width 2 gives "07", 2031
// with width 1 gives "2031". Ten places hold the largest 32-bit value, 4294967295.
char16_t* putNumber(char16_t* out, unsigned value, int width)
{
    char16_t digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (int pad = width - n; pad > 0; --pad)
        *out++ = u'0';
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char16_t* putSigned(char16_t* out, int value)
{
    if (value < 0) {
        *out++ = u'-';
        // Negating as unsigned also works for the smallest int, whose positive value does not fit
        // an int: -2147483648 becomes 2147483648.
        return putNumber(out, 0u - static_cast<unsigned>(value), 1);
    }
    return putNumber(out, static_cast<unsigned>(value), 1);
}

void copyUtf16LE(char* out, const char16_t* text, std::size_t length)
{
    if constexpr (std::endian::native == std::endian::little) {
        // Copied as bytes because the target may lie at an odd address: the line starts at offset
        // 5 of the buffer.
        std::memcpy(out, text, length * 2);
    } else {
        for (std::size_t i = 0; i < length; ++i) {
            out[2 * i] = static_cast<char>(text[i] & 0xFF);
            out[2 * i + 1] = static_cast<char>(text[i] >> 8);
        }
    }
}

// pwrite may take only part of the data, so the rest is sent again from where it stopped. A result
// of 0 counts as failure, since repeating it could loop for ever.
bool writeAllAt(int fd, const char* data, std::size_t size, off_t position)
{
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, position);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
        position += n;
    }
    return true;
}

// flock() of the log file for the lifetime of the object.
class FileLock
{
public:
    explicit FileLock(int fd) : m_fd(fd)
    {
        // A signal can interrupt the wait for the lock, so it is started again.
        while (::flock(m_fd, LOCK_EX) < 0 && errno == EINTR) {
        }
    }
    ~FileLock() { ::flock(m_fd, LOCK_UN); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

} // namespace

// m_folder is filled here already, so that folder() and entryExists() give an answer before the
// first write.
LogTarget::LogTarget(std::string subfolder, std::string fileName)
    : m_subfolder(std::move(subfolder)), m_fileName(std::move(fileName)), m_folder(openLogFolder().path() + "/")
{
}

std::string LogTarget::folder()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_folder;
}

bool LogTarget::entryExists(const std::string& name)
{
    // lstat looks at the entry itself, so a link counts even when its target is gone.
    struct stat st = {};
    return ::lstat((folder() + name).c_str(), &st) == 0;
}

// The caller must hold m_mutex, as m_fd, m_folder and m_cleanEnd change here. A failure leaves
// m_fd at -1, so the next line tries again.
bool LogTarget::ensureOpen()
{
    if (m_fd >= 0)
        return true;
    // The folders are made (again) when missing; links and other users'
    // folders are never written through.
    const kvplatform::OwnFolder log = openLogFolder();
    if (!log.ready())
        return false;
    m_folder = log.path() + "/";
    kvplatform::UniqueFd subfolder;
    int folderFd = log.fd();
    if (!m_subfolder.empty()) {
        // Opened without being created: while the subfolder is missing, each write ends here with
        // false.
        subfolder.reset(::openat(folderFd, m_subfolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!subfolder)
            return false;
        folderFd = subfolder.get();
    }
    kvplatform::UniqueFd file(::openat(folderFd, m_fileName.c_str(),
                                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600));
    struct stat st = {};
    if (!file || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    // Ownership passes to m_fd only after the checks; until then UniqueFd closes the file on each
    // early return.
    m_fd = file.release();
    // Nothing is known yet about how the opened file ends, so the first line must look at its
    // tail.
    m_cleanEnd = -1;
    return true;
}

void LogTarget::formatLine(const char16_t* text)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The local time is worked out once a second at most; further lines within the same second
    // reuse the text in m_date.
    if (now.tv_sec != m_dateSecond) {
        tm local{};
        localtime_r(&now.tv_sec, &local);
        char16_t* out = putNumber(m_date, static_cast<unsigned>(local.tm_year + 1900), 4);
        *out++ = u'-';
        out = putNumber(out, static_cast<unsigned>(local.tm_mon + 1), 2);
        *out++ = u'-';
        out = putNumber(out, static_cast<unsigned>(local.tm_mday), 2);
        *out++ = u' ';
        out = putNumber(out, static_cast<unsigned>(local.tm_hour), 2);
        *out++ = u':';
        out = putNumber(out, static_cast<unsigned>(local.tm_min), 2);
        *out++ = u':';
        putNumber(out, static_cast<unsigned>(local.tm_sec), 2);
        m_dateSecond = now.tv_sec;
    }
    // "YYYY-MM-DD hh:mm:ss (tid/pid) "
    char16_t head[64];
    std::memcpy(head, m_date, sizeof m_date);
    // The date and time fill exactly 19 units, 10 + 1 + 8, without a terminator. With two ids of
    // up to 11 characters the head reaches 46 units at most, within its 64.
    char16_t* out = head + 19;
    *out++ = u' ';
    *out++ = u'(';
    out = putSigned(out, threadId());
    *out++ = u'/';
    out = putSigned(out, processId());
    *out++ = u')';
    *out++ = u' ';
    const std::size_t headLength = static_cast<std::size_t>(out - head);

    const std::size_t length = std::char_traits<char16_t>::length(text);
    // One very long text should not hold its memory for good: a buffer above 65536 bytes is given
    // up once a text under 16384 units follows.
    if (m_line.capacity() > (1u << 16) && length < (1u << 14))
        std::vector<char>().swap(m_line);
    // With a head of 32 units and the text "Hi" this is 5 + 2 * 34 + 4 = 77 bytes.
    m_line.resize(Reserved + 2 * (headLength + length) + sizeof CrLf);
    char* line = m_line.data() + Reserved;
    copyUtf16LE(line, head, headLength);
    copyUtf16LE(line + 2 * headLength, text, length);
    std::memcpy(line + 2 * (headLength + length), CrLf, sizeof CrLf);
}

// Returns the offset in m_line from which to write, after filling in what must precede the line: 3
// for an empty file (byte order mark), 5 when nothing is needed, 1 for a missing line break, 0
// when half a unit must be completed too. Needs the file lock, and formatLine must have run.
std::size_t LogTarget::startOfLine(off_t position)
{
    std::size_t begin = Reserved;
    if (position == 0) {
        begin -= sizeof Bom;
        std::memcpy(m_line.data() + begin, Bom, sizeof Bom);
        return begin;
    }
    if (position == m_cleanEnd)
        return begin;
    // Another process wrote since, or a writer was killed part-way through
    // its line: a file that does not end on a line break gets one first, so
    // that the new line starts on a line of its own.
    const bool cutUnit = position % 2 != 0;
    if (!cutUnit) {
        char last[2] = {};
        if (::pread(m_fd, last, sizeof last, position - 2) != 2)
            return begin;
        const bool lineEnd = last[0] == '\n' && last[1] == 0;
        const bool onlyBom = position == 2 && std::memcmp(last, Bom, sizeof Bom) == 0;
        if (lineEnd || onlyBom)
            return begin;
    }
    begin -= sizeof CrLf;
    std::memcpy(m_line.data() + begin, CrLf, sizeof CrLf);
    // At position 7 the zero byte fills the second half of the unit begun at 6, so CR LF starts at
    // the even position 8.
    if (cutUnit)
        m_line[--begin] = 0;
    return begin;
}

bool LogTarget::writeLine(const char16_t* text)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    if (!ensureOpen())
        return false;
    // Formatted before the file lock is taken, so that other processes wait
    // only for the write itself.
    formatLine(text);

    // Declared after the mutex guard, so it is released first. The end of the file is read only
    // under this lock, as another process may have moved it.
    FileLock lock(m_fd);
    off_t position = ::lseek(m_fd, 0, SEEK_END);
    if (position < 0)
        return false;
    if (position > MaxSize) {
        if (::ftruncate(m_fd, 0) < 0)
            return false;
        // Position 0 makes startOfLine begin the emptied file with a new byte order mark.
        position = 0;
    }
    const std::size_t begin = startOfLine(position);
    const std::size_t size = m_line.size() - begin;
    // When the disk fills part-way the file is cut back, so the next line
    // starts where this one would have.
    if (!writeAllAt(m_fd, m_line.data() + begin, size, position)) {
        // Should cutting the file back fail as well, the next call must inspect the tail instead
        // of relying on an old end.
        m_cleanEnd = -1;
        if (::ftruncate(m_fd, position) < 0)
            return false;
        return false;
    }
    m_cleanEnd = position + static_cast<off_t>(size);
    return true;
}

void LogTarget::lockForFork()
{
    m_mutex.lock();
}

void LogTarget::unlockAfterFork(bool inChild)
{
    // flock() belongs to the open file description, which parent and child share after a fork, so
    // on the inherited descriptor they would not keep each other out. ensureOpen opens the file
    // again at the next write.
    if (inChild && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_mutex.unlock();
}

} // namespace kvlog
