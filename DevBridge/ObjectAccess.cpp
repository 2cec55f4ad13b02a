// The object model reached through ids: listing, attributes, creating,
// changing, deleting and loading.

#include "Bridge.h"
#include "DataTypes.h"
#include "ItemValues.h"
#include "LogClient.h"
#include "RecordFiles.h"
#include "Text.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace devbridge {

namespace {

// The record a path names, copied out under the category's lock.
uint32_t recordAt(const Target& target, Record& out)
{
    // The pointer that resolve gives leads into the category's own records, so it is used only
    // while the lock is held. The copy lets addToContainer go on to other items, and wait for a
    // writer, without keeping this category locked.
    std::shared_lock lock(target.category->mutex());
    const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
    if (!r)
        return CodeBadId;
    out = *r;
    return 0;
}

// The media item a container entry stands for, or the record itself.
void followRef(Device& device, int& type, Record& record)
{
    // An entry whose item cannot be found leaves type and record as they came and is read as
    // itself. Otherwise both change together, because the caller passes both to itemValue and the
    // item's category is not the container's.
    int refType = -1;
    int32_t refKey = 0;
    if (record.ref.empty() || !parseRef(record.ref, refType, refKey) || !isValidType(refType))
        return;
    auto category = device.category(refType);
    if (!category || prepareForReading(*category))
        return;
    std::shared_lock lock(category->mutex());
    if (const Record* target = category->find(refKey)) {
        record = *target;
        type = refType;
    }
}

// Calls that change a device wait this long for another program's writer.
constexpr std::chrono::seconds kWriterWait{30};

std::function<bool()> writerWait()
{
    // The deadline is fixed when writerWait() is called, not when the wait begins, and the
    // function answers true while waiting may go on. deleteItems calls it anew for each device, so
    // each gets its own 30 seconds.
    return [deadline = std::chrono::steady_clock::now() + kWriterWait] {
        return std::chrono::steady_clock::now() < deadline;
    };
}

std::wstring trimmed(const std::wstring& s)
{
    const std::size_t b = s.find_first_not_of(L" \t\r\n");
    if (b == std::wstring::npos)
        return {};
    return s.substr(b, s.find_last_not_of(L" \t\r\n") - b + 1);
}

// Refuses names that would not stand for one plain path component: blank ones, "." and "..", and
// those with a slash or a null character. Trimming is for the comparison alone, so " .. " is
// refused like "..", while "..." passes.
bool isSafeContainerName(const std::wstring& name)
{
    const std::wstring t = trimmed(name);
    return !t.empty() && t != L"." && t != L".." && t.find(L'/') == std::wstring::npos
           && t.find(L'\0') == std::wstring::npos;
}

// Checks keys and values of a caller and turns them into stored values.
uint32_t convertValues(const std::list<std::wstring>& keyList, const std::list<CKvVarValue>& valueList,
                       std::vector<std::pair<KeyId, Value>>& out)
{
    if (keyList.size() != valueList.size())
        return CodeBadArgument;
    auto v = valueList.begin();
    for (const std::wstring& key : keyList) {
        const auto id = keys::find(toUtf8(key));
        if (!id) {
            writeLog(L"DevBridge: key %ls is not known", key.c_str());
            return CodeBadKey;
        }
        auto value = valueFromVar(*id, *v++);
        if (!value) {
            writeLog(L"DevBridge: the value given for %ls is of the wrong kind", key.c_str());
            return CodeBadValue;
        }
        out.emplace_back(*id, std::move(*value));
    }
    return 0;
}

} // namespace

