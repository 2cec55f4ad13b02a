/*
 * Keeps devices as plain folders: a facts file at the top and, per category, a table and a folder
 * of payload files. scan() lists the folders that have a readable facts file, and open() makes the
 * storage through which one of them is read and written. A payload is first filled as a temporary
 * file and gets its final name on commit, which also marks its category as unsynced. The next
 * writeTable() for that category sees the mark and flushes the file system before replacing the
 * table.
 */
#include "FolderBackend.h"

#include "AtomicFile.h"
#include "DataTypes.h"
#include "Text.h"

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace devbridge {

namespace {

constexpr const char* kFactsFile = "device.ini";
constexpr const char* kTableFile = "items.tsv";
constexpr const char* kPayloadFolder = "files";

// Also false when stat() fails for another reason, such as a folder that may not be searched.
bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Owns a temporary payload file until commit() gives it its final name. Destroying the writer
// without a successful commit deletes the file, so an abandoned transfer leaves nothing behind.
// The callback it gets from createPayload() points into the storage, which therefore has to
// outlive the writer.
class FolderPayloadWriter final : public PayloadWriter
{
public:
    using Committed = std::function<void()>;

    FolderPayloadWriter(std::string folder, std::string suggested, std::string temp, UniqueFd fd, Committed committed)
        : m_folder(std::move(folder)), m_suggested(std::move(suggested)), m_temp(std::move(temp)), m_fd(std::move(fd)),
          m_onCommitted(std::move(committed))
    {
    }
    ~FolderPayloadWriter() override
    {
        if (!m_committed)
            ::unlink(m_temp.c_str());
    }

    int fd() const override { return m_fd.get(); }

    Failure commit(std::string& name) override
    {
        std::string used;
        // renameUnique() reports the name really used, which may differ from the suggested one. On
        // failure m_committed stays false and the destructor removes the file.
        if (!renameUnique(m_temp, m_folder, m_suggested, used))
            return {CodeWriteFailed};
        m_committed = true;
        m_onCommitted();
        // The name is relative to the category's folder, as openPayload() and removePayload()
        // expect it: "a.mp3" comes back as "files/a.mp3".
        name = std::string(kPayloadFolder) + "/" + used;
        return {};
    }

private:
    std::string m_folder;
    std::string m_suggested;
    std::string m_temp;
    UniqueFd m_fd;
    Committed m_onCommitted;
    bool m_committed = false;
};

class FolderStorage final : public DeviceStorage
{
public:
    FolderStorage(std::string key, std::string folder) : m_key(std::move(key)), m_folder(std::move(folder)) {}

    const std::string& key() const override { return m_key; }

    // Reads the file anew on each call, so an edit to "Connected" shows at once. A missing entry
    // counts as plugged in, a missing or unreadable file as unplugged.
    bool present() const override
    {
        std::string text;
        if (!readWholeFile(m_folder + "/" + kFactsFile, text, 1 << 20))
            return false;
        return IniDocument::parse(text).flag("State", "Connected", true);
    }

    // Only a failed read is a failure, and it leaves facts untouched. Trouble found while parsing
    // goes into problems, and the call still succeeds.
    Failure readFacts(IniDocument& facts, std::vector<std::string>& problems) const override
    {
        std::string text;
        if (!readWholeFile(m_folder + "/" + kFactsFile, text, 1 << 20))
            return {CodeReadFailed};
        facts = IniDocument::parse(text, &problems);
        return {};
    }

    Failure writeFacts(const IniDocument& facts) override
    {
        // A device whose folder has gone is reported as such, not as a failed write.
        if (!exists(m_folder))
            return {CodeDeviceGone};
        return writeFileAtomically(m_folder + "/" + kFactsFile, facts.format()) ? Failure{} : Failure{CodeWriteFailed};
    }

    Failure readTable(int type, TableReadResult& table) const override
    {
        std::string text;
        const std::string path = categoryFolder(type) + "/" + kTableFile;
        if (!readWholeFile(path, text)) {
            table = {};
            // A category without a table is simply empty and no error. Only a table that is there
            // but cannot be read is marked unreadable, so that it is not mistaken for an empty
            // one.
            if (errno == ENOENT || !exists(path))
                return {};
            table.readable = false;
            return {CodeReadFailed};
        }
        table = parseTable(text);
        return table.readable ? Failure{} : Failure{CodeReadFailed};
    }

    // Files reach the disk before the table that names them, so that no item
    // that looks whole can miss its contents after a crash. One flush of the
    // file system per table rather than one per file, which would stall
    // every transfer on journal commits.
    Failure writeTable(int type, const std::vector<const Record*>& records) override
    {
        // Tested before makeFolders(), so that a removed device is answered with CodeDeviceGone
        // instead of having its folders made again.
        if (!exists(m_folder))
            return {CodeDeviceGone};
        const std::string folder = categoryFolder(type);
        if (!makeFolders(folder))
            return {CodeWriteFailed};
        bool unsynced = false;
        {
            std::lock_guard lock(m_unsyncedMutex);
            unsynced = std::exchange(m_unsynced[type], false);
        }
        if (unsynced) {
            // syncfs() takes any descriptor on the file system it is to flush, so opening the
            // category's folder is enough.
            UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (!dir.valid() || ::syncfs(dir.get()) != 0)
                return {CodeWriteFailed};
        }
        return writeFileAtomically(folder + "/" + kTableFile, formatTable(records))
            ? Failure{}
            : Failure{errno == ENOSPC ? CodeStorageFull : CodeWriteFailed};
    }

    Failure openPayload(int type, const std::string& file, UniqueFd& fd) const override
    {
        // The path comes from the caller and is joined to the category's folder, so one that
        // isContainedRelativePath() rejects is refused before anything is opened.
        if (!isContainedRelativePath(file))
            return {CodeBadName};
        fd.reset(::open((categoryFolder(type) + "/" + file).c_str(), O_RDONLY | O_CLOEXEC));
        return fd.valid() ? Failure{} : Failure{CodeReadFailed};
    }

    // Hands out a writer for a new payload; nothing appears under the suggested name until its
    // commit().
    Failure createPayload(int type, const std::string& suggestedName, std::unique_ptr<PayloadWriter>& writer) override
    {
        if (!exists(m_folder))
            return {CodeDeviceGone};
        const std::string folder = categoryFolder(type) + "/" + kPayloadFolder;
        if (!makeFolders(folder))
            return {CodeWriteFailed};
        // The temporary file lies in the folder of the final one, so the commit is a rename within
        // one file system and needs no copying.
        std::string temp = folder + "/.part-XXXXXX";
        // mkostemp() replaces the X's inside temp, so temp holds the real path when it is passed
        // to the writer. It creates the file for its owner alone, hence the change of mode
        // afterwards.
        UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.valid())
            return {errno == ENOSPC ? CodeStorageFull : CodeWriteFailed};
        ::fchmod(fd.get(), 0644);
        // The callback runs after the rename, so a payload that was dropped does not cause a
        // flush.
        writer = std::make_unique<FolderPayloadWriter>(folder, suggestedName, std::move(temp), std::move(fd),
                                                       [this, type] {
                                                           std::lock_guard lock(m_unsyncedMutex);
                                                           m_unsynced[type] = true;
                                                       });
        return {};
    }

    Failure removePayload(int type, const std::string& file) override
    {
        if (!isContainedRelativePath(file))
            return {CodeBadName};
        // A file that is already gone counts as removed, so repeating the call does no harm.
        if (::unlink((categoryFolder(type) + "/" + file).c_str()) != 0 && errno != ENOENT)
            return {CodeWriteFailed};
        return {};
    }

    // Counts the blocks open to ordinary users, without those reserved for root: 1000 blocks of
    // 4096 bytes give 4096000. If the query fails the answer is 0, and a reservation that depends
    // on the medium is then refused for any positive size.
    int64_t mediumFreeBytes() const override
    {
        struct statvfs vfs {};
        if (::statvfs(m_folder.c_str(), &vfs) != 0)
            return 0;
        return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
    }

private:
    std::string categoryFolder(int type) const { return m_folder + "/" + typeFolder(type); }

    std::string m_key;
    std::string m_folder;
    // Guards m_unsynced, which commits set and writeTable() clears, possibly on different threads.
    std::mutex m_unsyncedMutex;
    std::map<int, bool> m_unsynced; // category -> files written since its last table
};

} // namespace

