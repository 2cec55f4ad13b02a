// Import, export and device-to-device copy: one item after the other, each
// written under a temporary name and made visible by rename once complete.

#include "AtomicFile.h"
#include "Bridge.h"
#include "DataTypes.h"
#include "FileCopier.h"
#include "LogClient.h"
#include "RecordFiles.h"
#include "Text.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace devbridge {

namespace {

using Clock = std::chrono::steady_clock;

// One thing to move: a PC file or a device item.
struct SourceItem
{
    // -1 means that no category was found; fail() then lists the item under type 0.
    int type = -1;
    std::wstring name; // shown in progress and in the failed list
    // Summed into the total by begin(). Import and copy also reserve this many bytes for a
    // payload. Stays 0 for device records without a payload file.
    int64_t size = 0;
    std::string pcPath;                  // import
    // Shared ownership keeps the device object alive as long as the item exists.
    std::shared_ptr<Device> device;      // export and copy
    RecordTree tree;                     // the device item
    // 0 means that no container entry is added after the import.
    int32_t container = 0;               // import into a playlist or album: its key
    std::string containerName;           // copy of a playlist or album
    // -1 unless the item was reached through a whole container. Together with sourceContainer it
    // tells copyItems which container the copy has to join.
    int containerType = -1;
    int32_t sourceContainer = 0;
};

// The state of one running transfer.
class TransferRun
{
public:
    TransferRun(Bridge& bridge, std::shared_ptr<Operation> op) : m_bridge(bridge), m_op(std::move(op)) {}

    Operation& op() { return *m_op; }

    // Called once the items are gathered. Sources refused before that are in the failed list but
    // not in these counts.
    void begin(const std::vector<SourceItem>& items)
    {
        int64_t total = 0;
        for (const SourceItem& item : items)
            total += item.size;
        m_op->update([&](TaskProgressRecord& r) {
            r.phase = PhasePreparing;
            r.itemCount = static_cast<int32_t>(items.size());
            r.total = total;
        });
    }

    // Does not stop the run by itself. The first code recorded stays the status, so a read failure
    // followed by a full device is reported as the read failure.
    void fail(const SourceItem& item, uint32_t code)
    {
        m_op->addFailed(item.type < 0 ? 0 : item.type, item.name);
        if (!m_status)
            m_status = code;
    }
    // Includes the item at from, so the caller must not have failed that one already, or it would
    // be listed twice.
    void failRest(const std::vector<SourceItem>& items, std::size_t from, uint32_t code)
    {
        for (std::size_t i = from; i < items.size(); ++i)
            fail(items[i], code);
    }
    void succeed(const SourceItem& item) { m_op->addTransferred(item.type); }
    void noteSkippedTranscode() { m_transcodeSkipped = true; }

    // Called for every copied step: progress, pause, throttle, cancel, unplug.
    bool step(int64_t bytes, const std::vector<Device*>& devices)
    {
        m_op->addDone(bytes);
        // Covers the whole run, not one file, because the throttle below works on the average
        // since m_started.
        m_done += bytes;
        // Returning false asks copyFile to stop; copy() then finds the reason from the operation
        // and the devices.
        for (Device* d : devices)
            if (!d->transferred(bytes))
                return false;
        int64_t throttle = 0;
        // The lowest positive limit wins, and 0 means no limit: devices with 0 and 5000000 give
        // 5000000.
        for (Device* d : devices)
            if (int64_t t = d->throttleBytesPerSecond(); t > 0)
                throttle = throttle ? std::min(throttle, t) : t;
        if (throttle > 0) {
            // The moment at which this much data is due: 10000000 bytes at 5000000 per second take
            // 2000 ms, so a run that gets there after 1500 ms sleeps for 500 ms. A run behind its
            // due time does not sleep.
            const auto due = m_started + std::chrono::milliseconds(m_done * 1000 / throttle);
            const auto now = Clock::now();
            if (due > now && m_op->sleepUnlessCancelled(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()))
                return false;
        }
        return m_bridge.waitWhilePaused(*m_op, m_done);
    }

