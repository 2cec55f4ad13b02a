#include "FolderBackend.h"

#include "AtomicFile.h"
#include "ContainedFiles.h"
#include "DataTypes.h"
#include "DeviceFolder.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace devbridge {

namespace {

constexpr const char* kTableFile = "items.tsv";
constexpr const char* kPayloadFolder = "files";
// Files whose fate the next table write decides (one name per line,
// relative to the category folder).
constexpr const char* kPendingFile = ".pending-files";
constexpr const char* kLockFile = ".lock";
constexpr std::size_t kTableLimit = std::size_t(128) << 20;
// Files flushed side by side before a table is written (40 files of 136 KiB
// on a virtual disk with a write cache: 15-70 ms eight at a time, 120-250 ms
// one after the other).
constexpr std::size_t kFlushesAtOnce = 8;

std::wstring reason(int error)
{
    return fromUtf8(error ? std::strerror(error) : "unreadable content");
}

std::pair<std::string, std::string> splitLast(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {{}, path};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

// Removes the entries of folder whose names start with prefix; returns how many.
int removeStartingWith(int parent, const std::string& folder, const char* prefix)
{
    UniqueFd fd = openBelow(parent, folder, O_RDONLY | O_DIRECTORY);
    if (!fd.valid())
        return 0;
    DIR* dir = ::fdopendir(fd.get());
    if (!dir)
        return 0;
    const int dirFd = fd.release();
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir))
        if (std::strncmp(e->d_name, prefix, std::strlen(prefix)) == 0)
            names.push_back(e->d_name);
    int removed = 0;
    for (const std::string& name : names)
        removed += ::unlinkat(dirFd, name.c_str(), 0) == 0 ? 1 : 0;
    ::closedir(dir);
    return removed;
}

// Every file a table's records name.
std::unordered_set<std::string> namedFiles(const std::vector<const Record*>& records)
{
    std::unordered_set<std::string> files;
    for (const Record* r : records) {
        if (!r->file.empty())
            files.insert(r->file);
        r->forEachValue([&](const Value& v) {
            if (v.kind == ValueKind::File && !v.text.empty())
                files.insert(v.text);
        });
    }
    return files;
}

// The same file or folder: one inode of one file system.
bool sameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A category folder and its payload folder, opened below the device once
// and held while payloads are written into them; still used only while
// each stands where it was opened (stillInPlace).
struct HeldCategory
{
    UniqueFd category;
    UniqueFd files;
    struct stat categoryId = {};
    struct stat filesId = {};
    UniqueFd pending; // the pending list, open for appending once a name was noted; under the storage's mutex

    // Makes or opens both folders below the device folder.
    static std::shared_ptr<HeldCategory> open(int device, const std::string& folder)
    {
        auto held = std::make_shared<HeldCategory>();
        held->files = makeFoldersBelow(device, folder + "/" + kPayloadFolder);
        if (held->files.valid())
            held->category = openFolderBelow(device, folder);
        if (!held->category.valid() || ::fstat(held->category.get(), &held->categoryId) != 0
            || ::fstat(held->files.get(), &held->filesId) != 0)
            return nullptr;
        return held;
    }