FolderBackend::FolderBackend(std::string root) : m_root(std::move(root)) {}

// A variable that is set but empty counts as unset. The first one is used as it stands, while
// "KVT" is appended to the second: "/x" gives "/x/KVT". Without HOME the folder lies below /tmp.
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

// Unplugged devices are listed too, with their flag false. A root that cannot be opened gives an
// empty list.
std::vector<DevicePresence> FolderBackend::scan() const
{
    std::vector<DevicePresence> found;
    DIR* dir = ::opendir(m_root.c_str());
    if (!dir)
        return found;
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // Skips "." and ".." along with hidden entries.
        if (name.empty() || name[0] == '.')
            continue;
        std::string text;
        if (!readWholeFile(m_root + "/" + name + "/" + kFactsFile, text, 1 << 20))
            continue;
        const IniDocument facts = IniDocument::parse(text);
        // The index is clamped before narrowing to 32 bits, so -3 becomes 0 and an oversized value
        // INT32_MAX instead of wrapping.
        found.push_back({name, facts.flag("State", "Connected", true),
                         static_cast<int32_t>(std::clamp<int64_t>(facts.number("Device", "Index", 0), 0, INT32_MAX))});
    }
    ::closedir(dir);
    // readdir() promises no order; sorting by key makes repeated scans comparable.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return found;
}

// The key must be a single folder name, so "a/b" and ".." give null. The folder itself is not
// checked here; present() tells whether a device is there.
std::unique_ptr<DeviceStorage> FolderBackend::open(const std::string& key) const
{
    if (key.empty() || key.find('/') != std::string::npos || key == "." || key == "..")
        return nullptr;
    return std::make_unique<FolderStorage>(key, m_root + "/" + key);
}

} // namespace devbridge
