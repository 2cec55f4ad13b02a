/*
 * Stores a value as a tag and a payload of raw bytes; the typed pointer readers check both the tag
 * and the payload's size before they reinterpret the bytes. Copies share the payload buffer. For
 * object tags the payload is a pointer, so the object's own count is raised and lowered separately
 * as values are copied, assigned and destroyed. Element access turns an empty value into an array
 * and grows it on demand.
 */
#include "KvVarValue.h"

#include <cstring>
#include <cwchar>
#include <new>

namespace {

template <typename T>
CKvID payloadOf(const T& value)
{
    return CKvID(&value, sizeof(T));
}

bool isObjectTag(int32_t tag)
{
    return tag == CKvVarValue::TagObject || tag == CKvVarValue::TagArray || tag == CKvVarValue::TagObjectAlt;
}

} // namespace

CKvVarValue::CKvVarValue(const wchar_t* text)
{
    if (text)
        *this = CKvVarValue(std::wstring(text));
}

// One character more than the text is stored, so the payload ends with the zero that users of
// wstr() rely on: a text of 2 characters takes 3 * sizeof(wchar_t) bytes.
CKvVarValue::CKvVarValue(const std::wstring& text)
    : m_payload(text.c_str(), static_cast<uint32_t>((text.size() + 1) * sizeof(wchar_t))), m_tag(TagText)
{
}

CKvVarValue::CKvVarValue(const CKvID& bytes) : m_payload(bytes), m_tag(TagBytes)
{
}

CKvVarValue::CKvVarValue(const CKvVarValue& other) : m_payload(other.m_payload), m_tag(other.m_tag)
{
    addObjectRef();
}

CKvVarValue& CKvVarValue::operator=(const CKvVarValue& other)
{
    // A missing element ignores assignment, which is how a write through a failed operator[] gets
    // lost.
    if (this == &other || m_tag == TagMissing)
        return *this;
    // Taken before the release: when both values hold the same object, releasing first could drop
    // its count to 0 and delete it.
    other.addObjectRef();
    releaseObject();
    m_payload = other.m_payload;
    m_tag = other.m_tag;
    return *this;
}

CKvVarValue::~CKvVarValue()
{
    releaseObject();
}

CKvVarValue CKvVarValue::fromInt32(int32_t value, Tag tag)
{
    return CKvVarValue(payloadOf(value), tag == TagInt32Alt ? TagInt32Alt : TagInt32);
}

CKvVarValue CKvVarValue::fromInt64(int64_t value, Tag tag)
{
    return CKvVarValue(payloadOf(value), tag == TagInt64Alt ? TagInt64Alt : TagInt64);
}

CKvVarValue CKvVarValue::fromBool(bool value)
{
    return CKvVarValue(payloadOf(value), TagBool);
}

CKvVarValue CKvVarValue::fromObject(IKvRef* object, Tag tag)
{
    if (!object || !isObjectTag(tag))
        return CKvVarValue();
    CKvVarValue value(payloadOf(object), tag);
    // Checked before AddRef, since without a stored pointer no value could give that reference
    // back.
    if (value.m_payload.isNull())
        return CKvVarValue();
    object->AddRef();
    return value;
}

bool CKvVarValue::isEmpty() const
{
    return m_tag == TagEmpty || m_payload.isNull();
}

int32_t CKvVarValue::type() const
{
    return m_payload.isNull() ? TagEmpty : m_tag;
}

const int32_t* CKvVarValue::int32Ptr() const
{
    if ((m_tag != TagInt32 && m_tag != TagInt32Alt) || m_payload.size() < sizeof(int32_t))
        return nullptr;
    return reinterpret_cast<const int32_t*>(m_payload.data());
}

const int64_t* CKvVarValue::int64Ptr() const
{
    if ((m_tag != TagInt64 && m_tag != TagInt64Alt) || m_payload.size() < sizeof(int64_t))
        return nullptr;
    return reinterpret_cast<const int64_t*>(m_payload.data());
}

const wchar_t* CKvVarValue::wstr() const
{
    if (m_tag != TagText || m_payload.size() < sizeof(wchar_t))
        return nullptr;
    return reinterpret_cast<const wchar_t*>(m_payload.data());
}

CKvID CKvVarValue::bytes() const
{
    return m_tag == TagBytes ? m_payload : CKvID();
}

const bool* CKvVarValue::boolPtr() const
{
    if (m_tag != TagBool || m_payload.size() < sizeof(bool))
        return nullptr;
    return reinterpret_cast<const bool*>(m_payload.data());
}

IKvRef* CKvVarValue::object() const
{
    if (!holdsObject())
        return nullptr;
    // The pointer is handed out without a new reference, so a caller that keeps it beyond this
    // value's life needs its own.
    IKvRef* object = nullptr;
    std::memcpy(&object, m_payload.data(), sizeof(object));
    return object;
}

bool CKvVarValue::holdsObject() const
{
    return isObjectTag(m_tag) && m_payload.size() >= sizeof(IKvRef*);
}

void CKvVarValue::addObjectRef() const
{
    if (IKvRef* held = object())
        held->AddRef();
}

void CKvVarValue::releaseObject() const
{
    if (IKvRef* held = object())
        held->Release();
}

CKvVarValue& CKvVarValue::operator[](int index)
{
    // One per thread: element access runs on the device library's threads
    // and on workers at once.
    thread_local CKvVarValue missing;
    missing.m_payload = CKvID();
    missing.m_tag = TagMissing;

    if (index < 0)
        return missing;
    if (m_tag == TagEmpty) {
        auto* created = new (std::nothrow) CVarContainerArray;
        if (!created)
            return missing;
        CKvID payload = payloadOf(static_cast<IKvRef*>(created));
        if (payload.isNull()) {
            // Deletes the array, whose first reference no value has taken over.
            created->Release();
            return missing;
        }
        m_payload = payload; // the array's first reference now belongs to this value
        m_tag = TagArray;
    }
    // fromObject accepts tag 14 with any IKvRef, so the cast checks that the object really is a
    // CVarContainerArray.
    auto* array = m_tag == TagArray ? dynamic_cast<CVarContainerArray*>(object()) : nullptr;
    if (!array)
        return missing;
    auto& items = array->items();
    // Index 3 on an array of 2 makes it 4 long, with elements 2 and 3 empty. Growing can move the
    // elements, so a reference from an earlier call may no longer be valid. Copies of this value
    // hold the same array and see the change.
    if (items.size() <= static_cast<size_t>(index))
        items.resize(static_cast<size_t>(index) + 1);
    return items[static_cast<size_t>(index)];
}
