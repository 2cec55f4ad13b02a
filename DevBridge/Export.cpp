// ExportItems: device items into a dated folder on the PC, media files as
// they are, contacts, notes and bookmarks as one page per category, and
// other records as files.

#include "AtomicFile.h"
#include "DataTypes.h"
#include "FolderNames.h"
#include "ItunesUtil/KvItunesRunEnvConfig.h"
#include "LogClient.h"
#include "RecordPages.h"
#include "Text.h"
#include "TransferRun.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace devbridge {

namespace {

// Files an export writes under a temporary name and renames when complete:
// the media and record files, and the pages (IOSInfoParser's PageFile).
// Each is the prefix and the six letters mkostemp makes.
constexpr std::string_view TempPrefixes[] = {".tessarin-part-", ".part-page-"};
constexpr std::size_t TempLetters = 6;
// The dated folders of exports ("Exported by Tessarin 20240131(2)").
constexpr std::string_view ExportFolderPrefix = "Exported by Tessarin ";

bool isExportTempName(std::string_view name)
{
    for (std::string_view prefix : TempPrefixes) {
        if (name.substr(0, prefix.size()) != prefix || name.size() != prefix.size() + TempLetters)
            continue;
        return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        });
    }
    return false;
}

UniqueFd openSubfolder(int folder, const std::string& name)
{
    return UniqueFd(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// What exports that were killed part-way left in the PC folder: their
// temporary files in the category folders of the dated folders, by their
// exact names. A file a running export still holds (its lock) stays, as
// does anything else.
void removeExportLeftovers(int base)
{
    for (const std::string& exported : kvplatform::namesIn(base)) {
        if (exported.compare(0, ExportFolderPrefix.size(), ExportFolderPrefix) != 0)
            continue;
        const UniqueFd exportFolder = openSubfolder(base, exported);
        if (!exportFolder.valid())
            continue;
        for (const std::string& category : kvplatform::namesIn(exportFolder.get())) {
            const UniqueFd categoryFolder = openSubfolder(exportFolder.get(), category);
            if (!categoryFolder.valid())
                continue;
            for (const std::string& name : kvplatform::namesIn(categoryFolder.get())) {
                if (!isExportTempName(name))
                    continue;
                const UniqueFd file(
                    ::openat(categoryFolder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
                struct stat st = {};
                if (file.valid() && ::fstat(file.get(), &st) == 0 && S_ISREG(st.st_mode)
                    && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0) {
                    ::unlinkat(categoryFolder.get(), name.c_str(), 0);
                    writeLog(L"DevBridge: removed %ls/%ls/%ls, left by an export that did not finish",
                             fromUtf8(exported).c_str(), fromUtf8(category).c_str(), fromUtf8(name).c_str());
                }
            }
        }
    }
}

// The dated folder of one export, made for it alone in the PC folder when
// its first file is due: an exclusive mkdir under the next free name,
// opened without following a link, so that everything of the export is
// written beneath it whatever becomes of its name meanwhile. The operation
// learns the path it was made under, which the result names.
class ExportFolder
{
public:
    explicit ExportFolder(Operation& op) : m_op(op) { }

    // Opens the PC folder and removes what killed exports left in it; false
    // when it cannot be opened.
    bool open(const std::string& base)
    {
        m_base = base;
        m_baseFolder.reset(::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!m_baseFolder.valid())
            return false;
        removeExportLeftovers(m_baseFolder.get());
        return true;
    }

    // A path that leads into the folder whatever becomes of its name; ""
    // before it was made.
    std::string path() const
    {
        return m_folder.valid() ? "/proc/self/fd/" + std::to_string(m_folder.get()) : std::string();
    }

    // The folder of a category inside, made when missing (with the dated
    // folder); "" when it cannot be.
    std::string categoryFolder(int type)
    {
        if (!m_folder.valid() && !make())
            return {};
        const std::string name = typeFolder(type);
        if (::mkdirat(m_folder.get(), name.c_str(), 0755) != 0 && errno != EEXIST)
            return {};
        return openSubfolder(m_folder.get(), name).valid() ? path() + "/" + name : std::string();
    }

private:
    bool make()
    {
        // The name the transfer windows show, from the same call; when it
        // is taken meanwhile, the next number.
        std::string name = toUtf8(CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(fromUtf8(m_base)));
        std::string stem = name;
        int number = 0;
        if (const std::size_t open = name.rfind('('); open != std::string::npos && name.back() == ')') {
            stem = name.substr(0, open);
            number = std::atoi(name.c_str() + open + 1);
        }
        for (int tries = 0; tries < 10000; ++tries) {
            if (::mkdirat(m_baseFolder.get(), name.c_str(), 0755) == 0) {
                m_folder = openSubfolder(m_baseFolder.get(), name);
                if (m_folder.valid())
                    m_op.setExportFolder(fromUtf8(joinedPath(m_base, name)));
                return m_folder.valid();
            }
            if (errno != EEXIST || number == INT_MAX)
                return false;
            name = stem + "(" + std::to_string(++number) + ")";
        }
        return false;
    }

    // name inside folder, with one separator between them.
    static std::string joinedPath(const std::string& folder, const std::string& name)
    {
        return folder.back() == '/' ? folder + name : folder + "/" + name;
    }

    Operation& m_op;
    std::string m_base;
    UniqueFd m_baseFolder;
    UniqueFd m_folder;
};

// Writes bytes into folder under a unique name, complete or not at all.
// The temporary file is locked while it is written, so that another
// export's sweep of leftovers never takes it.
uint32_t writePcFile(const std::string& folder, const std::string& wanted, const std::function<uint32_t(int)>& fill)
{
    std::string temp = folder + "/.tessarin-part-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return errno == ENOSPC ? CodeStorageFull : CodeWriteFailed;
    ::flock(fd.get(), LOCK_EX);
    ::fchmod(fd.get(), 0644);
    if (uint32_t code = fill(fd.get())) {
        ::unlink(temp.c_str());
        return code;
    }
    std::string name;
    if (!renameUnique(temp, folder, wanted, name)) {
        ::unlink(temp.c_str());
        return CodeWriteFailed;
    }
    return 0;
}

// One category's records as its page, headed with the device's name. A
// record the page does not hold fails by name with its own code; a cancel
// stops the page within its records.
void exportPage(TransferRun& run, const std::vector<SourceItem>& items, int type,
                const std::vector<std::size_t>& indices, const std::string& folder, uint32_t halted)
{
    std::vector<uint32_t> codes(indices.size(), halted);
    if (!halted) {
        std::vector<PageRecord> records;
        for (std::size_t i : indices)
            records.push_back({items[i].device.get(), &items[i].tree});
        CKvVarValue name;
        items[indices.front()].device->fact("DeviceName", name);
        run.op().setItem(type, static_cast<int32_t>(indices.front()), static_cast<int32_t>(items.size()),
                         items[indices.front()].name);
        Operation::StopBlock stop(run.op());
        writeRecordPage(type, records, folder, name.wstr() ? name.wstr() : L"", stop.get(), codes);
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (codes[k])
            run.fail(items[indices[k]], codes[k]);
        else
            run.succeed(items[indices[k]]);
    }
}

} // namespace

DevBridgeStatus Bridge::exportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& opId)
{
    auto op = startOperation(opId);
    TransferRun run(*this, op);
    const std::string base = folder ? toUtf8(folder) : std::string();
    if (!m_initialised) {
        run.setStatus(CodeNotInitialised);
        return run.finish(PlaceExport);
    }
    if (base.empty() || base.front() != '/' || base.size() >= 4096 || !makeFolders(base)) {
        writeLog(L"DevBridge: export folder \"%ls\" cannot be used", folder ? folder : L"");
        run.setStatus(CodeBadArgument);
        return run.finish(PlaceExport);
    }
    ExportFolder exportFolder(*op);
    if (!exportFolder.open(base)) {
        writeLog(L"DevBridge: export folder \"%ls\" cannot be opened", folder);
        run.setStatus(CodeBadArgument);
        return run.finish(PlaceExport);
    }
    std::vector<SourceItem> items;
    expandSources(*this, ids, items, run);
    run.begin(items);
    // Records that leave as pages, by category, written after the loop.
    std::map<int, std::vector<std::size_t>> pageItems;
    uint32_t halted = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        Device& device = *item.device;
        const std::vector<Device*> devices{&device};
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            halted = stop;
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        const std::string target = exportFolder.categoryFolder(item.type);
        if (target.empty()) {
            run.failRest(items, i, CodeWriteFailed);
            halted = CodeWriteFailed;
            break;
        }
        const Record& r = item.tree.record;
        uint32_t c = 0;
        if (r.file.empty() && exportsAsPage(item.type)) {
            pageItems[item.type].push_back(i);
            continue;
        }
        if (r.file.empty()) {
            const RecordFile file = exportRecord(item.type, item.tree);
            c = writePcFile(target, file.name, [&](int fd) {
                return writeAll(fd, file.bytes) ? 0u : uint32_t(errno == ENOSPC ? CodeStorageFull : CodeWriteFailed);
            });
            if (!c)
                op->addDone(static_cast<int64_t>(file.bytes.size()));
        } else if (device.unreadable(item.type, r.key)) {
            writeLog(L"DevBridge: %ls cannot be read from the device", item.name.c_str());
            c = CodeReadFailed;
        } else {
            UniqueFd from;
            c = device.storage().openPayload(item.type, r.file, from).code;
            if (!c)
                c = writePcFile(target, mediaFileName(item.name, r.file, item.type, from.get()),
                                [&](int fd) { return run.copy(from.get(), fd, stampOfOpen(from.get()), devices); });
        }
        c = run.lossOr(c, devices);
        if (c == CodeCancelled || c == CodeDeviceGone || c == CodeStorageFull) {
            run.failRest(items, i, c);
            halted = c;
            break;
        }
        if (c)
            run.fail(item, c);
        else
            run.succeed(item);
    }
    for (const auto& [type, indices] : pageItems)
        exportPage(run, items, type, indices, exportFolder.path() + "/" + typeFolder(type), halted);
    return run.finish(PlaceExport);
}

} // namespace devbridge