DevBridgeStatus Bridge::getChildren(const CKvID& parent, const std::wstring& kind, std::list<CKvID>* children)
{
    if (!children)
        return placed(PlaceGetChildren, CodeBadArgument);
    Target target;
    if (uint32_t code = lookup(parent, target))
        return placed(PlaceGetChildren, code);
    if (!target.category) {
        if (!kind.empty())
            return 0;
        for (int type = DT_First; type <= DT_Last; ++type)
            children->push_back(CKvID(type));
        return 0;
    }
    if (uint32_t code = prepareForReading(*target.category))
        return placed(PlaceGetChildren, code);
    // While data sync is on for the category, its top listing is empty, with success rather than a
    // failure. A path that goes on to a record is still listed.
    if (target.path.keys.empty() && target.device->dataSync(target.category->type()))
        return 0;
    std::vector<int32_t> keys;
    {
        std::shared_lock lock(target.category->mutex());
        // Key 0 stands for the category itself. A longer path is resolved first, so that one that
        // leads nowhere gives CodeBadId and not an empty list.
        int32_t parentKey = 0;
        if (!target.path.keys.empty()) {
            const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
            if (!r)
                return placed(PlaceGetChildren, CodeBadId);
            parentKey = r->key;
        }
        target.category->children(parentKey, toUtf8(kind), keys);
    }
    for (int32_t key : keys)
        children->push_back(CKvID(key));
    return 0;
}

DevBridgeStatus Bridge::countChildren(const CKvID& parent, const std::wstring& kind, int* count)
{
    if (!count)
        return placed(PlaceCountChildren, CodeBadArgument);
    std::list<CKvID> children;
    const DevBridgeStatus status = getChildren(parent, kind, &children);
    if (status)
        return makeStatus(PlaceCountChildren, statusCode(status));
    *count = static_cast<int>(children.size());
    return 0;
}

bool Bridge::isDeleted(const CKvID& id)
{
    auto path = ObjectPath::parse(id);
    if (!path)
        return false;
    if (path->type < 0) {
        // A child id as listed (one segment): the latest object deleted under that key.
        auto deleted = recentlyDeleted(path->device);
        if (!deleted)
            return false;
        path = deleted;
    }
    Target target;
    if (lookup(path->id(), target) || !target.category || target.path.keys.empty())
        return false;
    std::shared_lock lock(target.category->mutex());
    const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
    return r && target.category->isDeleted(r->key);
}

DevBridgeStatus Bridge::getAttributes(const CKvID& id, const std::list<std::wstring>& keyList,
                                      std::list<CKvVarValue>* values)
{
    if (!values)
        return placed(PlaceGetAttributes, CodeBadArgument);
    Target target;
    // A device that is not trusted still answers for its own facts, so CodeNotTrusted is let
    // through when the id names no category. This relies on lookup having set target.device by
    // then, as readAttributes goes straight to it.
    if (uint32_t code = lookup(id, target); code && !(code == CodeNotTrusted && !target.category))
        return placed(PlaceGetAttributes, code);
    return placed(PlaceGetAttributes, readAttributes(target, keyList, itemKeysOf(keyList), *values));
}

DevBridgeStatus Bridge::getAttributesOfMany(const CKvID& parent, const std::list<CKvID>& ids,
                                            const std::list<std::wstring>& keyList, std::list<ObjectValues>* objects)
{
    if (!objects)
        return placed(PlaceAttributesOfMany, CodeBadArgument);
    std::list<CKvID> listed;
    if (ids.empty())
        if (DevBridgeStatus status = getChildren(parent, L"", &listed))
            return placed(PlaceAttributesOfMany, statusCode(status));
    const std::vector<ItemKey> itemKeys = itemKeysOf(keyList);
    // Results gather here and reach objects only at the splice, so a call that ends early leaves
    // the caller's list as it was. A failure of one object, other than CodeNoDevice, goes into its
    // status and the loop goes on.
    std::list<ObjectValues> read;
    std::set<int32_t> seenDevices;
    // A call mostly names the objects of one category: an object of the
    // category found for the one before takes its device and category.
    Target target;
    bool found = false;
    for (const CKvID& each : ids.empty() ? listed : ids) {
        ObjectValues& object = read.emplace_back();
        object.id = each;
        const CKvID whole = parent.isNull() ? each : parent + each;
        uint32_t code = 0;
        if (!found || !takesCategoryOf(whole, target)) {
            code = lookup(whole, target);
            // A device that was reached earlier in this call and is not found now went away
            // meanwhile, hence CodeDeviceGone; one not seen before gives CodeNoDevice. Either ends
            // the whole call.
            if (code == CodeNoDevice)
                return placed(PlaceAttributesOfMany, seenDevices.count(whole.toInt()) ? CodeDeviceGone : CodeNoDevice);
            if (target.device)
                seenDevices.insert(target.device->index());
            found = !code && target.category;
        }
        if (!code || (code == CodeNotTrusted && !target.category))
            code = readAttributes(target, keyList, itemKeys, object.values);
        object.status = placed(PlaceAttributesOfMany, code);
    }
    objects->splice(objects->end(), read);
    return 0;
}

