/*
 * Carries contacts, notes and bookmarks between record trees and the HTML pages of the
 * IOSInfoParser classes. Those classes work on flat maps in which a row or entry names its owner
 * by id text, so export flattens each tree into linked records and import gathers them into trees
 * again. writeRecordPage fills the maps and then calls the exporter; readRecordPage lets the
 * parser fill them and then builds the trees. Two field tables serve both directions, which keeps
 * the copied fields the same.
 */
#include "RecordPages.h"

#include "DataTypes.h"
#include "ItemValues.h"
#include "Status.h"
#include "Text.h"

#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include <cstdio>
#include <map>
#include <strings.h>

namespace devbridge {

namespace {

// Keys of the vocabulary (Attributes.cpp).
KeyId textKey(const char* name)
{
    // The name must be in the vocabulary, as the result is used without a check.
    return *keys::find(name);
}

KeyId numberKey(const char* name)
{
    return *keys::find(name);
}

std::wstring textOf(const Record& record, const char* key)
{
    return fromUtf8(record.text(textKey(key)));
}

// Empty texts stay absent, as an empty table cell is.
void setText(Record& record, const char* key, const std::wstring& value)
{
    if (!value.empty())
        record.set(textKey(key), Value::utf8(toUtf8(value)));
}

int64_t numberOf(const Record& record, const char* key)
{
    const Value* value = record.find(numberKey(key));
    // An absent number reads as 0. The kind is not looked at, so the key should be one that holds
    // a number.
    return value ? value->number : 0;
}

// --- contacts

// A text of a record kept under a device key.
template <typename Record>
struct KeyedText
{
    const char* key;
    // A pointer to member lets one loop read the field and another write it, from the same table
    // row.
    std::wstring Record::*member;
};

// addContact and contactTrees both walk this table, so a field added here travels in both
// directions. The birthday and the photo are not plain texts and are handled apart.
const KeyedText<Contacts_ContactRecord> ContactTexts[] = {
    {"FIRST_NAME", &Contacts_ContactRecord::firstName},
    {"LAST_NAME", &Contacts_ContactRecord::lastName},
    {"MIDDLE_NAME", &Contacts_ContactRecord::middleName},
    {"COMPANY_NAME", &Contacts_ContactRecord::company},
    {"NOTES", &Contacts_ContactRecord::note},
    {"DEPARTMENT", &Contacts_ContactRecord::department},
    {"JOB_TITLE", &Contacts_ContactRecord::jobTitle},
    {"DISPLAY_AS_COMPANY", &Contacts_ContactRecord::displayAsCompany},
    {"NICKNAME", &Contacts_ContactRecord::nickname},
    {"PREFIX", &Contacts_ContactRecord::title},
    {"SUFFIX", &Contacts_ContactRecord::suffix},
    {"FIRST_NAME_YOMI", &Contacts_ContactRecord::firstNameYomi},
    {"LAST_NAME_YOMI", &Contacts_ContactRecord::lastNameYomi},
    {"MIDDLE_NAME_YOMI", &Contacts_ContactRecord::middleNameYomi},
};

// The parts of a street address row, which has these in place of a single VALUE.
const KeyedText<Contacts_StreetAddressRecord> AddressParts[] = {
    {"STREET", &Contacts_StreetAddressRecord::street},
    {"CITY", &Contacts_StreetAddressRecord::city},
    {"PROVINCE", &Contacts_StreetAddressRecord::province},
    {"POSTAL_CODE", &Contacts_StreetAddressRecord::postalCode},
    {"COUNTRY", &Contacts_StreetAddressRecord::country},
};

// A calendar date as stored: "YYYY-MM-DD", or "--MM-DD" without a year;
// "" when the date has no day.
std::wstring storedDate(const std::tm& date)
{
    if (date.tm_mday <= 0)
        return {};
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0: year 85, month 2, day 9 gives "1985-03-09". A
    // tm_year below 1 is taken as no year and gives "--03-09".
    if (date.tm_year < 1)
        std::snprintf(text, sizeof text, "--%02d-%02d", date.tm_mon + 1, date.tm_mday);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return fromUtf8(text);
}

// The inverse of storedDate; a text in neither form gives emptyDate().
std::tm dateOfStored(const std::wstring& stored)
{
    std::tm date = emptyDate();
    int year = 0;
    int month = 0;
    int day = 0;
    const std::string text = toUtf8(stored);
    // The form without a year is tried first. A text such as "1985-03-09" fails at its first
    // character, which leaves month and day untouched for the second form.
    if (std::sscanf(text.c_str(), "--%2d-%2d", &month, &day) == 2
        || std::sscanf(text.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3) {
        // Years before 1900 become 0, which storedDate writes as a date without a year.
        date.tm_year = year >= 1900 ? year - 1900 : 0;
        date.tm_mon = month - 1;
        date.tm_mday = day;
    }
    return date;
}

// A row's label on a page, and back: "home" and "work" are row types of
// their own, any other label is kept beside the type "other".
std::wstring rowLabel(const Record& row)
{
    const std::string type = row.text(textKey("TYPE"));
    const std::string label = row.text(textKey("LABEL"));
    // The label counts only beside the type "other", in whatever letter case. Type "other" with
    // label "Boat" shows "Boat"; with no label it shows "other".
    return fromUtf8(::strcasecmp(type.c_str(), "other") == 0 && !label.empty() ? label : type);
}

void setRowLabel(Record& row, const std::wstring& label)
{
    // The match is exact, so "Home" is stored as type "other" with label "Home", and rowLabel
    // still gives "Home" back. An empty label ends as plain "other", because setText skips empty
    // texts.
    if (label == L"home" || label == L"work" || label == L"other") {
        setText(row, "TYPE", label);
        return;
    }
    setText(row, "TYPE", L"other");
    setText(row, "LABEL", label);
}

// A picture from the device's table is a File path and has to be read, while one taken from a page
// is already Bytes. Without either the result is empty.
std::vector<uint8_t> pictureOf(Device& device, const Record& contact)
{
    const Value* image = contact.find(*keys::find("IMAGE"));
    std::string bytes;
    if (image && image->kind == ValueKind::File)
        readPayload(device, DT_Contact, image->text, bytes);
    else if (image && image->kind == ValueKind::Bytes)
        bytes = image->text;
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Begins a row record of a contact. The link is the owner's id text, so the owner must have its
// own before this is called.
template <typename Detail>
Detail detailOf(const Record& row, const Contacts_ContactRecord& owner)
{
    Detail detail;
    detail.setIdTextFromUid();
    detail.parents.push_back(owner.idText);
    detail.label = rowLabel(row);
    return detail;
}

// For the row types whose content is a single text; addresses and dates are filled in addContact.
template <typename Detail>
void addLabelledValue(RecordMap<Detail>& map, const Record& row, const Contacts_ContactRecord& owner)
{
    Detail detail = detailOf<Detail>(row, owner);
    detail.value = textOf(row, "VALUE");
    insertRecord(map, detail);
}

// Flattens one contact: the contact goes into its own map, and each child goes into the map for
// its kind. Children of a kind not listed here are left out.
void addContact(ContactMaps& maps, Device& device, const RecordTree& tree)
{
    Contacts_ContactRecord contact;
    // Has to come before the rows, which copy this id as their parent.
    contact.setIdTextFromUid();
    for (const auto& text : ContactTexts)
        contact.*text.member = textOf(tree.record, text.key);
    contact.birthday = dateOfStored(textOf(tree.record, "BIRTHDAY"));
    contact.photo = pictureOf(device, tree.record);
    insertRecord(maps.contacts, contact);
    for (const RecordTree& child : tree.children) {
        const Record& row = child.record;
        if (row.kind == "PHONE_NUMBER") {
            addLabelledValue(maps.phoneNumbers, row, contact);
        } else if (row.kind == "EMAIL_ADDRESS") {
            addLabelledValue(maps.emailAddresses, row, contact);
        } else if (row.kind == "URL") {
            addLabelledValue(maps.urls, row, contact);
        } else if (row.kind == "RELATED_NAME") {
            addLabelledValue(maps.relatedNames, row, contact);
        } else if (row.kind == "INSTANT_MESSAGE") {
            addLabelledValue(maps.instantMessages, row, contact);
        } else if (row.kind == "STREET_ADDRESS") {
            auto address = detailOf<Contacts_StreetAddressRecord>(row, contact);
            for (const auto& part : AddressParts)
                address.*part.member = textOf(row, part.key);
            insertRecord(maps.streetAddresses, address);
        } else if (row.kind == "DATE") {
            auto date = detailOf<Contacts_DateRecord>(row, contact);
            date.date = dateOfStored(textOf(row, "VALUE"));
            insertRecord(maps.dates, date);
        }
    }
}

RecordTree rowTree(const char* kind, const std::wstring& label)
{
    RecordTree row;
    row.record.kind = kind;
    setRowLabel(row.record, label);
    return row;
}

// Goes through the whole map for each contact and picks the rows that name it as parent, so the
// cost grows with contacts times rows. The rows come out in map order.
template <typename Detail>
void addLabelledRows(RecordTree& tree, const char* kind, const RecordMap<Detail>& map, const std::wstring& ownerId)
{
    for (const auto& [uid, detail] : map) {
        if (detail.parentId() != ownerId)
            continue;
        RecordTree row = rowTree(kind, detail.label);
        setText(row.record, "VALUE", detail.value);
        tree.children.push_back(std::move(row));
    }
}

// The inverse of addContact. The children are grouped by kind in a fixed order, phone numbers
// first and dates last, whatever their order was before the export.
std::vector<RecordTree> contactTrees(const ContactMaps& maps)
{
    std::vector<RecordTree> trees;
    for (const auto& [uid, contact] : maps.contacts) {
        RecordTree tree;
        for (const auto& text : ContactTexts)
            setText(tree.record, text.key, contact.*text.member);
        // A birthday without a day gives "", which setText leaves out.
        setText(tree.record, "BIRTHDAY", storedDate(contact.birthday));
        // The picture stays in the record as bytes, a form that pictureOf also accepts.
        if (!contact.photo.empty())
            tree.record.set(*keys::find("IMAGE"),
                            Value{ValueKind::Bytes, 0, std::string(contact.photo.begin(), contact.photo.end())});
        const std::wstring& id = contact.idText;
        addLabelledRows(tree, "PHONE_NUMBER", maps.phoneNumbers, id);
        addLabelledRows(tree, "EMAIL_ADDRESS", maps.emailAddresses, id);
        for (const auto& [addressUid, address] : maps.streetAddresses) {
            if (address.parentId() != id)
                continue;
            RecordTree row = rowTree("STREET_ADDRESS", address.label);
            for (const auto& part : AddressParts)
                setText(row.record, part.key, address.*part.member);
            tree.children.push_back(std::move(row));
        }
        addLabelledRows(tree, "INSTANT_MESSAGE", maps.instantMessages, id);
        addLabelledRows(tree, "URL", maps.urls, id);
        addLabelledRows(tree, "RELATED_NAME", maps.relatedNames, id);
        for (const auto& [dateUid, date] : maps.dates) {
            if (date.parentId() != id)
                continue;
            RecordTree row = rowTree("DATE", date.label);
            setText(row.record, "VALUE", storedDate(date.date));
            tree.children.push_back(std::move(row));
        }
        trees.push_back(std::move(tree));
    }
    return trees;
}

// --- notes

Notes_NoteRecord noteOf(const Record& record)
{
    Notes_NoteRecord note;
    note.setIdTextFromUid();
    note.title = textOf(record, "SUBJECT");
    note.content = textOf(record, "CONTENT");
    note.created = numberOf(record, "DATE_CREATED");
    note.modified = numberOf(record, "DATE_MODIFIED");
    return note;
}

std::vector<RecordTree> noteTrees(const NoteMap& notes)
{
    std::vector<RecordTree> trees;
    for (const auto& [uid, note] : notes) {
        RecordTree tree;
        setText(tree.record, "SUBJECT", note.title);
        setText(tree.record, "CONTENT", note.content);
        // Both dates are set even when they are 0, unlike the texts, which stay absent when empty.
        tree.record.set(numberKey("DATE_CREATED"), Value::int64(note.created));
        tree.record.set(numberKey("DATE_MODIFIED"), Value::int64(note.modified));
        trees.push_back(std::move(tree));
    }
    return trees;
}

// --- bookmarks

// The folders and bookmarks of a tree; parentId names the folder around it.
void addBookmarks(const RecordTree& tree, const std::wstring& parentId, BookmarkFolderMap& folders,
                  BookmarkMap& bookmarks)
{
    if (tree.record.container) {
        Bookmarks_FolderRecord folder;
        folder.setIdTextFromUid();
        folder.name = textOf(tree.record, "A_NAME");
        // A folder at the top has no parent entry at all, and bookmarkTrees reads that as the top
        // level.
        if (!parentId.empty())
            folder.parents.push_back(parentId);
        insertRecord(folders, folder);
        for (const RecordTree& child : tree.children)
            addBookmarks(child, folder.idText, folders, bookmarks);
        return;
    }
    Bookmarks_BookmarkRecord bookmark;
    bookmark.setIdTextFromUid();
    bookmark.title = textOf(tree.record, "A_NAME");
    bookmark.url = textOf(tree.record, "URL");
    if (!parentId.empty())
        bookmark.parents.push_back(parentId);
    insertRecord(bookmarks, bookmark);
}

// The page's entries as trees, each folder holding its entries in page
// order (the order in which the reader made the records).
std::vector<RecordTree> bookmarkTrees(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks)
{
    // Just one of the two pointers is set. They point into the maps passed in, which outlive the
    // entries.
    struct Entry
    {
        const Bookmarks_FolderRecord* folder;
        const Bookmarks_BookmarkRecord* bookmark;
    };
    // Folders and bookmarks share one map per parent, so both kinds come out mixed in uid order
    // and not one kind after the other.
    std::map<std::wstring, std::map<CKvID, Entry>> entriesOf; // parent id -> entries by uid
    std::map<std::wstring, bool> isFolder;
    // All folder ids must be known before parentOf is first used.
    for (const auto& [uid, folder] : folders)
        isFolder[folder.idText] = true;
    auto parentOf = [&](const iChildRecordNode& record) {
        // A parent that is no known folder counts as the top level, so such an entry still shows
        // up in the result.
        return isFolder.count(record.parentId()) ? record.parentId() : std::wstring();
    };
    for (const auto& [uid, folder] : folders)
        entriesOf[parentOf(folder)].emplace(uid, Entry{&folder, nullptr});
    for (const auto& [uid, bookmark] : bookmarks)
        entriesOf[parentOf(bookmark)].emplace(uid, Entry{nullptr, &bookmark});

    // The reader gives every folder a parent made before it, so the
    // entries form a tree.
    std::function<std::vector<RecordTree>(const std::wstring&)> treesUnder = [&](const std::wstring& parent) {
        std::vector<RecordTree> trees;
        // The [] makes an empty list for a folder without entries. The nested calls add to
        // entriesOf during this loop, which std::map allows without disturbing the list being
        // walked.
        for (const auto& [uid, entry] : entriesOf[parent]) {
            RecordTree tree;
            if (entry.folder) {
                tree.record.container = true;
                setText(tree.record, "A_NAME", entry.folder->name);
                // A folder whose id equals the one being listed is not entered, as the call would
                // repeat itself without end. An empty id text at the top level is such a case.
                if (entry.folder->idText != parent)
                    tree.children = treesUnder(entry.folder->idText);
            } else {
                setText(tree.record, "A_NAME", entry.bookmark->title);
                setText(tree.record, "URL", entry.bookmark->url);
            }
            trees.push_back(std::move(tree));
        }
        return trees;
    };
    return treesUnder(std::wstring());
}

} // namespace

// These are the types with a branch in both writeRecordPage and readRecordPage; a new one has to
// be added in all three.
bool exportsAsPage(int type)
{
    return type == DT_Contact || type == DT_Note || type == DT_SafariBookmark;
}

int pageRecordType(const std::string& path)
{
    // Stays -1 when the parser sets no type. The parser's return value is not used.
    int type = -1;
    CKvHtmlInfoParser().ParseHtml(fromUtf8(path), &type);
    return type;
}

// Each record must have a tree, and for contacts a device too, since both pointers are followed
// without a check.
uint32_t writeRecordPage(int type, const std::vector<PageRecord>& records, const std::string& folder,
                         const std::wstring& title)
{
    const std::wstring wideFolder = fromUtf8(folder);
    uint32_t status = CodeUnsupported;
    if (type == DT_Contact) {
        ContactMaps maps;
        // Each contact brings its own device for reading its picture, so one page can hold
        // contacts of several devices.
        for (const PageRecord& record : records)
            addContact(maps, *record.device, *record.tree);
        status = CKvContactsParser().ExportContacts(wideFolder, title, maps, nullptr);
    } else if (type == DT_Note) {
        NoteMap notes;
        // Only the note itself is written; children of its tree are not looked at.
        for (const PageRecord& record : records)
            insertRecord(notes, noteOf(record.tree->record));
        status = CKvNotesParser().ExportNotes(wideFolder, title, notes, nullptr);
    } else if (type == DT_SafariBookmark) {
        BookmarkFolderMap folders;
        BookmarkMap bookmarks;
        for (const PageRecord& record : records)
            addBookmarks(*record.tree, std::wstring(), folders, bookmarks);
        status = CKvBookmarkParser().ExportBookmark(wideFolder, title, folders, bookmarks, nullptr);
    }
    // The caller sees 0 or CodeWriteFailed and never the exporter's own code.
    return status == 0 ? 0u : uint32_t(CodeWriteFailed);
}

// The parsers' return values are not looked at: the trees hold whatever ended up in the maps.
// Record keys and parents stay 0, and nesting shows only in children. A type without a page gives
// an empty list.
std::vector<RecordTree> readRecordPage(int type, const std::string& path)
{
    const std::wstring widePath = fromUtf8(path);
    if (type == DT_Contact) {
        ContactMaps maps;
        CKvContactsParser().ParserContacts(widePath, maps, nullptr);
        return contactTrees(maps);
    }
    if (type == DT_Note) {
        NoteMap notes;
        CKvNotesParser().ParserNotes(widePath, notes, nullptr);
        return noteTrees(notes);
    }
    if (type == DT_SafariBookmark) {
        BookmarkFolderMap folders;
        BookmarkMap bookmarks;
        CKvBookmarkParser().ParserBookmark(widePath, folders, bookmarks, nullptr);
        return bookmarkTrees(folders, bookmarks);
    }
    return {};
}

} // namespace devbridge
