/*
 * Answers one attribute of a record by key name. A stored value comes first; without one, a chain
 * of key names derives the answer from the record's type, its file name or its payload. Payloads
 * are opened through the device's storage into a UniqueFd, and a non-zero result from openPayload
 * is taken as failure.
 */
#include "ItemValues.h"

#include "AtomicFile.h"
#include "DataTypes.h"
#include "Text.h"
#include "Thumbnails.h"
#include "VideoDecoder.h"

#include <sys/stat.h>

namespace devbridge {

namespace {
constexpr int32_t kVideoMediaType = 0x100003;
constexpr int32_t kPodcastVideoMediaType = 6;
// 256 << 20 is 268,435,456 bytes, the limit handed to readOpenFile for one payload.
constexpr std::size_t kMaxValueBytes = std::size_t(256) << 20;
} // namespace

bool readPayload(Device& device, int type, const std::string& file, std::string& bytes)
{
    UniqueFd fd;
    if (file.empty() || device.storage().openPayload(type, file, fd))
        return false;
    return readOpenFile(fd.get(), bytes, kMaxValueBytes);
}

CKvVarValue itemValue(Device& device, int type, const Record& record, const std::string& key)
{
    const std::optional<KeyId> id = keys::find(key);
    const Value* stored = id ? record.find(*id) : nullptr;
    // A File value stores a path, so the bytes behind it are returned instead of the text.
    if (stored && stored->kind == ValueKind::File) {
        std::string bytes;
        readPayload(device, type, stored->text, bytes);
        return bytesVar(bytes);
    }
    // A stored value of kind None counts as absent and falls through to the derived ones.
    if (stored && stored->kind != ValueKind::None)
        return varFromValue(*stored);

    const std::string ext = extensionOf(record.file);
    // An empty kind limits this to the contact itself, not its phone or address rows. With a last
    // name alone no leading space is added.
    if (key == "A_NAME" && type == DT_Contact && record.kind.empty()) {
        std::string name = record.text(*keys::find("FIRST_NAME"));
        const std::string last = record.text(*keys::find("LAST_NAME"));
        if (!last.empty())
            name += (name.empty() ? "" : " ") + last;
        return CKvVarValue(fromUtf8(name));
    }
    if (key == "A_DATATYPE")
        return CKvVarValue::fromInt32(record.container ? DT_ContainerValue : type);
    if (key == "A_NAME" && !record.file.empty()) {
        const std::size_t slash = record.file.rfind('/');
        return CKvVarValue(fromUtf8(slash == std::string::npos ? record.file : record.file.substr(slash + 1)));
    }
    if (key == "EXTENSION" && !ext.empty())
        return CKvVarValue(fromUtf8(ext));
    // The size comes from the opened file. A payload that cannot be opened gives 0, while an item
    // without a file gives the empty value at the end.
    if (key == "A_SZIE" && !record.file.empty()) {
        UniqueFd fd;
        struct stat st {};
        if (!device.storage().openPayload(type, record.file, fd) && ::fstat(fd.get(), &st) == 0)
            return CKvVarValue::fromInt64(st.st_size);
        return CKvVarValue::fromInt64(0);
    }
    if (key == "A_MEDIATYPE" && !record.file.empty()) {
        const bool video = typeAcceptsExtension(DT_HomeVideo, ext);
        if (type == DT_PodCast)
            return CKvVarValue::fromInt32(video ? kPodcastVideoMediaType : 0);
        return CKvVarValue::fromInt32(video ? kVideoMediaType : 1);
    }
    if (key == "A_CONTENT" && !record.file.empty()) {
        std::string bytes;
        readPayload(device, type, record.file, bytes);
        return bytesVar(bytes);
    }
    if (key == "A_ICON" && !record.file.empty()) {
        // An extension that both the photo and the video type accept is left to the decoder below.
        if (typeAcceptsExtension(DT_PhotoLibrary, ext) && !typeAcceptsExtension(DT_HomeVideo, ext)) {
            std::string bytes;
            // makeThumbnail only gets a payload that was read in full; after a failed read, bytes
            // is emptied so that no partial content is returned.
            if (readPayload(device, type, record.file, bytes))
                bytes = makeThumbnail(bytes, ext);
            else
                bytes.clear();
            return bytesVar(bytes);
        }
        // Videos and songs: a key frame or the cover, read through the open file.
        UniqueFd fd;
        if (device.storage().openPayload(type, record.file, fd))
            return bytesVar({});
        // The path names the open descriptor, so fd has to stay in scope until thumbnail()
        // returns.
        return bytesVar(VideoDecoder::instance().thumbnail("/proc/self/fd/" + std::to_string(fd.get())));
    }
    return CKvVarValue();
}

} // namespace devbridge