    // Whether the category folder still stands at its name in the device
    // folder, and the payload folder at its name in it (neither a link).
    bool stillInPlace(int device, const std::string& folder) const
    {
        struct stat st = {};
        return ::fstatat(device, folder.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(st, categoryId)
               && ::fstatat(category.get(), kPayloadFolder, &st, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(st, filesId);
    }
};

class FolderPayloadWriter final : public PayloadWriter
{
public:
    using Commit = std::function<Failure(const std::string& temp, std::string& name)>;

    FolderPayloadWriter(std::shared_ptr<const HeldCategory> held, std::string temp, UniqueFd fd, Commit commit)
        : m_held(std::move(held)), m_temp(std::move(temp)), m_fd(std::move(fd)), m_commit(std::move(commit))
    {
    }
    ~FolderPayloadWriter() override
    {
        if (!m_committed)
            ::unlinkat(m_held->files.get(), m_temp.c_str(), 0);
    }

    int fd() const override { return m_fd.get(); }

    Failure commit(std::string& name) override
    {
        const Failure f = m_commit(m_temp, name);
        m_committed = !f;
        return f;
    }

private:
    std::shared_ptr<const HeldCategory> m_held;
    std::string m_temp;
    UniqueFd m_fd;
    Commit m_commit;
    bool m_committed = false;
};

class FolderStorage final : public DeviceStorage
{
public:
    FolderStorage(std::string key, std::unique_ptr<DeviceFolder> folder)
        : m_key(std::move(key)), m_folder(std::move(folder))
    {
    }

    const std::string& key() const override { return m_key; }

    std::string tableName(int type) const override { return m_key + "/" + typeFolder(type) + "/" + kTableFile; }

    Failure readFacts(IniDocument& facts, std::vector<std::string>& problems) const override
    {
        const int device = m_folder->reach();
        if (device < 0)
            return {CodeDeviceGone, errno};
        FileStamp stamp;
        return loadFacts(device, facts, problems, stamp);
    }

    Failure writeFacts(const IniDocument& facts) override
    {
        const int device = m_folder->reach();
        if (device < 0)
            return {CodeDeviceGone, errno};
        if (!replaceFileIn(device, kFactsFile, facts.format()))
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed, errno};
        return {};
    }

    Failure readTable(int type, TableReadResult& table, FileStamp& stamp) const override
    {
        table = {};
        stamp = {};
        const int device = m_folder->reach();
        if (device < 0)
            return {CodeDeviceGone, errno};
        UniqueFd category = openFolderBelow(device, typeFolder(type));
        if (!category.valid())
            return missingOrFailed();
        UniqueFd fd = openRegularBelow(category.get(), kTableFile);
        if (!fd.valid())
            return missingOrFailed();
        struct stat st = {};
        std::string text;
        if (::fstat(fd.get(), &st) != 0 || !readOpenFile(fd.get(), text, kTableLimit)) {
            table.readable = false;
            return {CodeReadFailed, errno};
        }
        stamp = stampOf(st);
        table = parseTable(text);
        return table.readable ? Failure{} : Failure{CodeReadFailed, 0};
    }

    // Files reach the disk before the table that names them, so that no item
    // that looks whole can miss its contents after a crash. They are flushed
    // here, one table's worth at a time, rather than as each is written,
    // which would stall every transfer on journal commits; only this
    // library's own files, never what other programs wrote to the disk.
    Failure writeTable(int type, const std::vector<const Record*>& records, bool keepOld, std::string& keptAs,
                       FileStamp& stamp) override
    {
        const int device = m_folder->reach();
        if (device < 0)
            return {CodeDeviceGone, errno};
        UniqueFd category = makeFoldersBelow(device, typeFolder(type));
        if (!category.valid())
            return {CodeWriteFailed, errno};
        std::vector<std::string> unsynced;
        {
            std::lock_guard lock(m_mutex);
            unsynced = std::exchange(m_unsynced[type], {});
        }
        if (Failure f = flushFiles(category.get(), unsynced)) {
            std::lock_guard lock(m_mutex);
            auto& again = m_unsynced[type];
            again.insert(again.end(), unsynced.begin(), unsynced.end());
            return f;
        }
        if (keepOld)
            keptAs = keepCopy(category.get());
        if (!replaceFileIn(category.get(), kTableFile, formatTable(records)))
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed, errno};
        struct stat st = {};
        if (::fstatat(category.get(), kTableFile, &st, AT_SYMLINK_NOFOLLOW) == 0)
            stamp = stampOf(st);
        settlePending(type, category.get(), namedFiles(records));
        return {};
    }

    FileStamp tableStamp(int type) const override
    {
        const int device = m_folder->reach();
        UniqueFd category = device >= 0 ? openFolderBelow(device, typeFolder(type)) : UniqueFd();
        struct stat st = {};
        if (!category.valid() || ::fstatat(category.get(), kTableFile, &st, AT_SYMLINK_NOFOLLOW) != 0)
            return {};
        return stampOf(st);
    }

    Failure openPayload(int type, const std::string& file, UniqueFd& fd) const override
    {
        if (!isContainedRelativePath(file))
            return {CodeBadName, EXDEV};
        const int device = m_folder->reach();
        UniqueFd category = device >= 0 ? openFolderBelow(device, typeFolder(type)) : UniqueFd();
        if (category.valid())
            fd = openRegularBelow(category.get(), file);
        return fd.valid() ? Failure{} : Failure{CodeReadFailed, errno};
    }