    // Copies from an open file into a new payload or PC file.
    uint32_t copy(int from, int to, const std::vector<Device*>& devices)
    {
        const CopyOutcome outcome = copyFile(from, to, [&](int64_t n) { return step(n, devices); });
        switch (outcome) {
        case CopyOutcome::Done:
            return 0;
        case CopyOutcome::Stopped:
            // step() gives no reason for stopping, so it is looked up here. Cancelling is checked
            // before the devices, as in stopReason(), and is also the answer when neither explains
            // the stop.
            if (m_op->cancelled())
                return CodeCancelled;
            for (Device* d : devices)
                if (!d->online())
                    return CodeDeviceGone;
            return CodeCancelled;
        case CopyOutcome::ReadFailed:
            return CodeReadFailed;
        case CopyOutcome::NoSpace:
            return CodeStorageFull;
        case CopyOutcome::WriteFailed:
            break;
        }
        return CodeWriteFailed;
    }

    // Whether the run must stop before the next item, and why.
    uint32_t stopReason(const std::vector<Device*>& devices) const
    {
        if (m_op->cancelled())
            return CodeCancelled;
        for (Device* d : devices)
            if (!d->online())
                return CodeDeviceGone;
        return 0;
    }

    // Closes the operation, so it comes last, after the final save. Cancelling decides the result
    // only if no other failure was recorded first, and skipped transcoding only if the status is
    // still 0.
    DevBridgeStatus finish(Place place)
    {
        m_op->finish();
        if (m_op->cancelled() && (m_status == CodeCancelled || m_status == 0))
            return CodeCancelled; // the whole status of a cancelled copy is 2
        if (m_status == 0 && m_transcodeSkipped)
            return placed(place, CodeTranscodeSkipped);
        return placed(place, m_status);
    }

