#pragma once

// The attribute values of one item as callers see them: stored values plus
// those the library derives (data type, size, extension, thumbnail, picture
// bytes, media type).

#include "Device.h"
#include "Record.h"

#include <string>

namespace devbridge {

// One value per key; a key the item does not have gives the empty value.
CKvVarValue itemValue(Device& device, int type, const Record& record, const std::string& key);
// The bytes of the item's payload file; false when it cannot be read.
bool readPayload(Device& device, int type, const std::string& file, std::string& bytes);

} // namespace devbridge
