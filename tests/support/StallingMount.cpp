// Serves a read-only FUSE mirror of a folder whose reads can be held back on demand. The
// constructor mounts it and starts a thread for libfuse's loop, which calls the static Operations;
// these find their object through the FUSE context. stallReads(), the read handler and the
// destructor meet in m_stall, m_ending and m_stalled, guarded by m_mutex, and m_released wakes the
// waiting reads. When setup fails, m_error says why and m_fuse stays null.
#define FUSE_USE_VERSION 312

#include "StallingMount.h"

#include <fuse3/fuse.h>
#include <fuse3/fuse_lowlevel.h>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {

namespace {

// A stalled read occupies its serving thread until released, so this also bounds how many reads
// can stall at once.
constexpr unsigned MaxServingThreads = 64;

} // namespace

// The file system's answers, each on the mirrored folder's file of the path.
struct StallingMount::Operations
{
    static StallingMount& mount() { return *static_cast<StallingMount*>(fuse_get_context()->private_data); }
    // FUSE paths start with a slash, so plain joining works: "/tmp/src" and "/a.txt" give
    // "/tmp/src/a.txt".
    static std::string real(const char* path) { return (mount().m_folder.string() + path); }

    static int getattr(const char* path, struct stat* st, fuse_file_info*)
    {
        // FUSE handlers report an error as a negative errno.
        return ::lstat(real(path).c_str(), st) == 0 ? 0 : -errno;
    }

    static int readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
    {
        DIR* dir = ::opendir(real(path).c_str());
        if (!dir)
            return -errno;
        // Offset 0 for each entry tells libfuse that the whole listing comes in one call.
        while (const dirent* entry = ::readdir(dir))
            fill(buffer, entry->d_name, nullptr, 0, static_cast<fuse_fill_dir_flags>(0));
        ::closedir(dir);
        return 0;
    }

    static int open(const char* path, fuse_file_info* info)
    {
        if ((info->flags & O_ACCMODE) != O_RDONLY)
            return -EROFS;
        const int fd = ::open(real(path).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return -errno;
        // The descriptor travels in fh: read() uses it and release() closes it.
        info->fh = static_cast<uint64_t>(fd);
        // Bypasses the page cache, so that each read reaches the handler and can stall, even for
        // bytes read before.
        info->direct_io = 1;
        return 0;
    }

    static int read(const char*, char* buffer, size_t size, off_t offset, fuse_file_info* info)
    {
        if (!mount().waitWhileStalled())
            return -EIO;
        // pread leaves the file position alone, so several threads can read through one
        // descriptor.
        const ssize_t n = ::pread(static_cast<int>(info->fh), buffer, size, offset);
        return n < 0 ? -errno : static_cast<int>(n);
    }

    static int release(const char*, fuse_file_info* info)
    {
        ::close(static_cast<int>(info->fh));
        return 0;
    }

    static void* init(fuse_conn_info*, fuse_config* config)
    {
        config->kernel_cache = 0;
        config->direct_io = 1;
        // With no time to live for attributes and names, the kernel asks again and sees changes in
        // the mirrored folder.
        config->attr_timeout = 0;
        config->entry_timeout = 0;
        // libfuse takes init's result as the new private_data; returning anything else would break
        // mount().
        return fuse_get_context()->private_data;
    }
};

StallingMount::StallingMount(const fs::path& folder, const fs::path& mountPoint)
    : m_folder(fs::absolute(folder)), m_mountPoint(fs::absolute(mountPoint))
{
    std::error_code ec;
    fs::create_directories(m_mountPoint, ec);
#if defined(__SANITIZE_THREAD__)
    // libfuse ends its serving threads with pthread_cancel inside a blocking
    // read, which ThreadSanitizer stops the program for.
    m_error = "libfuse's serving threads cannot run under ThreadSanitizer";
    return;
#endif
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        m_error = "/dev/fuse cannot be opened: " + std::string(std::strerror(errno));
        return;
    }
    static const fuse_operations operations = [] {
        fuse_operations ops = {};
        ops.getattr = &Operations::getattr;
        ops.readdir = &Operations::readdir;
        ops.open = &Operations::open;
        ops.read = &Operations::read;
        ops.release = &Operations::release;
        ops.init = &Operations::init;
        return ops;
    }();
    std::vector<std::string> words = {"stalling-mount", "-o", "ro,fsname=stalling-mount"};
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until fuse_new has parsed them.
    for (std::string& word : words)
        argv.push_back(word.data());
    fuse_args args = FUSE_ARGS_INIT(static_cast<int>(argv.size()), argv.data());
    m_fuse = fuse_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (!m_fuse) {
        m_error = "fuse_new failed";
        return;
    }
    if (fuse_mount(m_fuse, m_mountPoint.c_str()) != 0) {
        m_error = "the FUSE file system cannot be mounted at " + m_mountPoint.string();
        fuse_destroy(m_fuse);
        m_fuse = nullptr;
        return;
    }
    m_mounted = true;
    // A thread for each read that may stall at once, and more.
    m_loop = std::thread([this] {
        fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_cfg_set_max_threads(config, MaxServingThreads);
        fuse_loop_mt(m_fuse, config);
        fuse_loop_cfg_destroy(config);
    });
}

StallingMount::~StallingMount()
{
    if (!m_fuse)
        return;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Set together with clearing m_stall, so that held reads wake and fail with EIO, and later
        // ones fail without waiting.
        m_ending = true;
        m_stall = false;
    }
    m_released.notify_all();
    // Only marks the session as ended; threads blocked on the next request notice once the
    // connection closes.
    fuse_session_exit(fuse_get_session(m_fuse));
    // Once nothing holds a file of it open, the kernel ends the connection
    // and the serving threads return.
    ::umount2(m_mountPoint.c_str(), MNT_DETACH);
    if (m_loop.joinable())
        m_loop.join();
    // Closes the connection (reads a test left behind fail) and frees what
    // the mount took.
    fuse_unmount(m_fuse);
    fuse_destroy(m_fuse);
}

void StallingMount::stallReads(bool stall)
{
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stall = stall;
    }
    m_released.notify_all();
}

int StallingMount::stalledReads() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The reads waiting at this moment, not a total: it falls again as they are released.
    return m_stalled;
}

bool StallingMount::waitWhileStalled()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // False means the mount is ending and the read must fail; true lets it go on to the file.
    if (!m_stall || m_ending)
        return !m_ending;
    ++m_stalled;
    // The condition is checked again on waking, so a read stays held if stalling is switched off
    // and on again before it gets the lock.
    m_released.wait(lock, [this] { return !m_stall || m_ending; });
    --m_stalled;
    return !m_ending;
}

} // namespace testsupport
