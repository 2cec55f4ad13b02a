/*
 * Answers what value an item has for a requested key. Keys are resolved once into ItemKey, then
 * looked up in the record, and a stored value takes precedence over a derived one. storedValues is
 * the quick path that reads no files and declines when any key needs more than the record;
 * itemValue handles one key in full, deriving names, types, sizes, content and thumbnails from the
 * record or its file. Functions returning a number use 0 for success.
 */
#include "ItemValues.h"

#include "AtomicFile.h"
#include "ContainedFiles.h"
#include "DataTypes.h"
#include "LogClient.h"
#include "Text.h"
#include "Thumbnails.h"
#include "VideoDecoder.h"

#include <cstring>
#include <sys/stat.h>

namespace devbridge {

namespace {
// 256 MiB, the limit handed to readOpenFile for one payload, which is held in memory as a whole.
constexpr std::size_t kMaxValueBytes = std::size_t(256) << 20;
} // namespace

uint32_t readPayload(Device& device, int type, const std::string& file, std::string& bytes)
{
    UniqueFd fd;
    // A Failure tests true when something went wrong, so the read is tried only after a successful
    // open. Either failure is logged once below and its code returned.
    Failure f = device.storage().openPayload(type, file, fd);
    if (!f && !readOpenFile(fd.get(), bytes, kMaxValueBytes))
        f = {CodeReadFailed, errno};
    if (f)
        writeLog(L"DevBridge: %ls/%ls/%ls cannot be read (%ls)", fromUtf8(device.key()).c_str(),
                 fromUtf8(typeFolder(type)).c_str(), fromUtf8(file).c_str(), fromUtf8(std::strerror(f.error)).c_str());
    return f.code;
}

// The lookup for id reads name, so name has to be declared before id in the class: members are
// initialised in declaration order.
ItemKey::ItemKey(const std::wstring& key) : name(toUtf8(key)), id(keys::find(name))
{
}

std::vector<ItemKey> itemKeysOf(const std::list<std::wstring>& keys)
{
    return {keys.begin(), keys.end()};
}

namespace {

// A key with a known id is looked up by that id, others by name among the record's extra values.
// Null means nothing is stored.
const Value* storedValue(const Record& record, const ItemKey& key)
{
    return key.id ? record.find(*key.id) : record.findExtra(key.name);
}

} // namespace

// All or nothing: the first loop checks every key before the second appends, so out is untouched
// when this returns false. Existing elements of out are kept.
bool storedValues(const Record& record, const std::vector<ItemKey>& keys, std::list<CKvVarValue>& out)
{
    if (record.container || !record.ref.empty())
        return false;
    for (const ItemKey& key : keys) {
        const Value* stored = storedValue(record, key);
        // File values need a read, and None counts as not stored, so both are left to itemValue.
        if (!stored || stored->kind == ValueKind::File || stored->kind == ValueKind::None)
            return false;
    }
    for (const ItemKey& key : keys)
        out.push_back(varFromValue(*storedValue(record, key)));
    return true;
}

uint32_t itemValue(Device& device, int type, const Record& record, const ItemKey& itemKey, CKvVarValue& out)
{
    // Reset first, so a failed read or a key that nothing below matches leaves a default value;
    // the latter still returns 0.
    out = CKvVarValue();
    const std::string& key = itemKey.name;
    const Value* stored = storedValue(record, itemKey);
    if (stored && stored->kind == ValueKind::File) {
        std::string bytes;
        // A File value without a file name yields empty bytes and is not an error.
        if (!stored->text.empty())
            if (uint32_t code = readPayload(device, type, stored->text, bytes))
                return code;
        out = bytesVar(bytes);
        return 0;
    }
    if (stored && stored->kind != ValueKind::None) {
        out = varFromValue(*stored);
        return 0;
    }

    // What the file holds, also for one stored without an extension (told by its bytes).
    std::string ext = extensionOf(record.file);
    // Only these three keys depend on the extension, so the file is not opened to examine its
    // bytes for others. If the open fails, the extension from the name stands.
    if (!record.file.empty() && !isKnownExtension(ext)
        && (spellsKey(key, AttrKey::EXTENSION) || spellsKey(key, AttrKey::A_MEDIATYPE)
            || spellsKey(key, AttrKey::A_ICON))) {
        UniqueFd fd;
        if (!device.storage().openPayload(type, record.file, fd))
            ext = contentExtension(record.file, type, fd.get());
    }
    // Must come before the general name branch, which uses the file name. "Ann" and "Lee" give
    // "Ann Lee"; a last name alone gets no leading space.
    if (spellsKey(key, AttrKey::A_NAME) && type == DT_Contact && record.kind.empty()) {
        std::string name = record.text(keys::id(AttrKey::FIRST_NAME));
        const std::string last = record.text(keys::id(AttrKey::LAST_NAME));
        if (!last.empty())
            name += (name.empty() ? "" : " ") + last;
        out = CKvVarValue(fromUtf8(name));
    } else if (spellsKey(key, AttrKey::A_DATATYPE)) {
        out = CKvVarValue::fromInt32(record.container ? DT_ContainerValue : type);
    } else if (record.file.empty()) {
        // Everything below comes from the item's file.
    } else if (spellsKey(key, AttrKey::A_NAME)) {
        // Only the part after the last slash is the name: "a/b.jpg" gives "b.jpg".
        const std::size_t slash = record.file.rfind('/');
        out = CKvVarValue(fromUtf8(slash == std::string::npos ? record.file : record.file.substr(slash + 1)));
    } else if (spellsKey(key, AttrKey::EXTENSION) && !ext.empty()) {
        out = CKvVarValue(fromUtf8(ext));
    } else if (spellsKey(key, AttrKey::A_SZIE)) {
        UniqueFd fd;
        struct stat st = {};
        // A size that cannot be read is reported as 0 with success, unlike content, where a failed
        // read returns its code.
        const bool known = !device.storage().openPayload(type, record.file, fd) && ::fstat(fd.get(), &st) == 0;
        out = CKvVarValue::fromInt64(known ? st.st_size : 0);
    } else if (spellsKey(key, AttrKey::A_MEDIATYPE)) {
        const bool video = typeAcceptsExtension(DT_HomeVideo, ext);
        if (type == DT_PodCast)
            out = CKvVarValue::fromInt32(video ? MT_PodcastVideo : 0);
        else
            out = CKvVarValue::fromInt32(video ? MT_Video : 1);
    } else if (spellsKey(key, AttrKey::A_CONTENT)) {
        // An item the device already reports as unreadable fails here without its file being
        // opened.
        if (device.unreadable(type, record.key))
            return CodeReadFailed;
        std::string bytes;
        if (uint32_t code = readPayload(device, type, record.file, bytes))
            return code;
        out = bytesVar(bytes);
    } else if (spellsKey(key, AttrKey::A_ICON)) {
        // A thumbnail is derived: one that cannot be made is empty.
        UniqueFd fd;
        // fd stays open until the branch ends, which the /proc/self/fd path given to the decoder
        // relies on.
        if (device.storage().openPayload(type, record.file, fd)) {
            // An extension accepted for both photos and home videos goes to the decoder, not to
            // makeThumbnail.
            out = bytesVar({});
        } else if (typeAcceptsExtension(DT_PhotoLibrary, ext) && !typeAcceptsExtension(DT_HomeVideo, ext)) {
            out = bytesVar(makeThumbnail(fd.get(), ext));
        } else {
            // Videos and songs: a key frame or the cover, read through the open file.
            out = bytesVar(VideoDecoder::instance().thumbnail("/proc/self/fd/" + std::to_string(fd.get())));
        }
    }
    return 0;
}

} // namespace devbridge