    uint32_t status() const { return m_status; }
    // Overwrites an earlier code without looking. The save steps in the loops therefore test
    // status() first, which keeps the first failure.
    void setStatus(uint32_t code) { m_status = code; }

private:
    Bridge& m_bridge;
    std::shared_ptr<Operation> m_op;
    uint32_t m_status = 0;
    bool m_transcodeSkipped = false;
    int64_t m_done = 0;
    // Set when the run is created, so time spent gathering items counts towards the average used
    // by the throttle.
    Clock::time_point m_started = Clock::now();
};

// A path that ends in a slash gives an empty name, which importFiles refuses with CodeBadName.
std::wstring baseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Prefers the stored size attribute, which needs no file access. Otherwise the payload is opened
// and measured; 0 stands for no file or one that cannot be opened.
int64_t payloadSize(Device& device, int type, const Record& r)
{
    if (const Value* v = r.find(keys::aSize()))
        return v->number;
    UniqueFd fd;
    struct stat st {};
    if (!r.file.empty() && !device.storage().openPayload(type, r.file, fd) && ::fstat(fd.get(), &st) == 0)
        return st.st_size;
    return 0;
}

// Record types carry different attributes, so the candidates are tried in turn until one is not
// empty: name, payload file name, subject, then first and last name.
std::wstring itemName(const Record& r)
{
    std::string name = r.text(keys::aName());
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole string is taken;
    // "x/a.jpg" gives "a.jpg".
    if (name.empty() && !r.file.empty())
        name = r.file.substr(r.file.rfind('/') + 1);
    if (name.empty())
        name = r.text(*keys::find("SUBJECT"));
    if (name.empty())
        name = r.text(*keys::find("FIRST_NAME")) + " " + r.text(*keys::find("LAST_NAME"));
    return fromUtf8(name);
}

// Copies the record and, by recursion, its descendants, so the result stays valid after the lock
// is released. The caller must hold the category's mutex during the call.
RecordTree treeOf(const Category& category, const Record& record)
{
    RecordTree tree{record, {}};
    std::vector<int32_t> children;
    category.children(record.key, {}, children);
    for (int32_t key : children)
        if (const Record* child = category.find(key))
            tree.children.push_back(treeOf(category, *child));
    return tree;
}

// A media item of a container entry ("type/key"), copied out.
bool memberOf(Device& device, const std::string& ref, SourceItem& item)
{
    int type = -1;
    int32_t key = 0;
    if (!parseRef(ref, type, key))
        return false;
    auto category = device.category(type);
    if (!category || prepareForReading(*category))
        return false;
    // The record is copied while the lock is held, because the pointer from find() must not be
    // used after it.
    std::shared_lock lock(category->mutex());
    const Record* r = category->find(key);
    if (!r)
        return false;
    item.type = type;
    item.tree = RecordTree{*r, {}};
    return true;
}

// Turns the ids of a source side into items: a category gives all its
// items, a container its members, a record itself with its children.
void expandSources(Bridge& bridge, const std::list<CKvID>& ids, std::vector<SourceItem>& items, TransferRun& run)
{
    for (const CKvID& id : ids) {
        Target target;
        uint32_t code = bridge.lookup(id, target);
        if (!code && !target.category)
            code = CodeBadId; // a whole device is not a source
        if (!code)
            code = prepareForReading(*target.category);
        if (code) {
            // A bad id costs one entry in the failed list; the remaining ids are still expanded.
            SourceItem bad;
            bad.name = L"(unknown item)";
            run.fail(bad, code);
            writeLog(L"DevBridge: transfer source cannot be used (0x%x)", code);
            continue;
        }
        const int type = target.category->type();
        // Holds copies, so the lock can end with the block below and the expansion after it can
        // take locks of its own.
        std::vector<Record> records;
        {
            std::shared_lock lock(target.category->mutex());
            // An id without keys names the whole category, so its top-level records (parent 0) are
            // taken. While data sync is on, the category yields no items here and no failure
            // either.
            if (target.path.keys.empty()) {
                std::vector<int32_t> keys;
                if (!target.device->dataSync(type))
                    target.category->children(0, {}, keys);
                for (int32_t k : keys)
                    records.push_back(*target.category->find(k));
            } else if (const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size())) {
                records.push_back(*r);
            } else {
                SourceItem bad;
                bad.type = type;
                bad.name = L"(unknown item)";
                run.fail(bad, CodeBadId);
                continue;
            }
        }
        for (const Record& r : records) {
            std::vector<SourceItem> expanded;
            // Three cases: an entry with a reference stands for the one item it points to, a
            // container for what its entries point to, and everything else is an item with its own
            // children.
            if (itemKind(type) == ItemKind::Containers && (r.container || !r.ref.empty())) {
                // The references are collected first and the lock is dropped, since memberOf()
                // then locks the category of the member.
                std::vector<std::string> refs;
                if (!r.ref.empty()) {
                    refs.push_back(r.ref);
                } else {
                    std::shared_lock lock(target.category->mutex());
                    std::vector<int32_t> entries;
                    target.category->children(r.key, {}, entries);
                    for (int32_t e : entries)
                        refs.push_back(target.category->find(e)->ref);
                }
                for (const std::string& ref : refs) {
                    SourceItem member;
                    // An entry whose target cannot be read or found is passed over and adds
                    // nothing to the failed list.
                    if (!memberOf(*target.device, ref, member))
                        continue;
                    // Only a container chosen as a whole is rebuilt by copyItems; a single entry
                    // picked from one travels as a plain media item.
                    if (r.container) {
                        member.containerName = r.text(keys::aName());
                        member.containerType = type;
                        member.sourceContainer = r.key;
                    }
                    expanded.push_back(std::move(member));
                }
            } else {
                SourceItem item;
                item.type = type;
                std::shared_lock lock(target.category->mutex());
                item.tree = treeOf(*target.category, r);
                expanded.push_back(std::move(item));
            }
            // Runs with no lock held, as payloadSize() may have to open the payload.
            for (SourceItem& item : expanded) {
                item.device = target.device;
                item.name = itemName(item.tree.record);
                item.size = item.tree.record.file.empty() ? 0 : payloadSize(*item.device, item.type, item.tree.record);
                items.push_back(std::move(item));
            }
        }
    }
}