bool Bridge::takesCategoryOf(const CKvID& id, Target& target)
{
    // Reusing target skips lookup, so the device being online is checked here for each object. The
    // first two segments are device and type, the rest are keys: after an object of 1/5, the id
    // 1/5/17/3 gives the keys 17 and 3. On false the target is untouched.
    if (!id.isWhole() || id.segmentCount() < 3 || id.deviceOf() != target.path.device || id.typeOf() != target.path.type
        || !target.device->online())
        return false;
    // The path's keys are written over in place: most calls allocate none.
    target.path.keys.clear();
    for (uint32_t i = 2; i < id.segmentCount(); ++i)
        target.path.keys.push_back(id.segment(i));
    return true;
}

// Gives one value per key, in key order, for a device, a category or an item. Values gather in out
// and are appended at the end, so a failing item read adds nothing to the caller's list.
// storedValues is the exception: it appends by itself, and only when it can serve all the keys.
uint32_t Bridge::readAttributes(const Target& target, const std::list<std::wstring>& keyList,
                                const std::vector<ItemKey>& itemKeys, std::list<CKvVarValue>& values)
{
    std::vector<CKvVarValue> out;
    if (!target.category) {
        auto itemKey = itemKeys.begin();
        for (const std::wstring& key : keyList) {
            CKvVarValue v;
            // itemKeys was made from keyList and runs in the same order, so itemKey must advance
            // once for each key. An unknown key is logged and still pushes a value, which keeps
            // values lined up with keys.
            if (target.device->fact((itemKey++)->name, v))
                writeDetailLog(L"DevBridge: device key %ls is not known", key.c_str());
            out.push_back(v);
        }
    } else if (target.path.keys.empty()) {
        const int type = target.category->type();
        for (const std::wstring& key : keyList) {
            if (key == AttrKey::A_DATASYNC)
                out.push_back(CKvVarValue::fromBool(target.device->dataSync(type)));
            else if (key == AttrKey::A_BACKUP_WILL_ENCRYPT)
                out.push_back(CKvVarValue::fromBool(isBackupType(type) && target.device->backupEncrypted()));
            else if (key == AttrKey::A_NAME)
                out.push_back(CKvVarValue(fromUtf8(typeFolder(type))));
            else if (key == AttrKey::A_DATATYPE)
                out.push_back(CKvVarValue::fromInt32(type));
            else
                out.push_back(CKvVarValue());
        }
    } else {
        if (uint32_t code = prepareForReading(*target.category))
            return code;
        Record record;
        {
            // Values the item stores are read in place; the others from a
            // copy of it, outside the lock (they may read its file).
            std::shared_lock lock(target.category->mutex());
            const Record* stored = target.category->resolve(target.path.keys.data(), target.path.keys.size());
            if (!stored)
                return CodeBadId;
            if (storedValues(*stored, itemKeys, values))
                return 0;
            record = *stored;
        }
        int type = target.category->type();
        // Read before followRef, which may put the media item's record in place of this one.
        // A_DATATYPE is then DT_ContainerValue for a container, whatever followRef finds.
        const bool container = record.container;
        followRef(*target.device, type, record);
        auto itemKey = itemKeys.begin();
        for (const std::wstring& key : keyList) {
            CKvVarValue value = CKvVarValue::fromInt32(DT_ContainerValue);
            if (!(key == AttrKey::A_DATATYPE && container))
                if (uint32_t code = itemValue(*target.device, type, record, *itemKey, value))
                    return code;
            ++itemKey;
            out.push_back(std::move(value));
        }
    }
    values.insert(values.end(), out.begin(), out.end());
    return 0;
}

