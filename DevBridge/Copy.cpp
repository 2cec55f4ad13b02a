// CopyItems: device items, categories, playlists and records onto another device.

#include "AtomicFile.h"
#include "DataTypes.h"
#include "ItemValues.h"
#include "LogClient.h"
#include "Text.h"
#include "TransferRun.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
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
    // Containers made on the destination: (type, source key) -> new key.
    std::map<std::pair<int, int32_t>, int32_t> containers;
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
            const auto open = [&](UniqueFd& fd) { return from.storage().openPayload(item.type, record.file, fd).code; };
            StoredPayload stored;
            const PayloadOutcome outcome = run.storePayload(items, i, open, to, category->type(), toUtf8(item.name),
                                                            devices, stored);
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
        for (const SourceContainer& held : item.containers) {
            auto containerCategory = to.category(held.type);
            if (prepareForReading(*containerCategory))
                continue;
            std::unique_lock lock(containerCategory->mutex());
            auto [it, fresh] = containers.try_emplace({held.type, held.key}, 0);
            if (fresh) {
                Record container;
                container.container = true;
                container.set(keys::aName(), Value::utf8(held.name));
                it->second = containerCategory->addNow(std::move(container));
            }
            Record entry;
            entry.parent = it->second;
            entry.ref = std::to_string(category->type()) + "/" + std::to_string(key);
            containerCategory->addNow(std::move(entry));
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