// Writes bytes into folder under a unique name, complete or not at all.
uint32_t writePcFile(const std::string& folder, const std::string& wanted, const std::function<uint32_t(int)>& fill)
{
    // Placed in the target folder because rename works only within one file system. mkostemp fills
    // in the six X in place, so temp then holds the real path for unlink and rename.
    std::string temp = folder + "/.tessarin-part-XXXXXX";
    UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
    if (!fd.valid())
        return errno == ENOSPC ? CodeStorageFull : CodeWriteFailed;
    ::fchmod(fd.get(), 0644);
    // fill gets the open descriptor and returns 0 or a code. The code is passed on unchanged,
    // since exportItems ends the whole run on some codes and only fails the item on others.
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

// "Exported by Tessarin YYYYMMDD", numbered "(n)" when such an entry exists already.
std::string exportFolderName(const std::string& folder)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char base[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(base, sizeof base, "Exported by Tessarin %04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday);
    // 0 means that the plain name is free. An existing plain name counts as number 0, so alone it
    // leads to "(1)"; if "(2)" exists as well, the result is "(3)". Gaps are not filled.
    int next = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        const std::string pattern = std::string(base) + "(%d)";
        while (dirent* e = ::readdir(dir)) {
            int v = 0;
            if (std::string(e->d_name) == base || std::sscanf(e->d_name, pattern.c_str(), &v) == 1)
                next = std::max(next, v + 1);
        }
        ::closedir(dir);
    }
    return next > 0 ? std::string(base) + "(" + std::to_string(next) + ")" : std::string(base);
}

// Adds one record tree to a records category at once.
int32_t addTree(Category& category, RecordTree tree, int32_t parent)
{
    // The caller must hold the category's mutex exclusively. The old parent and key belong to the
    // source's table, so both are replaced; addNow returns the key used here.
    tree.record.parent = parent;
    tree.record.key = 0;
    // Values of kind File are emptied before the record is added. The payload name in record.file
    // is a separate field and is kept.
    for (auto& [k, v] : tree.record.attrs)
        if (v.kind == ValueKind::File)
            v = Value{};
    const int32_t key = category.addNow(tree.record);
    // Children follow their parent because they need its new key: if the parent is added as 40,
    // its direct children get parent 40.
    for (RecordTree& child : tree.children)
        addTree(category, std::move(child), key);
    return key;
}

// Collects new media items per category and writes each table once in a while.
class TableSaver
{
public:
    // The set holds a category once however many items arrive, and its shared pointer keeps the
    // category alive until the save. As this only inserts, it may be called while the category is
    // locked.
    void changed(const std::shared_ptr<Category>& category) { m_dirty.insert(category); }
    // Call it, like save(), with no category lock held, because save() locks each changed category
    // exclusively. Quick items thus share one write about every three seconds, and the loops need
    // a final save() for the rest.
    uint32_t saveIfDue()
    {
        if (Clock::now() - m_last < std::chrono::seconds(3))
            return 0;
        return save();
    }
    uint32_t save()
    {
        m_last = Clock::now();
        uint32_t first = 0;
        for (const auto& category : m_dirty) {
            std::unique_lock lock(category->mutex());
            // A failure does not keep the other tables from being written; the first code is the
            // one returned.
            if (Failure f = category->persist(); f && !first)
                first = f.code;
        }
        m_dirty.clear();
        return first;
    }

private:
    std::set<std::shared_ptr<Category>> m_dirty;
    Clock::time_point m_last = Clock::now();
};

} // namespace

