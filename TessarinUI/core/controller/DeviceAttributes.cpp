/*
 * Reads attributes through DevBridge_GetAttributes and converts what comes back to the wanted
 * kind. The one-key getters share readOne, which calls their converter only when a value arrived.
 * The joined read asks for all keys at once and falls back to getStrAttr key by key.
 */
#include "core/controller/DeviceAttributes.h"

namespace {

// The first value of a one-key read; null when the read failed or gave none.
template <typename Use>
DevBridgeStatus readOne(const CKvID& id, const wchar_t* key, Use use)
{
    std::list<CKvVarValue> values;
    // A null key is sent as an empty one, because a wstring cannot be built from null.
    const DevBridgeStatus status = DevBridge_GetAttributes(id, {std::wstring(key ? key : L"")}, &values);
    if (status == 0 && !values.empty())
        use(values.front());
    return status;
}

} // namespace

DevBridgeStatus getStrAttr(const CKvID& id, const wchar_t* key, std::wstring* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (const wchar_t* text = v.wstr(); text && out)
            *out = text;
    });
}

DevBridgeStatus getIntAttr(const CKvID& id, const wchar_t* key, int64_t* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (!out)
            return;
        // A value of another kind overwrites out with 0, so a default placed there beforehand
        // survives only a failed or empty read.
        if (const int64_t* wide = v.int64Ptr())
            *out = *wide;
        else if (const int32_t* narrow = v.int32Ptr())
            *out = *narrow;
        else
            *out = 0;
    });
}

DevBridgeStatus getBytesAttr(const CKvID& id, const wchar_t* key, CKvID* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (out && v.type() == CKvVarValue::TagBytes)
            *out = v.bytes();
    });
}

DevBridgeStatus getBoolAttr(const CKvID& id, const wchar_t* key, bool* out)
{
    return readOne(id, key, [out](const CKvVarValue& v) {
        if (const bool* flag = v.boolPtr(); flag && out)
            *out = *flag;
    });
}

DevBridgeStatus getJoinedStrAttr(const CKvID& id, const std::list<std::wstring>& keys, std::wstring* out,
                                 const std::wstring& separator)
{
    const auto join = [&](const wchar_t* text) {
        if (!out)
            return;
        // Text already in out is continued. Later empty texts still get a separator: "a", "", "c"
        // joined by "-" give "a--c".
        if (!out->empty())
            *out += separator;
        if (text)
            *out += text;
    };
    // All keys in one read; a failure is repeated key by key, which tells
    // where the texts end.
    std::list<CKvVarValue> values;
    if (DevBridge_GetAttributes(id, keys, &values) == 0) {
        auto value = values.cbegin();
        for (size_t i = 0; i < keys.size(); ++i) {
            // When fewer values than keys come back, the remaining keys join as empty texts.
            join(value != values.cend() ? value->wstr() : nullptr);
            if (value != values.cend())
                ++value;
        }
        return 0;
    }
    // Nothing has been joined at this point, so the second pass cannot duplicate texts.
    for (const std::wstring& key : keys) {
        std::wstring text;
        if (const DevBridgeStatus status = getStrAttr(id, key.c_str(), &text))
            return status;
        join(text.c_str());
    }
    return 0;
}