    // Written through the category's held folders; whether the device is
    // still the one plugged in is asked once, when the payload is committed.
    Failure createPayload(int type, const std::string& suggestedName, std::unique_ptr<PayloadWriter>& writer) override
    {
        std::shared_ptr<HeldCategory> held = holdCategory(type);
        if (!held)
            return {CodeWriteFailed, errno};
        std::string temp;
        UniqueFd fd = createUniqueIn(held->files.get(), ".part-", temp);
        if (!fd.valid())
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed, errno};
        auto commit = [this, type, held, suggestedName](const std::string& temp, std::string& name) -> Failure {
            if (!m_folder->standsAtPath())
                return {CodeDeviceGone, ENODEV}; // the file stays a part, removed with the writer
            std::string used;
            // Each name is noted before it is taken, so that an interrupted
            // transfer leaves nothing unnoted behind.
            const bool renamed = renameUniqueIn(
                held->files.get(), temp, suggestedName, used, [&](const std::string& candidate) {
                    notePending(type, held->category.get(), {std::string(kPayloadFolder) + "/" + candidate},
                                &held->pending);
                });
            if (!renamed)
                return {CodeWriteFailed, errno};
            name = std::string(kPayloadFolder) + "/" + used;
            std::lock_guard lock(m_mutex);
            m_unsynced[type].push_back(name);
            return {};
        };
        writer = std::make_unique<FolderPayloadWriter>(std::move(held), std::move(temp), std::move(fd),
                                                       std::move(commit));
        return {};
    }

    void notePendingFiles(int type, const std::vector<std::string>& files) override
    {
        const int device = m_folder->reach();
        UniqueFd category = device >= 0 ? openFolderBelow(device, typeFolder(type)) : UniqueFd();
        if (category.valid())
            notePending(type, category.get(), files);
    }

    Failure removePayload(int type, const std::string& file) override
    {
        if (!isContainedRelativePath(file))
            return {CodeBadName, EXDEV};
        const auto [folder, name] = splitLast(typeFolder(type) + "/" + file);
        const int device = m_folder->reach();
        if (device < 0)
            return {CodeDeviceGone, errno};
        UniqueFd parent = openFolderBelow(device, folder);
        if (!parent.valid())
            return errno == ENOENT ? Failure{} : Failure{CodeWriteFailed, errno};
        if (::unlinkat(parent.get(), name.c_str(), 0) != 0 && errno != ENOENT)
            return {CodeWriteFailed, errno};
        return {};
    }

    int64_t mediumFreeBytes() const override
    {
        struct statvfs vfs = {};
        if (::fstatvfs(m_folder->fd(), &vfs) != 0)
            return 0;
        const auto bytes = static_cast<unsigned __int128>(vfs.f_bavail) * vfs.f_frsize;
        return bytes > INT64_MAX ? INT64_MAX : static_cast<int64_t>(bytes);
    }

    bool present() const override { return m_folder->standsAtPath(); }

    Failure lockWriters(const std::function<bool()>& keepWaiting) override
    {
        const int fd = lockFd();
        if (fd < 0)
            return {}; // a folder without a lock file serves this process only
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return {CodeWriteFailed, errno};
            if (!keepWaiting())
                return {CodeBusy, 0};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        forgetPending();
        return {};
    }

    bool tryLockWriters() override
    {
        const int fd = lockFd();
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return false;
        forgetPending();
        return true;
    }

    void unlockWriters() override
    {
        std::lock_guard lock(m_mutex);
        m_held.clear(); // others may reshape the folders until the next write
        if (m_lockFd.valid())
            ::flock(m_lockFd.get(), LOCK_UN);
    }

    int removeLeftovers() override
    {
        const int device = m_folder->reach();
        if (device < 0)
            return 0;
        int removed = removeStartingWith(device, ".", ".tmp-");
        for (int type = DT_First; type <= DT_Last; ++type) {
            UniqueFd category = openFolderBelow(device, typeFolder(type));
            if (!category.valid())
                continue;
            removed += removeStartingWith(category.get(), ".", ".tmp-");
            removed += removeStartingWith(category.get(), kPayloadFolder, ".part-");
            removed += removeUnlisted(type, category.get());
        }
        return removed;
    }