// Works in two passes: the first checks and measures each path, so progress starts with a known
// total, and the second moves the files one by one. A destination that cannot be used ends the
// call before any path is looked at.
DevBridgeStatus Bridge::importFiles(const std::list<std::wstring>& paths, const CKvID& destination, const CKvID& opId)
{
    auto op = startOperation(opId);
    TransferRun run(*this, op);
    Target dest;
    uint32_t code = lookup(destination, dest);
    // No key means a device or a category, one key a container in that category; deeper paths are
    // refused.
    if (!code && dest.category && dest.path.keys.size() > 1)
        code = CodeBadId;
    if (code) {
        run.setStatus(code);
        return run.finish(PlaceImport);
    }
    int32_t containerKey = 0;
    if (dest.category && !dest.path.keys.empty()) {
        if (itemKind(dest.category->type()) != ItemKind::Containers || prepareForReading(*dest.category)) {
            run.setStatus(CodeBadId);
            return run.finish(PlaceImport);
        }
        std::shared_lock lock(dest.category->mutex());
        const Record* c = dest.category->resolve(dest.path.keys.data(), 1);
        // Containers and their entries share one table, so the record found must be checked before
        // it can take members.
        if (!c || !c->container) {
            run.setStatus(CodeBadId);
            return run.finish(PlaceImport);
        }
        // Only the key is kept, as the pointer c must not be used once the lock is gone.
        containerKey = c->key;
    }
    std::vector<SourceItem> items;
    for (const std::wstring& wpath : paths) {
        SourceItem item;
        item.pcPath = toUtf8(wpath);
        item.name = baseName(item.pcPath);
        item.container = containerKey;
        const std::string ext = extensionOf(item.pcPath);
        // A chosen category fixes the type through its members; with a whole device as destination
        // the extension decides. A negative type is refused below.
        item.type = dest.category ? memberType(dest.category->type()) : typeForExtension(ext);
        struct stat st {};
        if (item.name.empty() || item.name == L"." || item.name == L"..") {
            run.fail(item, CodeBadName);
        } else if (::stat(item.pcPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            writeLog(L"DevBridge: import source %ls cannot be read", wpath.c_str());
            run.fail(item, CodeReadFailed);
        } else if (item.type < 0 || !typeAcceptsExtension(item.type, ext)) {
            writeLog(L"DevBridge: %ls is not taken by the category", wpath.c_str());
            run.fail(item, CodeUnsupported);
        } else {
            item.size = st.st_size;
            items.push_back(std::move(item));
        }
    }
    run.begin(items);
    Device& device = *dest.device;
    const std::vector<Device*> devices{&device};
    TableSaver saver;
    // Sum of the reservations that are kept. Failed items take theirs out again, so free space is
    // saved at the end only if something was used.
    int64_t reservedTotal = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        // Checked before each item, so a cancelled run or an unplugged device starts no further
        // work and the current item is failed along with the rest.
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        auto category = device.category(item.type);
        if (uint32_t c = prepareForReading(*category)) {
            run.fail(item, c);
            continue;
        }
        if (device.dataSync(item.type)) {
            run.fail(item, CodeDataSyncOn);
            continue;
        }
        const std::string ext = extensionOf(item.pcPath);
        if (itemKind(item.type) == ItemKind::Records) {
            std::string bytes;
            std::vector<RecordTree> trees;
            // One file may hold several records but counts as one item. A failed read leaves trees
            // empty and ends in the same CodeUnsupported as a file without records.
            if (readWholeFile(item.pcPath, bytes, 64 << 20))
                trees = importRecords(item.type, toUtf8(item.name), bytes);
            if (trees.empty()) {
                writeLog(L"DevBridge: %ls holds no records the category takes", item.name.c_str());
                run.fail(item, CodeUnsupported);
                continue;
            }
            // One exclusive lock covers all trees of the file, so code that takes this lock sees
            // none of them or all.
            std::unique_lock lock(category->mutex());
            for (RecordTree& tree : trees)
                addTree(*category, std::move(tree), 0);
            saver.changed(category);
            // Nothing goes through step() on this path, so the bytes are added to the progress
            // here.
            op->addDone(item.size);
            run.succeed(item);
            continue;
        }
        if (isVideoType(item.type) && needsTranscoding(ext)) {
            // The item is listed through the operation and not through run.fail(), which leaves
            // the status alone. finish() can then return CodeTranscodeSkipped when nothing else
            // went wrong.
            if (transcodeMode() == TranscodeSkip) {
                run.noteSkippedTranscode();
                op->addFailed(item.type, item.name);
            } else {
                writeLog(L"DevBridge: %ls needs transcoding, but the video conversion library is missing",
                         item.name.c_str());
                run.fail(item, CodeUnsupported);
            }
            continue;
        }
        // Space is claimed before a byte is written. Once a claim fails, all remaining items are
        // given up, even those that might still fit.
        if (!device.reserve(item.size)) {
            writeLog(L"DevBridge: device %d is full", device.index());
            run.failRest(items, i, CodeStorageFull);
            break;
        }
        reservedTotal += item.size;
        UniqueFd from(::open(item.pcPath.c_str(), O_RDONLY | O_CLOEXEC));
        std::unique_ptr<PayloadWriter> writer;
        // From here each step runs only while c is 0. This also guards writer, which starts out
        // null and is used only after createPayload has succeeded.
        uint32_t c = from.valid() ? 0u : uint32_t(CodeReadFailed);
        if (!c)
            c = device.storage().createPayload(item.type, toUtf8(item.name), writer).code;
        if (!c)
            c = run.copy(from.get(), writer->fd(), devices);
        std::string stored;
        if (!c)
            c = writer->commit(stored).code;
        writer.reset();
        if (c) {
            // Gives back exactly what reserve() took for this item.
            device.release(item.size);
            reservedTotal -= item.size;
            // These three would hit the following items too, so the run ends. Other codes, such as
            // a read failure, concern this file alone and the loop goes on.
            if (c == CodeCancelled || c == CodeDeviceGone || c == CodeStorageFull) {
                run.failRest(items, i, c);
                break;
            }
            run.fail(item, c);
            continue;
        }
        struct stat st {};
        ::stat(item.pcPath.c_str(), &st);
        Record record;
        record.file = stored;
        record.set(keys::aName(), Value::utf8(toUtf8(item.name)));
        record.set(keys::aSize(), Value::int64(item.size));
        record.set(keys::aCTime(), Value::int64(st.st_mtime));
        int32_t key = 0;
        {
            // The block releases this lock before the container's category is locked below, so the
            // two are not held together.
            std::unique_lock lock(category->mutex());
            key = category->addNow(std::move(record));
        }
        saver.changed(category);
        if (item.container) {
            std::unique_lock lock(dest.category->mutex());
            Record entry;
            entry.parent = item.container;
            // The form that memberOf() takes apart again: type 3 and key 17 give "3/17".
            entry.ref = std::to_string(item.type) + "/" + std::to_string(key);
            dest.category->addNow(std::move(entry));
            saver.changed(dest.category);
        }
        run.succeed(item);
        // The item stays a success when saving fails; only the status changes, and only if no
        // failure was recorded before.
        if (uint32_t s = saver.saveIfDue(); s && !run.status())
            run.setStatus(s);
    }
    // Writes what changed since the last timed save. It has to come before finish(), or a failure
    // here could not enter the result.
    if (uint32_t s = saver.save(); s && !run.status())
        run.setStatus(s);
    if (reservedTotal)
        device.saveFreeSpace();
    return run.finish(PlaceImport);
}