DevBridgeStatus Bridge::setAttributes(const CKvID& id, const std::list<std::wstring>& keyList,
                                      const std::list<CKvVarValue>& valueList, Place place)
{
    if (keyList.size() != valueList.size())
        return placed(place, CodeBadArgument);
    Target target;
    if (uint32_t code = lookup(id, target); code && !(code == CodeNotTrusted && !target.category))
        return placed(place, code);
    // The backup password is checked, not stored.
    if (keyList.size() == 1 && keyList.front() == AttrKey::A_BACKUP_PASSWORD) {
        const wchar_t* text = valueList.front().wstr();
        return placed(place, target.device->checkBackupPassword(text ? text : L""));
    }
    if (!target.category) {
        auto v = valueList.begin();
        // Device facts are set one by one: a refused key ends the call with those before it
        // already set. Item values, further down, are all converted before the first is stored.
        for (const std::wstring& key : keyList)
            if (uint32_t code = target.device->setFact(toUtf8(key), *v++))
                return placed(place, code);
        return 0;
    }
    if (target.path.keys.empty())
        return placed(place, CodeBadKey);
    std::vector<std::pair<KeyId, Value>> converted;
    if (uint32_t code = convertValues(keyList, valueList, converted))
        return placed(place, code);
    if (uint32_t code = prepareForReading(*target.category))
        return placed(place, code);
    std::unique_lock lock(target.category->mutex());
    const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
    if (!r)
        return placed(place, CodeBadId);
    if (r->container && itemKind(target.category->type()) == ItemKind::Containers) {
        // Names are checked before editable is called, so a refused one leaves the record as it
        // was. The rule is the one createChild applies to new containers.
        for (const auto& [key, value] : converted)
            if (key == keys::aName() && !isSafeContainerName(fromUtf8(value.text)))
                return placed(place, CodeBadName);
    }
    Record* record = target.category->editable(r->key);
    // Stamping comes before the caller's values, so a time given among them replaces the stamp.
    // Records with a parent are not stamped.
    if (!record->parent)
        stampNoteTimes(target.category->type(), *record, false);
    // Nothing is persisted here and no WriteScope is entered: writing the change is left to
    // commit.
    for (auto& [key, value] : converted)
        record->set(key, std::move(value));
    return 0;
}

