#pragma once

// Attribute values as the library stores them, and the key vocabulary.

#include "DevBridgeNames.h"
#include "KvVarValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace devbridge {

// File: text is a path relative to the category folder whose bytes are the
// value; Bytes: text holds the bytes themselves until they are saved to a file.
enum class ValueKind : uint8_t
{
    None,
    Int32,
    Int64,
    Bool,
    Text,
    File,
    Bytes
};

// One stored value; text in UTF-8.
struct Value
{
    ValueKind kind = ValueKind::None;
    int64_t number = 0;
    std::string text;

    static Value int32(int32_t v) { return {ValueKind::Int32, v, {}}; }
    static Value int64(int64_t v) { return {ValueKind::Int64, v, {}}; }
    static Value boolean(bool v) { return {ValueKind::Bool, v ? 1 : 0, {}}; }
    static Value utf8(std::string v) { return {ValueKind::Text, 0, std::move(v)}; }
};

using KeyId = uint16_t;

// The key vocabulary: the keys callers use, each with the kind of its
// values; fixed for the life of the process. Attributes of other names found
// in a table live with the records that hold them (Record::extras).
namespace keys {
std::optional<KeyId> find(std::string_view name);
// The id of a key of the vocabulary (AttrKey), which every key there has.
KeyId id(std::wstring_view key);
const std::string& name(KeyId id);
ValueKind kind(KeyId id);
std::string_view kindName(ValueKind kind);
std::optional<ValueKind> kindFromName(std::string_view name);

// Frequently used keys.
KeyId aName();
KeyId aSize();
KeyId aCTime();
} // namespace keys

// A value handed in by a caller, checked against the key's kind.
std::optional<Value> valueFromVar(KeyId key, const CKvVarValue& var);
// The caller's view of a stored value (File values must be read first).
CKvVarValue varFromValue(const Value& value);
CKvVarValue bytesVar(const std::string& bytes);

} // namespace devbridge