private:
    Failure missingOrFailed() const
    {
        if (errno == ENOENT)
            return {};
        return {CodeReadFailed, errno};
    }

    // Files of the category and the folders that name them, to the disk.
    static Failure flushFiles(int category, const std::vector<std::string>& files)
    {
        if (Failure f = flushAtOnce(category, files))
            return f;
        std::set<std::string> folders;
        for (const std::string& file : files)
            folders.insert(splitLast(file).first);
        for (const std::string& folder : folders) {
            UniqueFd fd = openBelow(category, folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
            if (!fd.valid() || ::fsync(fd.get()) != 0)
                return {CodeWriteFailed, errno};
        }
        return {};
    }

    static Failure flushFile(int category, const std::string& file)
    {
        UniqueFd fd = openBelow(category, file, O_RDONLY | O_NOFOLLOW);
        if (!fd.valid())
            return errno == ENOENT ? Failure{} : Failure{CodeWriteFailed, errno}; // ENOENT: removed meanwhile
        if (::fdatasync(fd.get()) != 0)
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed, errno};
        return {};
    }

    // Each file's flush ends with a flush of the disk's cache, which the
    // flushes running at that moment share: one after the other, a table of
    // small files waits for as many cache flushes as it has files; side by
    // side, for a few. The first failure, once every flush has ended.
    static Failure flushAtOnce(int category, const std::vector<std::string>& files)
    {
        std::atomic<std::size_t> next{0};
        std::mutex failed;
        Failure first;
        const auto flushRest = [&] {
            for (std::size_t i = next++; i < files.size(); i = next++) {
                if (Failure f = flushFile(category, files[i])) {
                    std::lock_guard lock(failed);
                    if (!first)
                        first = f;
                }
            }
        };
        {
            std::vector<std::jthread> helpers;
            const std::size_t wanted = std::min(kFlushesAtOnce, files.size());
            try {
                while (helpers.size() + 1 < wanted)
                    helpers.emplace_back(flushRest);
            } catch (const std::system_error&) {
                // No thread to be had: the others take what it would have.
            }
            flushRest();
        }
        return first;
    }

    // Another process may have written meanwhile: pending lists are read anew.
    void forgetPending()
    {
        std::lock_guard lock(m_mutex);
        m_pending.clear();
        m_held.clear();
    }

    // The category's folders, held from the first payload written into them
    // on, made again when either was moved, removed or replaced meanwhile.
    std::shared_ptr<HeldCategory> holdCategory(int type)
    {
        const std::string folder = typeFolder(type);
        const int device = m_folder->fd();
        std::lock_guard lock(m_mutex);
        std::shared_ptr<HeldCategory>& held = m_held[type];
        if (!held || !held->stillInPlace(device, folder))
            held = HeldCategory::open(device, folder);
        return held;
    }

    int lockFd()
    {
        std::lock_guard lock(m_mutex);
        if (!m_lockFd.valid() && !m_lockUnavailable) {
            if (const int device = m_folder->reach(); device >= 0)
                m_lockFd = openBelow(device, kLockFile, O_RDWR | O_CREAT | O_NOFOLLOW, 0644);
            if (!m_lockFd.valid()) {
                m_lockUnavailable = true;
                writeLog(L"DevBridge: %ls/%ls cannot be made (%ls); writers of other processes are not kept out",
                         fromUtf8(m_key).c_str(), fromUtf8(kLockFile).c_str(), reason(errno).c_str());
            }
        }
        return m_lockFd.get();
    }

    // Hard link of the table under a name of its own; a copy where links are not possible.
    static std::string keepCopy(int category)
    {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        for (int n = 0; n < 100; ++n) {
            const std::string name = std::string(kTableFile) + ".unread-" + stamp + (n ? "-" + std::to_string(n) : "");
            if (::linkat(category, kTableFile, category, name.c_str(), 0) == 0)
                return name;
            if (errno == EEXIST)
                continue;
            UniqueFd from = openRegularBelow(category, kTableFile);
            std::string bytes;
            std::string temp;
            UniqueFd to = from.valid() && readOpenFile(from.get(), bytes, kTableLimit)
                              ? createUniqueIn(category, ".tmp-", temp)
                              : UniqueFd();
            if (to.valid() && writeAll(to.get(), bytes)
                && ::renameat2(category, temp.c_str(), category, name.c_str(), RENAME_NOREPLACE) == 0)
                return name;
            if (to.valid())
                ::unlinkat(category, temp.c_str(), 0);
            return {};
        }
        return {};
    }

    std::set<std::string>& pendingOf(int type, int category)
    {
        auto [it, fresh] = m_pending.try_emplace(type);
        if (fresh) {
            UniqueFd fd = openRegularBelow(category, kPendingFile);
            std::string text;
            if (fd.valid() && readOpenFile(fd.get(), text, kTableLimit)) {
                std::size_t pos = 0;
                while (pos < text.size()) {
                    const std::size_t nl = std::min(text.find('\n', pos), text.size());
                    if (nl > pos)
                        it->second.insert(text.substr(pos, nl - pos));
                    pos = nl + 1;
                }
            }
        }
        return it->second;
    }

    // keepOpen: where the list stays open for appending, for the next names.
    void notePending(int type, int category, const std::vector<std::string>& files, UniqueFd* keepOpen = nullptr)
    {
        std::lock_guard lock(m_mutex);
        std::set<std::string>& pending = pendingOf(type, category);
        std::string lines;
        for (const std::string& file : files)
            if (pending.insert(file).second)
                lines += file + "\n";
        if (lines.empty())
            return;
        // Appended without a flush: what matters is that it is written before
        // the file it names, which the page cache keeps in order.
        UniqueFd opened;
        UniqueFd& fd = keepOpen ? *keepOpen : opened;
        if (!fd.valid())
            fd = openBelow(category, kPendingFile, O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0644);
        if (!fd.valid() || !writeAll(fd.get(), lines))
            writeLog(L"DevBridge: %ls: the list of files being written cannot be kept (%ls)",
                     fromUtf8(tableName(type)).c_str(), reason(errno).c_str());
    }

    // After a table write: names it lists, and names whose files are gone, are settled.
    void settlePending(int type, int category, const std::unordered_set<std::string>& listed)
    {
        std::lock_guard lock(m_mutex);
        // The list is replaced or removed below: appends go to a new one.
        if (const auto held = m_held.find(type); held != m_held.end() && held->second)
            held->second->pending.reset();
        std::set<std::string>& pending = pendingOf(type, category);
        if (pending.empty())
            return;
        std::string rest;
        for (auto it = pending.begin(); it != pending.end();) {
            const auto gone = [&] {
                struct stat st = {};
                return ::fstatat(category, it->c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
            };
            if (listed.count(*it) || gone()) {
                it = pending.erase(it);
            } else {
                rest += *it + "\n";
                ++it;
            }
        }
        if (rest.empty())
            ::unlinkat(category, kPendingFile, 0);
        else
            replaceFileIn(category, kPendingFile, rest);
    }

    // Files noted as pending that the table does not list, after an
    // interrupted write. Nothing goes when the table cannot be read.
    int removeUnlisted(int type, int category)
    {
        std::set<std::string> pending;
        {
            std::lock_guard lock(m_mutex);
            pending = pendingOf(type, category);
        }
        if (pending.empty())
            return 0;
        TableReadResult table;
        FileStamp stamp;
        if (readTable(type, table, stamp)) {
            writeLog(L"DevBridge: %ls cannot be read; files of an interrupted write are kept",
                     fromUtf8(tableName(type)).c_str());
            return 0;
        }
        std::vector<const Record*> rows;
        for (const Record& r : table.records)
            rows.push_back(&r);
        const std::unordered_set<std::string> listed = namedFiles(rows);
        int removed = 0;
        for (const std::string& file : pending) {
            if (listed.count(file) || !isContainedRelativePath(file))
                continue;
            const auto [folder, name] = splitLast(file);
            UniqueFd parent = folder.empty() ? UniqueFd(::fcntl(category, F_DUPFD_CLOEXEC, 0))
                                             : openFolderBelow(category, folder);
            if (parent.valid() && ::unlinkat(parent.get(), name.c_str(), 0) == 0)
                ++removed;
        }
        settlePending(type, category, listed);
        return removed;
    }

    std::string m_key;
    std::unique_ptr<DeviceFolder> m_folder;
    mutable std::mutex m_mutex; // m_unsynced, m_pending, m_held, m_lockFd
    std::map<int, std::vector<std::string>> m_unsynced; // category -> files written since its last table
    std::map<int, std::set<std::string>> m_pending; // category -> the lines of its pending list
    std::map<int, std::shared_ptr<HeldCategory>> m_held; // category -> its folders, while it is written
    UniqueFd m_lockFd;
    bool m_lockUnavailable = false;
};

} // namespace

