#pragma once

// The records that the HTML readers fill and the HTML writers write: one
// value class per kind of bookmark, contact and note item, each held in an
// ordered map under its uid. The uids come from the process-wide object
// counter, so a map lists its records in the order they were made.

#include "KvID.h"

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <vector>

class iRecordNode
{
public:
    iRecordNode() : iRecordNode(0x1A00) { }
    virtual ~iRecordNode() = default;
    iRecordNode(const iRecordNode&) = default;
    iRecordNode& operator=(const iRecordNode&) = default;

    // The record's data type shifted left by 8, its subtype in the low byte.
    uint32_t typeCode;
    // The decimal uid number once a reader or writer has set it; detail
    // records name their owner by its id text.
    std::wstring idText;
    // One segment from the object counter, new for every record made; a
    // copy keeps it.
    CKvID uid;

    // Sets the id text to the decimal uid number.
    void setIdTextFromUid();

protected:
    explicit iRecordNode(uint32_t typeCode);
};

// Calendar fields as the C library keeps them; all zero when not given.
std::tm emptyDate();

// A record of a kind that belongs to another record: a bookmark or folder
// in a folder, a contact's phone number, address...
class iChildRecordNode : public iRecordNode
{
public:
    // The owner's id text, at most one entry; none at the top.
    std::vector<std::wstring> parents;

    // The owner's id text, empty when there is none.
    const std::wstring& parentId() const
    {
        static const std::wstring none;
        return parents.empty() ? none : parents.front();
    }

protected:
    using iRecordNode::iRecordNode;
};

class Bookmarks_FolderRecord : public iChildRecordNode
{
public:
    Bookmarks_FolderRecord() : iChildRecordNode(0x1400) { }
    std::wstring name;
};

class Bookmarks_BookmarkRecord : public iChildRecordNode
{
public:
    Bookmarks_BookmarkRecord() : iChildRecordNode(0x1401) { }
    std::wstring title;
    std::wstring url;
};

class Contacts_ContactRecord : public iRecordNode
{
public:
    Contacts_ContactRecord() : iRecordNode(0x1D00) { }
    std::vector<uint8_t> photo; // the picture file's bytes, empty when none
    std::wstring company;
    std::wstring department;
    std::wstring displayAsCompany;
    std::wstring firstName;
    std::wstring firstNameYomi;
    std::wstring jobTitle;
    std::wstring lastName;
    std::wstring lastNameYomi;
    std::wstring middleName;
    std::wstring middleNameYomi;
    std::wstring nickname;
    std::wstring note;
    std::wstring suffix;
    std::wstring title;
    std::tm birthday = emptyDate();
};

// A labelled value of a contact: phone number, e-mail address, instant
// message account, URL or related name.
class Contacts_LabelledValueRecord : public iChildRecordNode
{
public:
    std::wstring label;
    std::wstring value;

protected:
    using iChildRecordNode::iChildRecordNode;
};

class Contacts_PhoneNumberRecord : public Contacts_LabelledValueRecord
{
public:
    Contacts_PhoneNumberRecord() : Contacts_LabelledValueRecord(0x1D01) { }
};

class Contacts_EmailAddressRecord : public Contacts_LabelledValueRecord
{
public:
    Contacts_EmailAddressRecord() : Contacts_LabelledValueRecord(0x1D02) { }
};

class Contacts_IMRecord : public Contacts_LabelledValueRecord
{
public:
    Contacts_IMRecord() : Contacts_LabelledValueRecord(0x1D03) { }
};

class Contacts_StreetAddressRecord : public iChildRecordNode
{
public:
    Contacts_StreetAddressRecord() : iChildRecordNode(0x1D04) { }
    std::wstring city;
    std::wstring country;
    std::wstring postalCode;
    std::wstring province;
    std::wstring street;
    std::wstring label;
};

class Contacts_URLRecord : public Contacts_LabelledValueRecord
{
public:
    Contacts_URLRecord() : Contacts_LabelledValueRecord(0x1D05) { }
};

class Contacts_RelatedNameRecord : public Contacts_LabelledValueRecord
{
public:
    Contacts_RelatedNameRecord() : Contacts_LabelledValueRecord(0x1D06) { }
};

class Contacts_DateRecord : public iChildRecordNode
{
public:
    Contacts_DateRecord() : iChildRecordNode(0x1D07) { }
    std::wstring label;
    std::tm date = emptyDate();
};

class Notes_NoteRecord : public iRecordNode
{
public:
    Notes_NoteRecord() : iRecordNode(0x1A00) { }
    std::wstring content; // the note's text or HTML as the device holds it
    int64_t created = 0; // seconds since 1970-01-01 UTC; 0 when not set
    int64_t modified = 0;
    std::wstring title;
};

// Each kind of record in its own map, under a copy of its uid.
template <typename Record>
using RecordMap = std::map<CKvID, Record>;

using BookmarkFolderMap = RecordMap<Bookmarks_FolderRecord>;
using BookmarkMap = RecordMap<Bookmarks_BookmarkRecord>;
using NoteMap = RecordMap<Notes_NoteRecord>;

// The eight maps of a contacts page, always together.
struct ContactMaps
{
    RecordMap<Contacts_ContactRecord> contacts;
    RecordMap<Contacts_PhoneNumberRecord> phoneNumbers;
    RecordMap<Contacts_EmailAddressRecord> emailAddresses;
    RecordMap<Contacts_StreetAddressRecord> streetAddresses;
    RecordMap<Contacts_IMRecord> instantMessages;
    RecordMap<Contacts_URLRecord> urls;
    RecordMap<Contacts_RelatedNameRecord> relatedNames;
    RecordMap<Contacts_DateRecord> dates;
};

// Puts a copy of record into its map under its uid; a uid already there
// keeps its record.
template <typename Record>
void insertRecord(RecordMap<Record>& map, const Record& record)
{
    map.emplace(record.uid, record);
}
