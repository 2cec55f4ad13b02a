#pragma once

// CKvVarValue: one attribute value exchanged with the device library, a
// kind tag and a payload kept in a shared CKvID buffer.
//
//  tag  kind                          payload
//  0    empty                         none
//  5,6  32-bit integer                4 bytes
//  7,8  64-bit integer                8 bytes
//  10   wide text                     the wchar_t characters and the terminating zero
//  11   bytes (pictures)              the bytes; read back as a CKvID sharing them
//  12   boolean                       1 byte
//  13-15 IKvRef object (14: array)    the object pointer; the value owns one reference
//  16   missing element               none (what failed element access returns)

#include "KvID.h"
#include "KvRef.h"

#include <cstdint>
#include <string>
#include <vector>

class CKvVarValue
{
public:
    enum Tag : int32_t
    {
        TagEmpty = 0,
        TagInt32 = 5,
        TagInt32Alt = 6,
        TagInt64 = 7,
        TagInt64Alt = 8,
        TagText = 10,
        TagBytes = 11,
        TagBool = 12,
        TagObject = 13,
        TagArray = 14,
        TagObjectAlt = 15,
        TagMissing = 16,
    };

    class CVarContainerArray;

    CKvVarValue() = default;
    CKvVarValue(const wchar_t* text);
    CKvVarValue(const std::wstring& text);
    explicit CKvVarValue(const CKvID& bytes);
    CKvVarValue(const CKvVarValue& other);
    CKvVarValue& operator=(const CKvVarValue& other);
    virtual ~CKvVarValue();

    // The kinds the device library builds.
    static CKvVarValue fromInt32(int32_t value, Tag tag = TagInt32);
    static CKvVarValue fromInt64(int64_t value, Tag tag = TagInt64);
    static CKvVarValue fromBool(bool value);
    // Takes one new reference to object; tag is 13, 14 or 15.
    static CKvVarValue fromObject(IKvRef* object, Tag tag = TagObject);

    virtual bool isEmpty() const;
    // The tag, or 0 without payload.
    int32_t type() const;

    // Each accessor answers for its own tags only, else null or empty.
    const int32_t* int32Ptr() const;
    const int64_t* int64Ptr() const;
    const wchar_t* wstr() const;
    CKvID bytes() const;
    const bool* boolPtr() const;
    IKvRef* object() const;

    // Element index of an array value; an empty value becomes an array.
    // Any other value, or a failed allocation, gives this thread's
    // missing-element value, whose writes are lost.
    CKvVarValue& operator[](int index);

private:
    CKvVarValue(CKvID payload, int32_t tag) : m_payload(std::move(payload)), m_tag(tag) { }
    bool holdsObject() const;
    void addObjectRef() const;
    void releaseObject() const;

    CKvID m_payload;
    int32_t m_tag = TagEmpty;
};

// The array held by tag 14.
class CKvVarValue::CVarContainerArray : public IKvRef
{
public:
    std::vector<CKvVarValue>& items() { return m_items; }
    const std::vector<CKvVarValue>& items() const { return m_items; }

private:
    std::vector<CKvVarValue> m_items;
};
