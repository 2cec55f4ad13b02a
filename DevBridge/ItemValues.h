#pragma once

// The attribute values of one item as callers see them: stored values plus
// those the library derives (data type, size, extension, thumbnail, picture
// bytes, media type).

#include "Device.h"
#include "Record.h"

#include <string>

namespace devbridge {

// One value per key; a key the item does not have gives the empty value.
// 0, or CodeReadFailed when the item's bytes ("A_CONTENT", a file value)
// exist but cannot be read: unreadable data never reads as empty.
uint32_t itemValue(Device& device, int type, const Record& record, const std::string& key, CKvVarValue& out);
// The bytes of a file of the category: 0, or the code of the failure (logged).
uint32_t readPayload(Device& device, int type, const std::string& file, std::string& bytes);

} // namespace devbridge
