#pragma once

// The attribute values of one item as callers see them: stored values plus
// those the library derives (data type, size, extension, thumbnail, picture
// bytes, media type).

#include "Device.h"
#include "Record.h"

#include <list>
#include <optional>
#include <string>
#include <vector>

namespace devbridge {

// A key a caller reads, as the values are looked up by: its name and, for a
// key of the vocabulary, its id. Made once per call for all items read.
struct ItemKey
{
    explicit ItemKey(const std::wstring& key);

    std::string name;
    std::optional<KeyId> id;
};
std::vector<ItemKey> itemKeysOf(const std::list<std::wstring>& keys);

// The values of keys that the item stores itself (none read from a file,
// none derived), appended in key order; false, with out unchanged, when one
// of them is not such a value or the item is a container or an entry.
bool storedValues(const Record& record, const std::vector<ItemKey>& keys, std::list<CKvVarValue>& out);
// One value per key; a key the item does not have gives the empty value.
// 0, or CodeReadFailed when the item's bytes ("A_CONTENT", a file value)
// exist but cannot be read: unreadable data never reads as empty.
uint32_t itemValue(Device& device, int type, const Record& record, const ItemKey& key, CKvVarValue& out);
// The bytes of a file of the category: 0, or the code of the failure (logged).
uint32_t readPayload(Device& device, int type, const std::string& file, std::string& bytes);

} // namespace devbridge