// Creates a record in one of two ways. In a category of containers it is added and written at
// once, under a WriteScope; elsewhere it is added as pending and waits for commit. Keys, values
// and names are checked before a writer is waited for, so a refused call costs no wait.
DevBridgeStatus Bridge::createChild(const CKvID& parent, const std::wstring& kind, CKvID* newId,
                                    const std::list<std::wstring>& keyList, const std::list<CKvVarValue>& valueList)
{
    if (!newId)
        return placed(PlaceCreateChild, CodeBadArgument);
    Target target;
    if (uint32_t code = lookup(parent, target))
        return placed(PlaceCreateChild, code);
    if (!target.category)
        return placed(PlaceCreateChild, CodeBadId);
    const int type = target.category->type();
    const ItemKind itemsAre = itemKind(type);
    if (itemsAre == ItemKind::Media)
        return placed(PlaceCreateChild, CodeUnsupported); // media items come with files: import them
    std::vector<std::pair<KeyId, Value>> converted;
    if (uint32_t code = convertValues(keyList, valueList, converted))
        return placed(PlaceCreateChild, code);
    if (uint32_t code = prepareForReading(*target.category))
        return placed(PlaceCreateChild, code);
    if (target.device->dataSync(type))
        return placed(PlaceCreateChild, CodeDataSyncOn);
    Record record;
    record.kind = toUtf8(kind);
    // A bookmark created without a URL is a folder, unless A_DATATYPE says otherwise.
    record.container = type == DT_SafariBookmark && kind.empty()
                       && std::find(keyList.begin(), keyList.end(), AttrKey::URL) == keyList.end();
    for (auto& [key, value] : converted) {
        // A_DATATYPE settles the question either way and is not stored itself. For a bookmark
        // without a kind, a name alone makes a folder, a name and a URL do not, and adding
        // A_DATATYPE with DT_ContainerValue to these makes it a folder again.
        if (key == keys::id(AttrKey::A_DATATYPE)) {
            record.container = value.number == DT_ContainerValue;
            continue;
        }
        record.set(key, std::move(value));
    }
    if (target.path.keys.empty())
        stampNoteTimes(type, record, true);
    if (itemsAre == ItemKind::Containers) {
        // Containers lie directly under their category, so a path with keys cannot be their
        // parent. Entries inside them are made by addToContainer.
        if (!target.path.keys.empty())
            return placed(PlaceCreateChild, CodeBadId);
        if (!isSafeContainerName(fromUtf8(record.text(keys::aName())))) {
            writeLog(L"DevBridge: a container cannot be named \"%ls\"", fromUtf8(record.text(keys::aName())).c_str());
            return placed(PlaceCreateChild, CodeBadName);
        }
        record.container = true;
    }
    std::optional<Device::WriteScope> writing; // containers are written at once
    if (itemsAre == ItemKind::Containers) {
        // The writer is entered before the category's mutex is taken, as in commit, deleteItems
        // and addToContainer: the wait can last 30 seconds, and readers of the category are not
        // shut out meanwhile. Declared before the lock, the scope also outlives it.
        writing.emplace(*target.device, writerWait());
        if (writing->failure())
            return placed(PlaceCreateChild, writing->failure());
    }
    std::unique_lock lock(target.category->mutex());
    if (!target.path.keys.empty()) {
        const Record* p = target.category->resolve(target.path.keys.data(), target.path.keys.size());
        if (!p)
            return placed(PlaceCreateChild, CodeBadId);
        record.parent = p->key;
        if (type == DT_SafariBookmark && !p->container)
            return placed(PlaceCreateChild, CodeBadId);
    }
    int32_t key = 0;
    if (itemsAre == ItemKind::Containers) {
        key = target.category->addNow(std::move(record));
        // If the table cannot be written, the new container is taken out again, so that memory
        // does not show what storage lacks.
        if (Failure f = target.category->persist()) {
            std::vector<std::string> unused;
            target.category->removeNow({key}, unused);
            return placed(PlaceCreateChild, f.code);
        }
    } else {
        key = target.category->addPending(std::move(record));
    }
    // The id handed back is the new key alone, which does not tell where the object lies, so its
    // whole path is remembered.
    ObjectPath created = target.path;
    created.keys.push_back(key);
    rememberCreated(created);
    *newId = CKvID(key);
    return 0;
}

DevBridgeStatus Bridge::deleteObject(const CKvID& id)
{
    Target target;
    if (uint32_t code = lookup(id, target))
        return placed(PlaceDeleteObject, code);
    if (!target.category || target.path.keys.empty())
        return placed(PlaceDeleteObject, CodeBadId);
    if (uint32_t code = prepareForReading(*target.category))
        return placed(PlaceDeleteObject, code);
    std::unique_lock lock(target.category->mutex());
    const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
    if (!r)
        return placed(PlaceDeleteObject, CodeBadId);
    // The record is marked, not removed: isDeleted still resolves it and asks the category about
    // its key. The path is remembered because a caller may hold only the last key as the id, which
    // isDeleted then completes through recentlyDeleted.
    target.category->markDeleted(r->key);
    rememberDeleted(target.path);
    return 0;
}

DevBridgeStatus Bridge::commit(const CKvID& id)
{
    Target target;
    if (uint32_t code = lookup(id, target, true))
        return placed(PlaceCommit, code);
    if (!target.category)
        return placed(PlaceCommit, CodeBadId);
    if (uint32_t code = prepareForReading(*target.category))
        return placed(PlaceCommit, code);
    Device::WriteScope writing(*target.device, writerWait());
    if (writing.failure())
        return placed(PlaceCommit, writing.failure());
    std::unique_lock lock(target.category->mutex());
    // Scope 0 commits the whole category; a path to a record narrows it to that record's key. The
    // path is resolved under the same lock that commit runs under, so the record cannot go in
    // between.
    int32_t scope = 0;
    if (!target.path.keys.empty()) {
        const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
        if (!r)
            return placed(PlaceCommit, CodeBadId);
        scope = r->key;
    }
    if (Failure f = target.category->commit(scope)) {
        writeLog(L"DevBridge: commit on device %d category %d failed (0x%x)", target.path.device,
                 target.category->type(), f.code);
        return placed(PlaceCommit, f.code);
    }
    return 0;
}