// Gathers the items, then writes each into a folder per type below one dated folder. Payloads are
// copied byte for byte, while records without one are first turned into a file by exportRecord().
DevBridgeStatus Bridge::exportItems(const std::list<CKvID>& ids, const wchar_t* folder, const CKvID& opId)
{
    auto op = startOperation(opId);
    TransferRun run(*this, op);
    // A null folder becomes an empty string, which the check below refuses just like a relative
    // path.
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
    // Worked out once so that all items share the folder; doing it per item would start a new
    // number each time. The folder itself is made by the first makeFolders(target), so a run
    // without items leaves no empty one.
    const std::string root = base + "/" + exportFolderName(base);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        Device& device = *item.device;
        const std::vector<Device*> devices{&device};
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        const std::string target = root + "/" + typeFolder(item.type);
        if (!makeFolders(target)) {
            run.failRest(items, i, CodeWriteFailed);
            break;
        }
        const Record& r = item.tree.record;
        uint32_t c = 0;
        if (r.file.empty()) {
            const RecordFile file = exportRecord(item.type, item.tree);
            c = writePcFile(target, file.name, [&](int fd) {
                return writeAll(fd, file.bytes) ? 0u : uint32_t(errno == ENOSPC ? CodeStorageFull : CodeWriteFailed);
            });
            // The bytes were written in one go without step(), so the progress is updated here.
            if (!c)
                op->addDone(static_cast<int64_t>(file.bytes.size()));
        } else if (device.unreadable(item.type, r.key)) {
            writeLog(L"DevBridge: %ls cannot be read from the device", item.name.c_str());
            c = CodeReadFailed;
        } else {
            UniqueFd from;
            c = device.storage().openPayload(item.type, r.file, from).code;
            // from must stay open until writePcFile returns, as the lambda reads from it. A
            // stopped copy hands its code back through the lambda, so the partial file is removed
            // before the run ends.
            if (!c)
                c = writePcFile(target, toUtf8(item.name), [&](int fd) { return run.copy(from.get(), fd, devices); });
        }
        if (c == CodeCancelled || c == CodeDeviceGone || c == CodeStorageFull) {
            run.failRest(items, i, c);
            break;
        }
        if (c)
            run.fail(item, c);
        else
            run.succeed(item);
    }
    return run.finish(PlaceExport);
}