FolderBackend::FolderBackend(std::string root) : m_root(std::move(root))
{
}

std::string programDataDir()
{
    if (const char* dir = std::getenv("TESSARIN_DATA_DIR"); dir && *dir)
        return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/KVT";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "/tmp") + "/.local/share/KVT";
}

std::string FolderBackend::defaultRoot()
{
    if (const char* dir = std::getenv("TESSARIN_DEVICES_DIR"); dir && *dir)
        return dir;
    return programDataDir() + "/devices";
}

std::vector<DevicePresence> FolderBackend::scan()
{
    std::vector<DevicePresence> found;
    std::map<std::string, Seen> seen;
    DIR* dir = ::opendir(m_root.c_str());
    if (!dir) {
        m_seen.clear();
        return found;
    }
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.empty() || name[0] == '.')
            continue;
        UniqueFd device = openFolder(m_root + "/" + name);
        if (!device.valid())
            continue;
        struct stat st = {}; // through links: one that leaves the folder fails when the file is read
        const bool hasFacts = ::fstatat(device.get(), kFactsFile, &st, 0) == 0;
        if (!hasFacts && errno == ENOENT)
            continue; // not a device folder
        Seen now;
        if (hasFacts && S_ISREG(st.st_mode))
            now.stamp = stampOf(st);
        else
            now.error = hasFacts ? (S_ISDIR(st.st_mode) ? EISDIR : EINVAL) : errno;
        auto before = m_seen.find(name);
        if (before != m_seen.end() && before->second.stamp == now.stamp && before->second.error == now.error) {
            now = before->second; // unchanged: neither read nor logged again
        } else if (!now.error) {
            IniDocument facts;
            std::vector<std::string> problems;
            const Failure f = loadFacts(device.get(), facts, problems, now.stamp);
            now.usable = !f;
            now.error = f.error;
            if (now.usable) {
                now.presence = {
                    name, facts.flag("State", "Connected", true),
                    static_cast<int32_t>(std::clamp<int64_t>(facts.number("Device", "Index", 0), 0, INT32_MAX))};
            } else {
                constexpr std::size_t kShown = 5;
                for (std::size_t i = 0; i < problems.size() && i < kShown; ++i)
                    writeLog(L"DevBridge: %ls/%ls %ls", fromUtf8(name).c_str(), fromUtf8(kFactsFile).c_str(),
                             fromUtf8(problems[i]).c_str());
                if (problems.size() > kShown)
                    writeLog(L"DevBridge: %ls/%ls: %d more lines cannot be read", fromUtf8(name).c_str(),
                             fromUtf8(kFactsFile).c_str(), static_cast<int>(problems.size() - kShown));
                writeLog(L"DevBridge: %ls/%ls cannot be read (%ls); the folder is not offered as a device",
                         fromUtf8(name).c_str(), fromUtf8(kFactsFile).c_str(), reason(f.error).c_str());
            }
        }
        if (now.error && (before == m_seen.end() || before->second.error != now.error) && !now.stamp.inode)
            writeLog(L"DevBridge: %ls/%ls cannot be read (%ls); the folder is not offered as a device",
                     fromUtf8(name).c_str(), fromUtf8(kFactsFile).c_str(), reason(now.error).c_str());
        if (now.usable)
            found.push_back(now.presence);
        seen.emplace(name, std::move(now));
    }
    ::closedir(dir);
    m_seen = std::move(seen);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return found;
}

std::unique_ptr<DeviceStorage> FolderBackend::open(const std::string& key) const
{
    if (key.empty() || key.find('/') != std::string::npos || key == "." || key == "..")
        return nullptr;
    auto folder = std::make_unique<DeviceFolder>(m_root + "/" + key);
    if (!folder->held())
        return nullptr;
    return std::make_unique<FolderStorage>(key, std::move(folder));
}

} // namespace devbridge