// Works in passes: ids are sorted into groups, the devices are entered, each group is removed and
// written, and container entries that referred to removed media go last. A bad id or a group that
// cannot be written is passed over, and the first such failure is returned at the end. The
// removals need no commit.
DevBridgeStatus Bridge::deleteItems(const std::list<CKvID>& items)
{
    if (!m_initialised)
        return placed(PlaceDeleteItems, CodeNotInitialised);
    uint32_t firstFailure = 0;
    // Group by device and category; one table write per category.
    std::map<std::pair<int32_t, int>, std::pair<Target, std::vector<int32_t>>> groups;
    for (const CKvID& id : items) {
        Target target;
        uint32_t code = lookup(id, target);
        if (!code && (!target.category || target.path.keys.empty()))
            code = CodeBadId;
        if (!code)
            code = prepareForReading(*target.category);
        if (code) {
            firstFailure = firstFailure ? firstFailure : code;
            continue;
        }
        auto& group = groups[{target.path.device, target.category->type()}];
        group.first = target;
        std::shared_lock lock(target.category->mutex());
        const Record* r = target.category->resolve(target.path.keys.data(), target.path.keys.size());
        if (!r) {
            firstFailure = firstFailure ? firstFailure : CodeBadId;
            continue;
        }
        group.second.push_back(r->key);
    }
    // One writer per device: the devices are entered in index order.
    std::vector<std::unique_ptr<Device::WriteScope>> scopes;
    std::set<int32_t> entered;
    // The map is ordered by device first, so devices come in rising order, and two such calls that
    // share devices cannot each hold one the other waits for. A device that cannot be entered ends
    // the call before anything is removed.
    for (auto& [where, group] : groups) {
        if (!entered.insert(where.first).second)
            continue;
        scopes.push_back(std::make_unique<Device::WriteScope>(*group.first.device, writerWait()));
        if (uint32_t code = scopes.back()->failure())
            return placed(PlaceDeleteItems, code);
    }
    std::map<int32_t, std::unordered_set<std::string>> goneRefs; // device -> "type/key" of removed media
    for (auto& [where, group] : groups) {
        Target& target = group.first;
        std::vector<std::string> unusedFiles;
        int64_t freed = 0;
        {
            std::unique_lock lock(target.category->mutex());
            for (int32_t key : group.second) {
                if (const Record* r = target.category->find(key)) {
                    // Only the size of a record with a file counts as freed space. This must run
                    // before removeNow, after which the records are no longer there to ask.
                    if (const Value* size = r->find(keys::aSize()); size && !r->file.empty())
                        freed += size->number;
                    goneRefs[where.first].insert(std::to_string(where.second) + "/" + std::to_string(key));
                }
            }
            target.category->removeNow(group.second, unusedFiles);
            if (Failure f = target.category->persist()) {
                firstFailure = firstFailure ? firstFailure : f.code;
                // Reading the table again brings back the records that removeNow took out of
                // memory. The continue then skips the files and the free space, because the stored
                // table may still name those items.
                target.category->reload();
                continue;
            }
        }
        // Files go only after the table without them is written, so a stop in between leaves an
        // unused file rather than an item without its bytes. The category's lock is already
        // released.
        for (const std::string& file : unusedFiles)
            target.device->storage().removePayload(where.second, file);
        target.device->release(freed);
        target.device->saveFreeSpace();
    }
    // Container entries that pointed at removed items go too.
    for (const auto& [deviceIndex, refs] : goneRefs) {
        auto dev = device(deviceIndex);
        if (!dev)
            continue;
        for (int type : {int(DT_Music), int(DT_Album)}) {
            auto category = dev->category(type);
            if (prepareForReading(*category))
                continue;
            std::unique_lock lock(category->mutex());
            // Comparing the sizes tells whether entries went, so a category that had none is not
            // written. The WriteScopes taken above still hold here, as scopes lives until the
            // function returns.
            const std::size_t before = category->size();
            category->removeRefs(refs);
            if (category->size() != before)
                category->persist();
        }
    }
    return placed(PlaceDeleteItems, firstFailure);
}

