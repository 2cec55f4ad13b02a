/*
 * Moves items between a PC and devices, or between devices, while keeping one running state for
 * progress, failures and the final status. expandSources turns ids into a flat list of items,
 * begin announces their count and bytes, and storePayload or copy then moves the bytes, calling
 * step after each piece to heed throttle, pause, cancel and unplug. Items that reach a table
 * through arrived stay provisional until saveTables has written the tables through TableSaver; a
 * failed write takes them back. The first failure code recorded stays in m_status, and finish
 * turns it into the status the caller gets.
 */
#include "TransferRun.h"

#include "Counts.h"
#include "DataTypes.h"
#include "FileCopier.h"
#include "LogClient.h"
#include "Text.h"

#include <algorithm>
#include <map>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <tuple>

namespace devbridge {

namespace {

int64_t payloadSize(Device& device, int type, const Record& r)
{
    // A size kept in the record is used first, with a negative one taken as 0; the payload is
    // opened and measured only when the record states none.
    if (const Value* v = r.find(keys::aSize()))
        return std::max<int64_t>(0, v->number);
    UniqueFd fd;
    struct stat st = {};
    if (!r.file.empty() && !device.storage().openPayload(type, r.file, fd) && ::fstat(fd.get(), &st) == 0)
        return st.st_size;
    return 0;
}

std::wstring itemName(const Record& r)
{
    // The first name that is not empty wins: the name attribute, the last part of the file path,
    // the subject, then first and last name. In a path without a slash, rfind gives npos and npos
    // + 1 wraps to 0, so the whole path is the name.
    std::string name = r.text(keys::aName());
    if (name.empty() && !r.file.empty())
        name = r.file.substr(r.file.rfind('/') + 1);
    if (name.empty())
        name = r.text(keys::id(AttrKey::SUBJECT));
    if (name.empty())
        name = r.text(keys::id(AttrKey::FIRST_NAME)) + " " + r.text(keys::id(AttrKey::LAST_NAME));
    return fromUtf8(name);
}

RecordTree treeOf(const Category& category, const Record& record)
{
    // Copies the record and, by recursion, everything below it, so the tree stays usable after the
    // lock is released. No lock is taken here: the caller holds the category's mutex, as
    // expandSources does.
    RecordTree tree{record, {}};
    std::vector<int32_t> children;
    category.children(record.key, {}, children);
    for (int32_t key : children)
        if (const Record* child = category.find(key))
            tree.children.push_back(treeOf(category, *child));
    return tree;
}

// A media item of a container entry ("type/key") of the container
// category, copied out: only an item of the kinds the container holds.
bool memberOf(Device& device, int containerType, const std::string& ref, SourceItem& item)
{
    int type = -1;
    int32_t key = 0;
    if (!parseRef(ref, type, key) || !holdsMembersOf(containerType, type))
        return false;
    auto category = device.category(type);
    if (!category || prepareForReading(*category))
        return false;
    // The record is copied while the lock is held, because the pointer from find is not to be used
    // after it.
    std::shared_lock lock(category->mutex());
    const Record* r = category->find(key);
    if (!r)
        return false;
    item.type = type;
    item.tree = RecordTree{*r, {}};
    return true;
}

// Why an item failed, as far as the code of its failure tells.
FailReason failReasonOf(uint32_t code)
{
    switch (code) {
    case CodeChangedWhileRead:
        return FailReason::Changed;
    case CodeDeviceGone:
        return FailReason::DeviceLost;
    case CodeCancelled:
        return FailReason::Cancelled;
    default:
        return FailReason::Unknown;
    }
}

} // namespace

// The throttle's clock, m_started, starts with the construction of the run and not with the first
// byte.
TransferRun::TransferRun(Bridge& bridge, std::shared_ptr<Operation> op) : m_bridge(bridge), m_op(std::move(op))
{
}

void TransferRun::begin(const std::vector<SourceItem>& items)
{
    int64_t total = 0;
    for (const SourceItem& item : items)
        total = addClamped(total, item.size);
    m_op->update([&](TaskProgressRecord& r) {
        r.phase = PhasePreparing;
        r.itemCount = static_cast<int32_t>(items.size());
        r.total = total;
    });
}

void TransferRun::fail(const SourceItem& item, uint32_t code, FailReason reason)
{
    // A source that changed while it was read, a device lost and a cancel are
    // named so, whichever transfer met them, so that the result window tells why.
    if (reason == FailReason::Unknown)
        reason = failReasonOf(code);
    // What no category takes is failed without a data type (DT_None).
    m_op->addFailed(item.type < 0 ? DT_None : item.type, item.name, reason);
    // Only the first failure sets the status; later ones show up in the failed list alone.
    if (!m_status)
        m_status = code;
}

// The item at from is failed too, so a caller passes the index of the item it was working on.
void TransferRun::failRest(const std::vector<SourceItem>& items, std::size_t from, uint32_t code)
{
    for (std::size_t i = from; i < items.size(); ++i)
        fail(items[i], code);
}

void TransferRun::succeed(const SourceItem& item)
{
    // Nothing is noted in m_unsaved, so a table write that fails later does not take this item
    // back, unlike one counted by arrived.
    m_op->addTransferred(item.type);
}

void TransferRun::arrived(const SourceItem& item, int records)
{
    m_op->addTransferred(item.type, records);
    m_unsaved.emplace_back(item.type, item.name, records);
}

void TransferRun::saveTables(TableSaver& saver, const std::vector<Device*>& devices, bool onlyIfDue)
{
    // When the time has not come, m_unsaved is left as it is and its items wait for a later save.
    if (onlyIfDue && !saver.due())
        return;
    uint32_t code = saver.save();
    if (code) {
        // save gives one code for all the tables it wrote, so each item in m_unsaved is revoked,
        // whichever category's table failed. A write that failed because the device went is first
        // renamed to CodeDeviceGone, which gives the items that reason.
        code = lossOr(code, devices);
        for (const auto& [type, name, records] : m_unsaved)
            m_op->revokeTransferred(type, name, records, failReasonOf(code));
        if (!m_status)
            m_status = code;
    }
    // Emptied after success and failure alike: saved items are final, and revoked ones must not be
    // revoked a second time by the next failure.
    m_unsaved.clear();
}

uint32_t TransferRun::lossOr(uint32_t code, const std::vector<Device*>& devices)
{
    // Success and a cancel pass through without asking the devices, so neither is turned into a
    // loss.
    if (code == 0 || code == CodeCancelled)
        return code;
    return lost(devices) ? CodeDeviceGone : code;
}

bool TransferRun::lost(const std::vector<Device*>& devices, const Device* except)
{
    for (Device* d : devices) {
        // The search ends at the first device that is gone, and only that one is reported.
        if (d != except && !d->storage().present()) {
            m_bridge.reportLost(*d);
            return true;
        }
    }
    return false;
}

bool TransferRun::step(int64_t bytes, const std::vector<Device*>& devices)
{
    // The bytes are counted before anything can stop the run, so progress includes the piece that
    // was just moved.
    m_op->addDone(bytes);
    m_done = addClamped(m_done, bytes);
    for (Device* d : devices)
        if (!d->transferred(bytes))
            return false;
    // The smallest positive limit among the devices applies, and 0 or less means no limit: 0, 500
    // and 200 give 200.
    int64_t throttle = 0;
    for (Device* d : devices)
        if (int64_t t = d->throttleBytesPerSecond(); t > 0)
            throttle = throttle ? std::min(throttle, t) : t;
    if (throttle > 0) {
        // The time at which m_done bytes should have taken this long at the limit, averaged over
        // the whole run. With 3,000,000 bytes at 1,000,000 per second it is 3000 ms after the
        // start; if 1200 ms have passed, the run sleeps 1800. The long double keeps m_done * 1000
        // from overflowing int64_t.
        const auto due = m_started
                         + std::chrono::milliseconds(
                             static_cast<int64_t>(static_cast<long double>(m_done) * 1000 / throttle));
        const auto now = Clock::now();
        // A true answer means the operation was cancelled during the sleep, which ends the copy.
        if (due > now
            && m_op->sleepUnlessCancelled(std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count()))
            return false;
    }
    return m_bridge.waitWhilePaused(*m_op, m_done);
}

uint32_t TransferRun::copy(int from, int to, const FileStamp& source, const std::vector<Device*>& devices)
{
    const uint32_t c = copySteps(from, to, source, devices);
    // Read from, or written to, a device that another has taken the place of
    // meanwhile: not the device the transfer began with.
    return c == 0 && lost(devices) ? static_cast<uint32_t>(CodeDeviceGone) : c;
}

uint32_t TransferRun::copySteps(int from, int to, const FileStamp& source, const std::vector<Device*>& devices)
{
    switch (copyFile(from, to, source, [&](int64_t n) { return step(n, devices); })) {
    case CopyOutcome::Done:
        return 0;
    case CopyOutcome::Stopped:
        // The copy only knows that step said no, so the reason is looked up afterwards. If no
        // device is offline and no cancel is set by now, it still counts as cancelled.
        if (const uint32_t reason = stopReason(devices))
            return reason;
        return CodeCancelled;
    case CopyOutcome::ReadFailed:
        return CodeReadFailed;
    case CopyOutcome::NoSpace:
        return CodeStorageFull;
    case CopyOutcome::SourceChanged:
        return CodeChangedWhileRead;
    case CopyOutcome::WriteFailed:
        break;
    }
    return CodeWriteFailed;
}

PayloadOutcome TransferRun::storePayload(const std::vector<SourceItem>& items, std::size_t index,
                                         const PayloadSource& source, Device& to, int type, const std::string& name,
                                         const std::vector<Device*>& devices, StoredPayload& stored)
{
    const SourceItem& item = items[index];
    // The room taken is the size of the file as opened, which the copy stores
    // and never goes beyond, whatever the file became since it was listed.
    uint32_t c = source(stored.opened, stored.source);
    // A negative size is refused before it can reach reserve, where it would stand for room to
    // take.
    if (!c && stored.source.size < 0)
        c = CodeReadFailed;
    bool reserved = false;
    if (!c) {
        reserved = to.reserve(stored.source.size);
        if (!reserved) {
            c = CodeStorageFull;
            writeLog(L"DevBridge: %ls (%lld bytes) does not fit onto device %d", item.name.c_str(),
                     static_cast<long long>(stored.source.size), to.index());
        }
    }
    // begin added up the listed sizes, so the total is moved by the difference: an item listed
    // with 100 bytes and opened with 130 adds 30, the reverse takes 30 off.
    if (c == 0 && stored.source.size != item.size)
        m_op->update([&](TaskProgressRecord& r) { r.total = addClamped(r.total, stored.source.size - item.size); });
    std::unique_ptr<PayloadWriter> writer;
    if (!c)
        c = to.storage().createPayload(type, name, writer).code;
    // copySteps is used instead of copy because the check for lost devices follows separately
    // below, leaving out the target.
    if (!c)
        c = copySteps(stored.opened.get(), writer->fd(), stored.source, devices);
    // Each device is asked once whether it is still in place: `to` by the
    // commit, which makes the payload visible only on the device plugged in.
    if (!c && lost(devices, &to))
        c = CodeDeviceGone;
    if (!c)
        c = writer->commit(stored.file).code;
    // The writer is let go before the room is given back below, so the reservation outlasts the
    // unfinished payload. On success the room stays taken.
    writer.reset();
    if (!c)
        return PayloadOutcome::Stored;
    if (c == CodeChangedWhileRead)
        writeLog(L"DevBridge: %ls changed while it was read; nothing of it is kept", item.name.c_str());
    // A read, write or space error may only be the sign of an unplugged device; this has to be
    // settled before deciding between failing one item and stopping the run.
    c = lossOr(c, devices);
    // Only room that was really taken is given back; a failed open or a refused reservation leaves
    // reserved false.
    if (reserved)
        to.release(stored.source.size);
    // With a cancel or a lost device the items after this one cannot succeed either, so they are
    // all failed here and the caller must not go on with the list.
    if (c == CodeCancelled || c == CodeDeviceGone) {
        failRest(items, index, c);
        return PayloadOutcome::RunStopped;
    }
    fail(item, c);
    return PayloadOutcome::ItemFailed;
}

uint32_t TransferRun::stopReason(const std::vector<Device*>& devices) const
{
    // A device lost tells more than the cancel its caller sends on seeing it go.
    for (Device* d : devices)
        if (!d->online())
            return CodeDeviceGone;
    if (m_op->cancelled())
        return CodeCancelled;
    return 0;
}

DevBridgeStatus TransferRun::finish(Place place)
{
    m_op->finish();
    // A cancel is answered without a place, but only when nothing else failed first: a run that
    // met CodeReadFailed and was then cancelled still reports the read failure.
    if (m_op->cancelled() && (m_status == CodeCancelled || m_status == 0))
        return CodeCancelled; // the whole status of a cancelled copy is 2
    // A skipped transcode is mentioned only when no failure was recorded, since the status has
    // room for one code.
    if (m_status == 0 && m_transcodeSkipped)
        return placed(place, CodeTranscodeSkipped);
    return placed(place, m_status);
}

bool TableSaver::due() const
{
    return std::chrono::steady_clock::now() - m_last >= std::chrono::seconds(10);
}

uint32_t TableSaver::save()
{
    // Set before the writing, so the ten seconds that due waits for run from the start of a save,
    // however long it takes.
    m_last = std::chrono::steady_clock::now();
    // Each table waits until its files are on the disk; the tables of several
    // categories are written side by side, so that the flushes of one (a few
    // large videos) and of another (many small photos) overlap.
    const std::vector<std::shared_ptr<Category>> dirty(m_dirty.begin(), m_dirty.end());
    m_dirty.clear();
    // Each writer fills only its own slot, so the codes need no lock of their own.
    std::vector<uint32_t> codes(dirty.size(), 0);
    const auto persist = [&](std::size_t i) {
        std::unique_lock lock(dirty[i]->mutex());
        codes[i] = dirty[i]->persist().code;
    };
    {
        // The threads are joined when this block ends, which is what makes reading codes below it
        // valid.
        std::vector<std::jthread> others;
        for (std::size_t i = 1; i < dirty.size(); ++i) {
            try {
                others.emplace_back(persist, i);
            } catch (const std::system_error&) {
                persist(i); // no thread to be had: written here
            }
        }
        // The calling thread writes the first table itself, so a single changed category starts no
        // thread.
        if (!dirty.empty())
            persist(0);
    }
    for (uint32_t code : codes)
        if (code)
            return code;
    return 0;
}

std::wstring baseName(const std::string& path)
{
    // "a/b.jpg" gives "b.jpg"; a path that ends in a slash gives an empty name.
    const std::size_t slash = path.rfind('/');
    return fromUtf8(slash == std::string::npos ? path : path.substr(slash + 1));
}

void expandSources(Bridge& bridge, const std::list<CKvID>& ids, std::vector<SourceItem>& items, TransferRun& run)
{
    // (device, type, key) of each listed item -> its index in items.
    std::map<std::tuple<const Device*, int, int32_t>, std::size_t> listed;
    for (const CKvID& id : ids) {
        Target target;
        uint32_t code = bridge.lookup(id, target);
        if (!code && !target.category)
            code = CodeBadId; // a whole device is not a source
        if (!code)
            code = prepareForReading(*target.category);
        if (code) {
            // Named by its category when it has one (a backup category not loaded, say).
            SourceItem bad;
            if (target.category) {
                bad.type = target.category->type();
                bad.name = fromUtf8(typeFolder(bad.type));
            } else {
                bad.name = L"(unknown item)";
            }
            run.fail(bad, code);
            writeLog(L"DevBridge: transfer source %ls cannot be used (0x%x)", bad.name.c_str(), code);
            continue;
        }
        const int type = target.category->type();
        std::vector<Record> records;
        {
            // The records are copied out and the lock ends with this block, because the code below
            // locks the same mutex again and one thread must not hold a shared mutex twice.
            std::shared_lock lock(target.category->mutex());
            if (target.path.keys.empty()) {
                std::vector<int32_t> keys;
                // A category with dataSync set adds no items and records no failure when asked for
                // as a whole; a record asked for by its own id is still resolved below.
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
            // A container stands for its members and an entry for the one item it refers to.
            // Everything else, also in categories of other kinds, is moved as a record with its
            // children.
            if (itemKind(type) == ItemKind::Containers && (r.container || !r.ref.empty())) {
                std::vector<std::string> refs;
                if (!r.ref.empty()) {
                    refs.push_back(r.ref);
                } else {
                    // Only the references are gathered under the lock; memberOf takes the lock of
                    // the member's own category later, when this one is free.
                    std::shared_lock lock(target.category->mutex());
                    std::vector<int32_t> entries;
                    target.category->children(r.key, {}, entries);
                    for (int32_t e : entries)
                        refs.push_back(target.category->find(e)->ref);
                }
                for (const std::string& ref : refs) {
                    SourceItem member;
                    if (!memberOf(*target.device, type, ref, member)) {
                        writeLog(L"DevBridge: %ls category %d: entry \"%ls\" of container %d names no item it may "
                                 L"hold; it is skipped",
                                 fromUtf8(target.device->key()).c_str(), type, fromUtf8(ref).c_str(), r.key);
                        continue;
                    }
                    // Only a member reached through its container remembers it; an entry asked for
                    // by itself moves as a plain item.
                    if (r.container)
                        member.containers.push_back({type, r.key, r.text(keys::aName())});
                    expanded.push_back(std::move(member));
                }
            } else {
                SourceItem item;
                item.type = type;
                std::shared_lock lock(target.category->mutex());
                item.tree = treeOf(*target.category, r);
                expanded.push_back(std::move(item));
            }
            for (SourceItem& item : expanded) {
                // The index stored is the place the item takes by the push_back below. With song 7
                // in playlists A and B, the first visit stores its index and the second only adds
                // B to that item's containers.
                const auto [at, fresh] = listed.try_emplace({target.device.get(), item.type, item.tree.record.key},
                                                            items.size());
                if (!fresh) {
                    // Reached again (a song in a playlist, a photo in a second album): moved once.
                    auto& containers = items[at->second].containers;
                    for (SourceContainer& c : item.containers) {
                        const bool known = std::any_of(containers.begin(), containers.end(), [&](const auto& k) {
                            return k.type == c.type && k.key == c.key;
                        });
                        if (!known)
                            containers.push_back(std::move(c));
                    }
                    continue;
                }
                // The item's hold on the device also keeps the raw pointer in listed valid after
                // target is gone.
                item.device = target.device;
                item.name = itemName(item.tree.record);
                item.size = item.tree.record.file.empty() ? 0 : payloadSize(*item.device, item.type, item.tree.record);
                items.push_back(std::move(item));
            }
        }
    }
}

int32_t addTree(Category& category, RecordTree tree, int32_t parent)
{
    tree.record.parent = parent;
    // The key belonged to the source category; with 0 the new key comes from addNow, and the
    // children are then hung below that one.
    tree.record.key = 0;
    // Attributes of kind File are blanked in the copy, so the new record does not carry over the
    // source's file values.
    for (auto& [k, v] : tree.record.attrs)
        if (v.kind == ValueKind::File)
            v = Value{};
    const int32_t key = category.addNow(std::move(tree.record));
    for (RecordTree& child : tree.children)
        addTree(category, std::move(child), key);
    return key;
}

} // namespace devbridge
