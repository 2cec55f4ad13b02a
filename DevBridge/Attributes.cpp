/*
 * Gives each attribute key a numeric id and a value kind, and converts values between CKvVarValue
 * and Value by those kinds. The functions in keys read one shared table, built on first use and
 * constant from then on. An id is the key's position in that table, so it follows the order in
 * which the constructor adds the keys. On the way in the key's kind decides what a var may hold;
 * on the way out the value's own kind decides, and no key is needed.
 */
#include "Attributes.h"

#include "Text.h"

#include <cassert>
#include <deque>
#include <map>

namespace devbridge {

namespace {

struct KeyEntry
{
    std::string name;
    ValueKind kind;
};

// Built once, read-only afterwards: no lock is needed to read it.
class KeyTable
{
public:
    KeyTable()
    {
        using namespace AttrKey;
        // Moving or inserting a key shifts the ids of those after it, so an id means something
        // only within one build of the table. A key listed twice would still be found under its
        // first id and kind, since emplace does not overwrite.
        for (const wchar_t* k : {A_NAME,
                                 A_ALBUM,
                                 ATT_SINGER,
                                 ARTIST,
                                 EXTENSION,
                                 ATT_APP_VERSION,
                                 ATT_GENRE,
                                 SENDER,
                                 FIRST_NAME,
                                 LAST_NAME,
                                 MIDDLE_NAME,
                                 COMPANY_NAME,
                                 NOTES,
                                 IDENTIFIER,
                                 SUMMARY,
                                 DESCRIPTION,
                                 TITLE,
                                 URL,
                                 TYPE,
                                 VALUE,
                                 LABEL,
                                 TEXT,
                                 SUBJECT,
                                 CONTENT,
                                 LOCATION,
                                 PREFIX,
                                 SUFFIX,
                                 NICKNAME,
                                 FIRST_NAME_YOMI,
                                 MIDDLE_NAME_YOMI,
                                 LAST_NAME_YOMI,
                                 JOB_TITLE,
                                 DEPARTMENT,
                                 DISPLAY_AS_COMPANY,
                                 BIRTHDAY,
                                 STREET,
                                 CITY,
                                 PROVINCE,
                                 POSTAL_CODE,
                                 COUNTRY})
            add(k, ValueKind::Text);
        for (const wchar_t* k : {A_CTIME, A_SZIE, ATT_TRACKLENGTH, ATT_APP_DOC_SIZE, ATT_APP_SOFTWARE_SIZE,
                                 DATE_CREATED, DATE_MODIFIED, DATE, VISIT_TIME, STARTDATE, ENDDATE, DURATION})
            add(k, ValueKind::Int64);
        for (const wchar_t* k : {A_WIDTH, A_HEIGTH, A_MEDIATYPE, A_DATATYPE})
            add(k, ValueKind::Int32);
        add(IS_FROM_ME, ValueKind::Bool);
        for (const wchar_t* k : {IMAGE, A_ICON, A_CONTENT})
            add(k, ValueKind::File);
    }

    std::optional<KeyId> find(std::string_view name) const
    {
        auto it = m_byName.find(name);
        if (it == m_byName.end())
            return std::nullopt;
        return it->second;
    }

    // An id outside the table makes at() throw std::out_of_range.
    const KeyEntry& entry(KeyId id) const { return m_entries.at(id); }

private:
    void add(std::wstring_view key, ValueKind kind)
    {
        // Taken before the push, so the id equals the index the entry is about to get; the first
        // key has id 0.
        const auto id = static_cast<KeyId>(m_entries.size());
        m_entries.push_back({std::string(key.begin(), key.end()), kind}); // keys are ASCII
        // The view must point into the stored entry, not into the key passed in, which is why the
        // entry is pushed first.
        m_byName.emplace(m_entries.back().name, id);
    }