DevBridgeStatus Bridge::addToContainer(const std::list<CKvID>& items, const CKvID& containerId)
{
    Target container;
    if (uint32_t code = lookup(containerId, container, true))
        return placed(PlaceAddToContainer, code);
    // A container's path has exactly one key, as createChild puts containers directly under their
    // category; a longer path would name something inside one.
    if (!container.category || container.path.keys.size() != 1
        || itemKind(container.category->type()) != ItemKind::Containers)
        return placed(PlaceAddToContainer, CodeBadId);
    if (uint32_t code = prepareForReading(*container.category))
        return placed(PlaceAddToContainer, code);
    const int wanted = memberType(container.category->type());
    std::vector<std::string> refs;
    uint32_t firstFailure = 0;
    for (const CKvID& id : items) {
        Target item;
        uint32_t code = lookup(id, item);
        // A ref holds a type and a key but no device, so an item of another device could not be
        // told from one here with the same key.
        if (!code && (!item.category || item.path.keys.empty() || item.path.device != container.path.device))
            code = CodeBadId;
        if (!code)
            code = prepareForReading(*item.category);
        Record record;
        if (!code)
            code = recordAt(item, record);
        if (code) {
            firstFailure = firstFailure ? firstFailure : code;
            continue;
        }
        int type = item.category->type();
        // Copying the entry's ref, rather than pointing at the entry, keeps refs one step long,
        // which is as far as followRef goes.
        if (!record.ref.empty()) {
            refs.push_back(record.ref); // an entry of another container: the item it stands for
            continue;
        }
        // The item must be of the container's member type, except that picture types stand in for
        // one another: a container of one picture type also takes items of another.
        if (itemKind(type) != ItemKind::Media || (type != wanted && !(isPictureType(wanted) && isPictureType(type)))) {
            firstFailure = firstFailure ? firstFailure : CodeBadId;
            continue;
        }
        refs.push_back(std::to_string(type) + "/" + std::to_string(record.key));
    }
    // The items' locks are released by now and only refs is kept, so the container's lock is never
    // held together with theirs. The container is resolved after the wait, because it may have
    // been removed meanwhile.
    Device::WriteScope scope(*container.device, writerWait());
    if (scope.failure())
        return placed(PlaceAddToContainer, scope.failure());
    std::unique_lock lock(container.category->mutex());
    const Record* c = container.category->resolve(container.path.keys.data(), 1);
    if (!c || !c->container)
        return placed(PlaceAddToContainer, CodeBadId);
    // The key is copied out of c before the loop, since addNow changes the records that c points
    // into.
    const int32_t parent = c->key;
    for (const std::string& ref : refs) {
        Record entry;
        entry.parent = parent;
        entry.ref = ref;
        container.category->addNow(std::move(entry));
    }
    if (Failure f = container.category->persist()) {
        container.category->reload();
        return placed(PlaceAddToContainer, f.code);
    }
    return placed(PlaceAddToContainer, firstFailure);
}

