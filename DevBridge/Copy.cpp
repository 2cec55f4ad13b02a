// CopyItems: device items, categories, playlists and records onto another
// device; what a playlist or album held is entered into the destination's
// one of that name.

#include "AtomicFile.h"
#include "ContainerName.h"
#include "DataTypes.h"
#include "ItemValues.h"
#include "LogClient.h"
#include "Text.h"
#include "TransferRun.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace devbridge {

namespace {

// File values of a record tree (a contact's picture) as their bytes, which
// the destination stores as files of its own.
uint32_t loadFileValues(Device& from, int type, RecordTree& tree)
{
    for (auto& [key, value] : tree.record.attrs) {
        if (value.kind != ValueKind::File || value.text.empty())
            continue;
        std::string bytes;
        if (uint32_t code = readPayload(from, type, value.text, bytes))
            return code;
        value = Value{ValueKind::Bytes, 0, std::move(bytes)};
    }
    for (RecordTree& child : tree.children)
        if (uint32_t code = loadFileValues(from, type, child))
            return code;
    return 0;
}

// The playlists and albums of the destination that a copy enters items
// into: the one of the name of the source's container (sameContainerName),
// made only where the destination has none. Callers hold the category's
// mutex exclusively.
class DestinationContainers
{
public:
    // Enters ref ("type/key") into the container of category named name once;
    // false when it was there already.
    bool enter(Category& category, const std::string& name, const std::string& ref)
    {
        const int32_t container = find(category, name);
        const auto [known, fresh] = m_refs.try_emplace({category.type(), container});
        if (fresh) {
            std::vector<int32_t> entries;
            category.children(container, {}, entries);
            for (int32_t entry : entries)
                known->second.insert(category.find(entry)->ref);
        }
        if (!known->second.insert(ref).second)
            return false;
        Record entry;
        entry.parent = container;
        entry.ref = ref;
        category.addNow(std::move(entry));
        return true;
    }

private:
    // The key of the container named name, made when the category has none.
    int32_t find(Category& category, const std::string& name)
    {
        int32_t& found = m_keys[{category.type(), name}];
        if (const Record* known = found ? category.find(found) : nullptr; known && known->container)
            return found;
        const std::wstring wanted = fromUtf8(name);
        std::vector<int32_t> top;
        category.children(0, {}, top);
        for (int32_t key : top) {
            const Record* r = category.find(key);
            if (r->container && widetext::sameContainerName(fromUtf8(r->text(keys::aName())), wanted))
                return found = key;
        }
        Record container;
        container.container = true;
        container.set(keys::aName(), Value::utf8(name));
        return found = category.addNow(std::move(container));
    }

    // The container each name was entered into, by (type, source name).
    std::map<std::pair<int, std::string>, int32_t> m_keys;
    // The refs each container entered into holds, by (type, key).
    std::map<std::pair<int, int32_t>, std::set<std::string>> m_refs;
};

} // namespace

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
    Device::WriteScope writing(to, [&] { return !run.stopReason({&to}); });
    if (writing.failure()) {
        run.failRest(items, 0, run.stopReason({&to}) ? run.stopReason({&to}) : writing.failure());
        return run.finish(PlaceCopy);
    }
    TableSaver saver;
    DestinationContainers containers;
    bool anyStored = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        SourceItem& item = items[i];
        Device& from = *item.device;
        const std::vector<Device*> devices{&from, &to};
        if (uint32_t stop = run.stopReason(devices)) {
            run.failRest(items, i, stop);
            break;
        }
        op->setItem(item.type, static_cast<int32_t>(i), static_cast<int32_t>(items.size()), item.name);
        const int type = dest.category && memberType(dest.category->type()) == item.type ? dest.category->type()
                                                                                         : item.type;
        auto category = to.category(memberType(type));
        if (uint32_t c = prepareForReading(*category); c || to.dataSync(category->type())) {
            run.fail(item, c ? c : CodeDataSyncOn);
            continue;
        }
        RecordTree tree = item.tree;
        if (uint32_t code = loadFileValues(from, item.type, tree)) {
            run.fail(item, code);
            continue;
        }
        Record& record = tree.record;
        if (!record.file.empty()) {
            if (from.unreadable(item.type, record.key)) {
                run.fail(item, CodeReadFailed);
                continue;
            }
            // Stored under its name with the extension of what it holds.
            UniqueFd source;
            const uint32_t opened = from.storage().openPayload(item.type, record.file, source).code;
            const std::string name = opened ? std::string()
                                            : mediaFileName(item.name, record.file, item.type, source.get());
            const auto open = [&](UniqueFd& fd, FileStamp& stamp) {
                fd = std::move(source);
                stamp = stampOfOpen(fd.get());
                return opened;
            };
            StoredPayload stored;
            const PayloadOutcome outcome = run.storePayload(items, i, open, to, category->type(), name, devices,
                                                            stored);
            if (outcome == PayloadOutcome::RunStopped)
                break;
            if (outcome == PayloadOutcome::ItemFailed)
                continue;
            anyStored = true;
            record.file = stored.file;
            // The row tells the size stored, whatever the source's row said.
            if (record.find(keys::aSize()))
                record.set(keys::aSize(), Value::int64(stored.source.size));
        }
        int32_t key = 0;
        {
            std::unique_lock lock(category->mutex());
            key = addTree(*category, std::move(tree), 0);
        }
        saver.changed(category);
        const std::string ref = std::to_string(category->type()) + "/" + std::to_string(key);
        for (const SourceContainer& held : item.containers) {
            auto containerCategory = to.category(held.type);
            if (prepareForReading(*containerCategory))
                continue;
            std::unique_lock lock(containerCategory->mutex());
            if (containers.enter(*containerCategory, held.name, ref))
                saver.changed(containerCategory);
        }
        run.arrived(item);
        run.saveTables(saver, {&from, &to}, true);
    }
    run.saveTables(saver, {&to}, false);
    if (anyStored)
        to.saveFreeSpace();
    return run.finish(PlaceCopy);
}

} // namespace devbridge
