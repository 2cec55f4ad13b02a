#pragma once

// One-key attribute reads through the device library, by value kind. Each
// returns the library's status; the out value changes only when the read
// succeeded and a value came back (a text only from a text value, bytes
// only from a byte value, a flag only from a boolean; a number of another
// kind reads 0). Safe on any thread.

#include "DevBridge.h"

#include <list>
#include <string>

DevBridgeStatus getStrAttr(const CKvID& id, const wchar_t* key, std::wstring* out);
DevBridgeStatus getIntAttr(const CKvID& id, const wchar_t* key, int64_t* out);
DevBridgeStatus getBytesAttr(const CKvID& id, const wchar_t* key, CKvID* out);
DevBridgeStatus getBoolAttr(const CKvID& id, const wchar_t* key, bool* out);

// The texts of keys in order, joined by separator (an empty first text puts
// no separator before the second). Stops at the first failed read and
// returns its status; what was joined before stays in out.
DevBridgeStatus getJoinedStrAttr(const CKvID& id, const std::list<std::wstring>& keys, std::wstring* out,
                                 const std::wstring& separator);