// Follows the import route with a device payload as source: reserve, copy, commit, add the record,
// then link it to a container. Records without a payload go straight to being added. The
// destination is a device or a category, not a record.
DevBridgeStatus Bridge::copyItems(const std::list<CKvID>& ids, const CKvID& destination, const CKvID& opId)
{
    auto op = startOperation(opId);
    TransferRun run(*this, op);
    Target dest;
    uint32_t code = lookup(destination, dest);
    if (!code && dest.category && !dest.path.keys.empty())
        code = CodeBadId;
    if (code) {
        run.setStatus(code);
        return run.finish(PlaceCopy);
    }
    std::vector<SourceItem> items;
    expandSources(*this, ids, items, run);
    run.begin(items);
    Device& to = *dest.device;
    TableSaver saver;
    // Containers made on the destination: (type, source key) -> new key.
    std::map<std::pair<int, int32_t>, int32_t> containers;
    // Stays true even if the space is released again, so free space is saved after any
    // reservation.
    bool reserved = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        Device& from = *item.device;
        const std::vector<Device*> devices{&from, &to};
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        // The chosen category counts only if its member type matches the item; otherwise the item
        // goes by its own type. For a container category, memberType() below leads to the category
        // of the media, where payload and record are stored.
        const int type = dest.category && memberType(dest.category->type()) == item.type ? dest.category->type()
                                                                                         : item.type;
        auto category = to.category(memberType(type));
        // A failed preparation keeps its own code; CodeDataSyncOn is used only when c is 0.
        if (uint32_t c = prepareForReading(*category); c || to.dataSync(category->type())) {
            run.fail(item, c ? c : CodeDataSyncOn);
            continue;
        }
        // A working copy: its file is replaced by the name that commit() gives on the destination,
        // while item.tree keeps the source's.
        Record record = item.tree.record;
        uint32_t c = 0;
        if (!record.file.empty()) {
            if (from.unreadable(item.type, record.key)) {
                run.fail(item, CodeReadFailed);
                continue;
            }
            if (!to.reserve(item.size)) {
                run.failRest(items, i, CodeStorageFull);
                break;
            }
            reserved = true;
            UniqueFd source;
            std::unique_ptr<PayloadWriter> writer;
            c = from.storage().openPayload(item.type, record.file, source).code;
            if (!c)
                c = to.storage().createPayload(category->type(), toUtf8(item.name), writer).code;
            if (!c)
                c = run.copy(source.get(), writer->fd(), devices);
            std::string stored;
            if (!c)
                c = writer->commit(stored).code;
            writer.reset();
            if (c) {
                to.release(item.size);
                if (c == CodeCancelled || c == CodeDeviceGone || c == CodeStorageFull) {
                    run.failRest(items, i, c);
                    break;
                }
                run.fail(item, c);
                continue;
            }
            record.file = stored;
        }
        int32_t key = 0;
        {
            std::unique_lock lock(category->mutex());
            // The children come from the source tree and the top record from the changed copy.
            // Parent 0 puts it at the top level, whatever parent it had before.
            RecordTree tree = item.tree;
            tree.record = record;
            key = addTree(*category, std::move(tree), 0);
        }
        saver.changed(category);
        if (item.containerType >= 0) {
            auto containerCategory = to.category(item.containerType);
            if (!prepareForReading(*containerCategory)) {
                std::unique_lock lock(containerCategory->mutex());
                // fresh is true for the first member with this pair, and later ones reuse the key
                // in it->second. As this comes after the copy, a container with no copied member
                // is not created.
                auto [it, fresh] = containers.try_emplace({item.containerType, item.sourceContainer}, 0);
                if (fresh) {
                    Record c;
                    c.container = true;
                    c.set(keys::aName(), Value::utf8(item.containerName));
                    it->second = containerCategory->addNow(std::move(c));
                }
                Record entry;
                entry.parent = it->second;
                // Uses the type and key on the destination, not those of the source: an item with
                // key 17 there, stored here as type 3 and key 52, gives "3/52".
                entry.ref = std::to_string(category->type()) + "/" + std::to_string(key);
                containerCategory->addNow(std::move(entry));
                saver.changed(containerCategory);
            }
        }
        run.succeed(item);
        if (uint32_t s = saver.saveIfDue(); s && !run.status())
            run.setStatus(s);
    }
    // Also covers container tables, which changed() may have added after the last timed save.
    if (uint32_t s = saver.save(); s && !run.status())
        run.setStatus(s);
    if (reserved)
        to.saveFreeSpace();
    return run.finish(PlaceCopy);
}

} // namespace devbridge
