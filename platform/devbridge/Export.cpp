// ExportItems: device items into a dated folder on the PC, media files as
// they are, contacts, notes and bookmarks as one page per category, and
// other records as files.

#include "AtomicFile.h"
#include "DataTypes.h"
#include "ItunesUtil/KvItunesRunEnvConfig.h"
#include "LogClient.h"
#include "RecordPages.h"
#include "Text.h"
#include "TransferRun.h"

#include <cerrno>
#include <functional>
#include <map>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace devbridge {

namespace {

// Writes bytes into folder under a unique name, complete or not at all.
uint32_t writePcFile(const std::string& folder, const std::string& wanted, const std::function<uint32_t(int)>& fill)
{
    std::string temp = folder + "/.tessarin-part-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return errno == ENOSPC ? CodeStorageFull : CodeWriteFailed;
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

// The PC name of a media item: its name, with the extension of the stored
// file when the name does not end in it ("Tone 1" of "track1.mp3" leaves as
// "Tone 1.mp3"), so that the file opens, and imports, as what it holds.
std::string pcFileName(const std::wstring& name, const std::string& storedFile)
{
    std::string pcName = toUtf8(name);
    const std::string ext = extensionOf(storedFile.substr(storedFile.rfind('/') + 1));
    if (!ext.empty() && extensionOf(pcName) != ext)
        pcName += "." + ext;
    return pcName;
}

// One category's records as its page, headed with the device's name.
void exportPage(TransferRun& run, const std::vector<SourceItem>& items, int type,
                const std::vector<std::size_t>& indices, const std::string& folder, uint32_t halted)
{
    uint32_t code = halted;
    if (!code) {
        std::vector<PageRecord> records;
        for (std::size_t i : indices)
            records.push_back({items[i].device.get(), &items[i].tree});
        CKvVarValue name;
        items[indices.front()].device->fact("DeviceName", name);
        run.op().setItem(type, static_cast<int32_t>(indices.front()), static_cast<int32_t>(items.size()),
                         items[indices.front()].name);
        code = writeRecordPage(type, records, folder, name.wstr() ? name.wstr() : L"");
    }
    for (std::size_t i : indices) {
        if (code)
            run.fail(items[i], code);
        else
            run.succeed(items[i]);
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
    std::vector<SourceItem> items;
    expandSources(*this, ids, items, run);
    run.begin(items);
    // The transfer windows name the folder with the same call.
    const std::string root =
        base + "/" + toUtf8(CKvItunesRunEnvConfig::instance().getDefaultExportFolderName(fromUtf8(base)));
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
        const std::string target = root + "/" + typeFolder(item.type);
        if (!makeFolders(target)) {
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
                c = writePcFile(target, pcFileName(item.name, r.file),
                                [&](int fd) { return run.copy(from.get(), fd, devices); });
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
        exportPage(run, items, type, indices, root + "/" + typeFolder(type), halted);
    return run.finish(PlaceExport);
}

} // namespace devbridge