    // A deque does not move its elements on push_back. A vector would when it grows, and the views
    // of short names, whose characters lie inside the string object, would then dangle.
    std::deque<KeyEntry> m_entries; // stable addresses for the views below
    std::map<std::string_view, KeyId> m_byName;
};

const KeyTable& table()
{
    // The language runs this initialisation once, even when several threads make the first call
    // together.
    static const KeyTable instance;
    return instance;
}

} // namespace

namespace keys {

std::optional<KeyId> find(std::string_view name)
{
    return table().find(name);
}

KeyId id(std::wstring_view key)
{
    // Narrows character by character, which is right only for ASCII keys. The key must be in the
    // table; names that may be unknown belong in find, which answers nullopt.
    const std::string name(key.begin(), key.end());
    const std::optional<KeyId> found = table().find(name);
    assert(found && "a key of the vocabulary");
    return *found;
}

const std::string& name(KeyId id)
{
    return table().entry(id).name;
}

ValueKind kind(KeyId id)
{
    return table().entry(id).kind;
}

std::string_view kindName(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int32:
        return "int32";
    case ValueKind::Int64:
        return "int64";
    case ValueKind::Bool:
        return "bool";
    // Both kinds share one name, and kindFromName turns it back into File, so Bytes does not
    // survive a round trip. None likewise comes out as "text".
    case ValueKind::File:
    case ValueKind::Bytes:
        return "file";
    default:
        return "text";
    }
}

std::optional<ValueKind> kindFromName(std::string_view name)
{
    if (name == "text")
        return ValueKind::Text;
    if (name == "int32")
        return ValueKind::Int32;
    if (name == "int64")
        return ValueKind::Int64;
    if (name == "bool")
        return ValueKind::Bool;
    if (name == "file")
        return ValueKind::File;
    return std::nullopt;
}

KeyId aName()
{
    // The static keeps the id after the first call, so later calls skip the conversion and the map
    // lookup.
    static const KeyId id = keys::id(AttrKey::A_NAME);
    return id;
}

KeyId aSize()
{
    static const KeyId id = keys::id(AttrKey::A_SZIE);
    return id;
}

KeyId aCTime()
{
    static const KeyId id = keys::id(AttrKey::A_CTIME);
    return id;
}

} // namespace keys

std::optional<Value> valueFromVar(KeyId key, const CKvVarValue& var)
{
    switch (keys::kind(key)) {
    case ValueKind::Text:
        if (const wchar_t* text = var.wstr())
            return Value::utf8(toUtf8(text));
        // An empty var counts as empty text, while one holding another type, such as a number, is
        // refused.
        if (var.isEmpty())
            return Value::utf8({});
        return std::nullopt;
    case ValueKind::Int32:
    case ValueKind::Int64: {
        // Either integer width is accepted and the result takes the key's kind: an int32 5 under
        // an Int64 key becomes an Int64 value 5.
        const ValueKind k = keys::kind(key);
        if (const int32_t* v = var.int32Ptr())
            return Value{k, *v, {}};
        if (const int64_t* v = var.int64Ptr())
            return Value{k, *v, {}};
        return std::nullopt;
    }
    case ValueKind::Bool:
        if (const bool* v = var.boolPtr())
            return Value::boolean(*v);
        // An int32 also serves as a flag, so 7 becomes true; an int64 is refused.
        if (const int32_t* v = var.int32Ptr())
            return Value::boolean(*v != 0);
        return std::nullopt;
    case ValueKind::File: {
        if (var.type() == CKvVarValue::TagBytes || var.isEmpty()) {
            const CKvID bytes = var.bytes();
            // The result is of kind Bytes although the key's kind is File, because it carries the
            // content itself. Passing the size keeps zero bytes within it.
            return Value{ValueKind::Bytes, 0, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size())};
        }
        return std::nullopt;
    }
    // The table gives no key these kinds; the cases keep the switch complete.
    case ValueKind::Bytes:
    case ValueKind::None:
        break;
    }
    return std::nullopt;
}

CKvVarValue bytesVar(const std::string& bytes)
{
    // The length travels as 32 bits, so bytes must be shorter than 4 GiB.
    return CKvVarValue(CKvID(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

CKvVarValue varFromValue(const Value& value)
{
    switch (value.kind) {
    case ValueKind::Int32:
        return CKvVarValue::fromInt32(static_cast<int32_t>(value.number));
    case ValueKind::Int64:
        return CKvVarValue::fromInt64(value.number);
    case ValueKind::Bool:
        return CKvVarValue::fromBool(value.number != 0);
    case ValueKind::Text:
        return CKvVarValue(fromUtf8(value.text));
    case ValueKind::Bytes:
        return bytesVar(value.text);
    // Neither kind is converted here; both give a default-constructed var. Values made by
    // valueFromVar do not end up here, as it turns file content into Bytes.
    case ValueKind::File:
    case ValueKind::None:
        break;
    }
    return CKvVarValue();
}

} // namespace devbridge