DevBridgeStatus Bridge::loadCategory(const CKvID& categoryId, const CKvID& opId)
{
    auto op = startOperation(opId);
    // Each return below goes through finish, so that whoever watches the operation sees it end,
    // with failed set for any code but 0.
    auto finish = [&](uint32_t code) {
        op->update([&](TaskProgressRecord& r) {
            r.finished = 1;
            r.failed = code ? 1 : 0;
        });
        return placed(PlaceLoadCategory, code);
    };
    Target target;
    if (uint32_t code = lookup(categoryId, target))
        return finish(code);
    if (!target.category || !target.path.keys.empty())
        return finish(CodeBadId);
    const int type = target.category->type();
    target.device->refreshSwitches();
    op->update([](TaskProgressRecord& r) {
        r.phase = PhasePreparing;
        r.total = 100;
    });
    if (isBackupType(type)) {
        // A backup that is still locked is refused before runBackup, not after its planned time
        // has passed.
        if (target.device->backupEncrypted() && !target.device->backupUnlocked())
            return finish(CodeWrongPassword);
        if (uint32_t code = runBackup(*target.device, *op))
            return finish(code);
    }
    if (op->cancelled())
        return finish(CodeCancelled);
    // One backup holds voice mail and messages: its load lists both.
    std::vector<std::shared_ptr<Category>> listed{target.category};
    if (isBackupType(type))
        listed.push_back(target.device->category(type == DT_VoiceMail ? DT_Message : DT_VoiceMail));
    for (const auto& category : listed) {
        // Each lock goes at the end of its round, so the two categories are not locked together.
        // If the second cannot be reloaded, the first stays reloaded.
        std::unique_lock lock(category->mutex());
        if (Failure f = category->reload())
            return finish(f.code);
    }
    op->update([&](TaskProgressRecord& r) {
        r.phase = type;
        // total is 100, or the backup's size where one was made; progress ends full in both cases.
        r.done = r.total;
    });
    return finish(0);
}

// The backup a device makes before voicemail and messages can be read: done
// grows evenly to the total over the planned time; Cancel, unplugging and a
// planned failure end it.
uint32_t Bridge::runBackup(Device& device, Operation& op)
{
    using Clock = std::chrono::steady_clock;
    const Device::BackupPlan plan = device.backupPlan();
    const int64_t total = plan.sizeBytes > 0 ? plan.sizeBytes : 100;
    // Multiplying the whole total first could overflow, so hundreds and remainder are scaled
    // apart: a total of 1050 at 30% gives 10 * 30 + 50 * 30 / 100 = 315. A negative percentage
    // gives -1, which means no planned failure.
    const int64_t failAt = plan.failAtPercent < 0
                               ? -1
                               : total / 100 * plan.failAtPercent + total % 100 * plan.failAtPercent / 100;
    op.update([&](TaskProgressRecord& r) {
        r.total = total;
        r.done = 0;
    });
    const auto started = Clock::now();
    for (;;) {
        const int64_t elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
        // Starting from total makes a duration of 0, or one that has passed, complete at once
        // without a division by zero. Otherwise 500 ms of 1000 with a total of 3000 gives 1500.
        int64_t done = total;
        if (elapsed < plan.durationMs) // done = total * elapsed / duration, without overflow
            done = static_cast<int64_t>(static_cast<long double>(total) * elapsed / plan.durationMs);
        // Tested before completion, so a failure planned at 100% still counts, and one at 0% ends
        // the first round. done is set to failAt exactly, since the clock may have run past it.
        if (failAt >= 0 && done >= failAt) {
            op.update([&](TaskProgressRecord& r) { r.done = failAt; });
            writeLog(L"DevBridge: the backup of device %d failed at %d%%", device.index(), plan.failAtPercent);
            return CodeBackupFailed;
        }
        op.update([&](TaskProgressRecord& r) { r.done = done; });
        if (done >= total)
            return 0;
        if (op.sleepUnlessCancelled(20))
            return CodeCancelled;
        if (!device.online())
            return CodeDeviceGone;
    }
}

DevBridgeStatus Bridge::getDeviceValues(const CKvID& deviceId, const std::list<std::wstring>& keyList,
                                        std::list<CKvVarValue>* values)
{
    if (!values)
        return placed(PlaceDeviceValues, CodeBadArgument);
    Target target;
    // CodeNotTrusted is let through here for any id, and one with a category is then refused by
    // the next check. Unlike getAttributes, this call does not log unknown keys; each key still
    // adds a value.
    if (uint32_t code = lookup(deviceId, target); code && code != CodeNotTrusted)
        return placed(PlaceDeviceValues, code);
    if (target.category)
        return placed(PlaceDeviceValues, CodeBadId);
    for (const std::wstring& key : keyList) {
        CKvVarValue v;
        target.device->fact(toUtf8(key), v);
        values->push_back(v);
    }
    return 0;
}

} // namespace devbridge
