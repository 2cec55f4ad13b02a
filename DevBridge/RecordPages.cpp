/*
 * Turns device record trees of contacts, notes and bookmarks into the records the HTML page
 * parsers work on, and back. For an import, recordSeriesAt lists the pages, readRecordSeries opens
 * them in turn and feeds them to a single SeriesReader, and the trees are built only after the
 * last page. For an export, writeRecordPage fills the same kinds of maps from trees, runs the
 * category's writer and uses the uids of the records it made to carry failures back to the
 * caller's records. Detail rows and bookmark entries are tied to their owner by its id text.
 */
#include "RecordPages.h"

#include "ContainedFiles.h"
#include "DataTypes.h"
#include "ItemValues.h"
#include "Status.h"
#include "Text.h"

#include "IOSInfoParser/HtmlDocument.h"
#include "IOSInfoParser/HtmlPage.h"
#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "LogClient.h"

#include <cstdio>
#include <map>
#include <memory>
#include <strings.h>
#include <sys/stat.h>
#include <unordered_map>
#include <unordered_set>

namespace devbridge {

namespace {

// Keys of the vocabulary (Attributes.cpp).
KeyId textKey(const char* name)
{
    // The name has to be in the vocabulary: the result of find is dereferenced directly, so a new
    // key must be added there before it is used here.
    return *keys::find(name);
}

// The lookup is the same as in textKey; the separate name only shows at the call that a number is
// expected under the key.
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
    // A missing value reads as 0 and cannot be told from a stored 0.
    return value ? value->number : 0;
}

// --- contacts

// A text of a record kept under a device key.
template <typename Record>
struct KeyedText
{
    // Inside this template Record is the page record type that owns the member, not the device
    // Record the other functions take. The pointer to member lets one table serve both directions:
    // textOf fills the field on export, setText reads it on import.
    const char* key;
    std::wstring Record::*member;
};

// A field added here is carried by both addContact and contactTrees without further code.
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

// The parts of an address row besides its label, walked by addContact and by contactTrees.
const KeyedText<Contacts_StreetAddressRecord> AddressParts[] = {
    {"STREET", &Contacts_StreetAddressRecord::street},     {"CITY", &Contacts_StreetAddressRecord::city},
    {"PROVINCE", &Contacts_StreetAddressRecord::province}, {"POSTAL_CODE", &Contacts_StreetAddressRecord::postalCode},
    {"COUNTRY", &Contacts_StreetAddressRecord::country},
};

// A calendar date as stored: "YYYY-MM-DD", or "--MM-DD" without a year;
// "" when the date has no day.
std::wstring storedDate(const std::tm& date)
{
    if (date.tm_mday <= 0)
        return {};
    // Room for three ints of any value: 11 characters each, two dashes and the terminator make 36.
    char text[48];
    // tm_year counts from 1900, and 0 stands for a date without a year. With tm_mon 4 and tm_mday
    // 7, tm_year 90 gives "1990-05-07" and tm_year 0 gives "--05-07".
    if (date.tm_year < 1)
        std::snprintf(text, sizeof text, "--%02d-%02d", date.tm_mon + 1, date.tm_mday);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.tm_year + 1900, date.tm_mon + 1, date.tm_mday);
    return fromUtf8(text);
}

// The reverse of storedDate. A text that fits neither form, the empty one included, gives
// emptyDate() unchanged.
std::tm dateOfStored(const std::wstring& stored)
{
    std::tm date = emptyDate();
    int year = 0;
    int month = 0;
    int day = 0;
    const std::string text = toUtf8(stored);
    // The two forms cannot be confused: "1990-05-07" fails the first pattern at its first
    // character, before anything is stored, and "--05-07" matches it with month 5 and day 7, so
    // the second pattern is not tried.
    if (std::sscanf(text.c_str(), "--%2d-%2d", &month, &day) == 2
        || std::sscanf(text.c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3) {
        // After the yearless form year is still 0, which gives tm_year 0, the value storedDate
        // writes without a year.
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
    // The label counts only beside the type "other", in any letter case, and only when it is not
    // empty. TYPE "Other" with LABEL "School" gives "School"; TYPE "home" with the same LABEL
    // gives "home".
    return fromUtf8(::strcasecmp(type.c_str(), "other") == 0 && !label.empty() ? label : type);
}

void setRowLabel(Record& row, const std::wstring& label)
{
    // The comparison is exact, so "Home" is kept as a label of its own beside "other". An empty
    // label also ends below, as TYPE "other" with no LABEL, and rowLabel then reads it as "other".
    if (label == L"home" || label == L"work" || label == L"other") {
        setText(row, "TYPE", label);
        return;
    }
    setText(row, "TYPE", L"other");
    setText(row, "LABEL", label);
}

// The contact's picture as the device keeps it; 0 or the code of a
// picture file that cannot be read.
uint32_t pictureOf(Device& device, const Record& contact, std::vector<uint8_t>& picture)
{
    // The image is either a file on the device, fetched with readPayload, or bytes held in the
    // value itself. When the fetch fails, picture is left as it was.
    const Value* image = contact.find(*keys::find("IMAGE"));
    std::string bytes;
    if (image && image->kind == ValueKind::File) {
        if (uint32_t code = readPayload(device, DT_Contact, image->text, bytes))
            return code;
    } else if (image && image->kind == ValueKind::Bytes) {
        bytes = image->text;
    }
    // Also reached without an image, or with one of another kind: picture is then emptied and the
    // result is 0, since having no picture is not a failure.
    picture.assign(bytes.begin(), bytes.end());
    return 0;
}

// The part shared by the rows of a contact: an id, the link to the owner and the label. The owner
// must already have its id text, because that text is the link addRows later follows.
template <typename Detail>
Detail detailOf(const Record& row, const Contacts_ContactRecord& owner)
{
    Detail detail;
    detail.setIdTextFromUid();
    detail.parents.push_back(owner.idText);
    detail.label = rowLabel(row);
    return detail;
}

// For the row kinds that hold one text under VALUE; addresses and dates are built separately in
// addContact.
template <typename Detail>
void addLabelledValue(RecordMap<Detail>& map, const Record& row, const Contacts_ContactRecord& owner)
{
    Detail detail = detailOf<Detail>(row, owner);
    detail.value = textOf(row, "VALUE");
    insertRecord(map, detail);
}

// Adds the contact of the tree to maps; 0, or the code of a picture that
// cannot be read (the contact is then left out). Its uid goes to uid.
uint32_t addContact(ContactMaps& maps, Device& device, const RecordTree& tree, CKvID& uid)
{
    Contacts_ContactRecord contact;
    // Must come before the rows are made, as detailOf copies this id text into them.
    contact.setIdTextFromUid();
    for (const auto& text : ContactTexts)
        contact.*text.member = textOf(tree.record, text.key);
    contact.birthday = dateOfStored(textOf(tree.record, "BIRTHDAY"));
    // The picture is read before anything enters the maps, so a contact that fails here leaves
    // neither itself nor any of its rows behind, and uid stays untouched.
    if (uint32_t code = pictureOf(device, tree.record, contact.photo))
        return code;
    uid = contact.uid;
    insertRecord(maps.contacts, contact);
    for (const RecordTree& child : tree.children) {
        const Record& row = child.record;
        // A child row of a kind not named in this chain is passed over without an error, so it
        // does not reach the page.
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
            // The date goes through std::tm, so a VALUE that dateOfStored cannot read becomes an
            // empty date instead of being kept as text.
            date.date = dateOfStored(textOf(row, "VALUE"));
            insertRecord(maps.dates, date);
        }
    }
    return 0;
}

// An import row with its kind and label set; the caller adds the values.
RecordTree rowTree(const char* kind, const std::wstring& label)
{
    RecordTree row;
    row.record.kind = kind;
    setRowLabel(row.record, label);
    return row;
}

// The detail records of one kind as the rows of their contacts' trees,
// each record once: the trees by the id text of their contact.
template <typename Detail, typename Fill>
void addRows(std::unordered_map<std::wstring, RecordTree*>& trees, const char* kind, const RecordMap<Detail>& map,
             Fill&& fill)
{
    for (const auto& [uid, detail] : map) {
        // trees is keyed by the id text of the contacts, the same text detailOf stored as the
        // parent. A detail whose contact is not on the page has no tree to go to and is skipped.
        const auto owner = trees.find(detail.parentId());
        if (owner == trees.end())
            continue;
        RecordTree row = rowTree(kind, detail.label);
        fill(row.record, detail);
        // Rows are appended, so within one kind they follow the order of the map, and the kinds
        // follow the order of the calls in contactTrees.
        owner->second->children.push_back(std::move(row));
    }
}

// The counterpart of addLabelledValue: label and VALUE are all such a row holds.
template <typename Detail>
void addLabelledRows(std::unordered_map<std::wstring, RecordTree*>& trees, const char* kind,
                     const RecordMap<Detail>& map)
{
    addRows(trees, kind, map, [](Record& row, const Detail& detail) { setText(row, "VALUE", detail.value); });
}

// The contacts of a page as trees, in page order, each with its rows.
std::vector<RecordTree> contactTrees(const ContactMaps& maps)
{
    std::vector<RecordTree> trees;
    trees.reserve(maps.contacts.size());
    for (const auto& [uid, contact] : maps.contacts) {
        RecordTree tree;
        for (const auto& text : ContactTexts)
            setText(tree.record, text.key, contact.*text.member);
        // storedDate gives "" for a date without a day, and setText then leaves BIRTHDAY absent.
        setText(tree.record, "BIRTHDAY", storedDate(contact.birthday));
        if (!contact.photo.empty())
            tree.record.set(*keys::find("IMAGE"),
                            Value{ValueKind::Bytes, 0, std::string(contact.photo.begin(), contact.photo.end())});
        trees.push_back(std::move(tree));
    }
    // The rows of one kind after another, as the device lists them.
    std::unordered_map<std::wstring, RecordTree*> byId;
    // byId points into trees, so trees must not grow or be reordered from here until the rows are
    // added. Only the children of its elements change below.
    byId.reserve(trees.size());
    std::size_t i = 0;
    // Walks the same unchanged map as the loop above, so the i-th contact belongs to trees[i].
    for (const auto& [uid, contact] : maps.contacts)
        byId.emplace(contact.idText, &trees[i++]);
    addLabelledRows(byId, "PHONE_NUMBER", maps.phoneNumbers);
    addLabelledRows(byId, "EMAIL_ADDRESS", maps.emailAddresses);
    addRows(byId, "STREET_ADDRESS", maps.streetAddresses, [](Record& row, const Contacts_StreetAddressRecord& address) {
        for (const auto& part : AddressParts)
            setText(row, part.key, address.*part.member);
    });
    addLabelledRows(byId, "INSTANT_MESSAGE", maps.instantMessages);
    addLabelledRows(byId, "URL", maps.urls);
    addLabelledRows(byId, "RELATED_NAME", maps.relatedNames);
    addRows(byId, "DATE", maps.dates,
            [](Record& row, const Contacts_DateRecord& date) { setText(row, "VALUE", storedDate(date.date)); });
    return trees;
}

// --- notes

Notes_NoteRecord noteOf(const Record& record)
{
    // The record gets its own uid, which writeRecordPage later uses to find the input record
    // again.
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
    trees.reserve(notes.size());
    for (const auto& [uid, note] : notes) {
        RecordTree tree;
        setText(tree.record, "SUBJECT", note.title);
        setText(tree.record, "CONTENT", note.content);
        // Unlike texts, the dates are set even when they are 0, so a note tree has both date keys
        // in any case.
        tree.record.set(numberKey("DATE_CREATED"), Value::int64(note.created));
        tree.record.set(numberKey("DATE_MODIFIED"), Value::int64(note.modified));
        trees.push_back(std::move(tree));
    }
    return trees;
}

// --- bookmarks

// Adds the folders and bookmarks of a device tree (a folder with what it
// holds, or a bookmark) at the top of the page, in the order of the tree;
// the uid of each record made goes to made.
void addBookmarks(const RecordTree& top, BookmarkFolderMap& folders, BookmarkMap& bookmarks, std::vector<CKvID>& made)
{
    // A tree still to be handled, with the id text of the folder it lies in; empty at the top of
    // the page.
    struct Pending
    {
        const RecordTree* tree;
        std::wstring parentId;
    };
    // An explicit stack instead of recursion, so deep nesting of folders does not use up the call
    // stack.
    std::vector<Pending> pending{{&top, std::wstring()}};
    while (!pending.empty()) {
        // Taken out of the vector before anything is pushed: push_back may move the elements, and
        // the children below still need next.
        const Pending next = std::move(pending.back());
        pending.pop_back();
        const Record& record = next.tree->record;
        if (record.container) {
            Bookmarks_FolderRecord folder;
            folder.setIdTextFromUid();
            folder.name = textOf(record, "A_NAME");
            if (!next.parentId.empty())
                folder.parents.push_back(next.parentId);
            made.push_back(folder.uid);
            insertRecord(folders, folder);
            // Pushed in reverse so that the first child is popped first. A folder F holding A, G
            // (with B in it) and C is made in the order F, A, G, B, C. bookmarkTrees sorts by uid,
            // so the order of making is what places the entries.
            for (auto child = next.tree->children.rbegin(); child != next.tree->children.rend(); ++child)
                pending.push_back({&*child, folder.idText});
            continue;
        }
        Bookmarks_BookmarkRecord bookmark;
        bookmark.setIdTextFromUid();
        bookmark.title = textOf(record, "A_NAME");
        bookmark.url = textOf(record, "URL");
        if (!next.parentId.empty())
            bookmark.parents.push_back(next.parentId);
        made.push_back(bookmark.uid);
        insertRecord(bookmarks, bookmark);
    }
}

// The page's entries as trees, each folder holding its entries in page
// order (the order in which the reader made the records). Built without
// recursion; each folder is entered once.
std::vector<RecordTree> bookmarkTrees(const BookmarkFolderMap& folders, const BookmarkMap& bookmarks)
{
    // Exactly one of the two pointers is set; a null folder means the entry is a bookmark.
    struct Entry
    {
        const Bookmarks_FolderRecord* folder;
        const Bookmarks_BookmarkRecord* bookmark;
    };
    // Folders and bookmarks come in two separate maps. Sorting both by uid under their parent puts
    // them back into one mixed sequence, which appending one map after the other would lose.
    std::unordered_map<std::wstring, std::map<CKvID, Entry>> entriesOf; // parent id -> entries by uid
    std::unordered_set<std::wstring> folderIds;
    // All folder ids are gathered before parentOf is asked, so a folder may come before its parent
    // in the map.
    for (const auto& [uid, folder] : folders)
        folderIds.insert(folder.idText);
    // An entry whose parent is no folder of these maps is placed at the top, under the empty id,
    // instead of being dropped.
    auto parentOf = [&](const iChildRecordNode& record) {
        return folderIds.count(record.parentId()) ? record.parentId() : std::wstring();
    };
    for (const auto& [uid, folder] : folders)
        entriesOf[parentOf(folder)].emplace(uid, Entry{&folder, nullptr});
    for (const auto& [uid, bookmark] : bookmarks)
        entriesOf[parentOf(bookmark)].emplace(uid, Entry{nullptr, &bookmark});

    // A root that only gathers the top entries; its children are the result and its own record
    // stays unused.
    RecordTree top;
    struct Frame
    {
        // One folder being filled: its tree, its entries and the next entry to handle.
        RecordTree* tree;
        const std::map<CKvID, Entry>* entries;
        std::map<CKvID, Entry>::const_iterator next;
    };
    std::vector<Frame> stack;
    std::unordered_set<std::wstring> entered;
    // A folder without entries gets no frame and simply stays without children. The set lets an id
    // be entered once, so the walk ends even if an id comes up again.
    const auto enter = [&](RecordTree* tree, const std::wstring& id) {
        const auto entries = entriesOf.find(id);
        if (entries != entriesOf.end() && entered.insert(id).second)
            stack.push_back({tree, &entries->second, entries->second.begin()});
    };
    enter(&top, std::wstring());
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.entries->end()) {
            stack.pop_back();
            continue;
        }
        // The entry is copied and the iterator moved on before enter is called: enter may push a
        // frame and move the stack's storage, after which the reference frame must not be used.
        const Entry entry = (frame.next++)->second;
        RecordTree tree;
        if (entry.folder) {
            tree.record.container = true;
            setText(tree.record, "A_NAME", entry.folder->name);
        } else {
            setText(tree.record, "A_NAME", entry.bookmark->title);
            setText(tree.record, "URL", entry.bookmark->url);
        }
        frame.tree->children.push_back(std::move(tree));
        // The frames below stay put: a tree's children grow only while its
        // frame is on top.
        if (entry.folder)
            enter(&frame.tree->children.back(), entry.folder->idText);
    }
    // children is a member and not a local variable, so without std::move it would be copied.
    return std::move(top.children);
}

} // namespace

bool exportsAsPage(int type)
{
    // The same three categories are handled in SeriesReader and in writeRecordPage; a new one
    // needs a branch in each of them.
    return type == DT_Contact || type == DT_Note || type == DT_SafariBookmark;
}

int pageRecordType(const std::string& path)
{
    int type = -1;
    // The title is consulted only when ParseHtml fails, and its answer then replaces whatever type
    // holds.
    if (!CKvHtmlInfoParser().ParseHtml(fromUtf8(path), &type))
        type = CKvHtmlInfoParser::titledDataType(fromUtf8(path));
    return type;
}

RecordSeries recordSeriesAt(const std::string& path, const std::unordered_set<std::string>& accounted,
                            const std::function<bool()>& keepGoing)
{
    RecordSeries series;
    series.first = path;
    // A path that cannot be examined or is no regular file counts as 0 bytes, so the sum goes on
    // without it.
    const auto sizeOf = [](const std::string& page) {
        struct stat st = {};
        return ::stat(page.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? int64_t{st.st_size} : int64_t{0};
    };
    series.bytes = sizeOf(path);
    int number = 1;
    firstPageOfSeries(path, &number);
    for (SeriesPage& page : seriesPagesAfter(path, keepGoing)) {
        // number is the last page number seen. If page 2 is followed by page 5, the run noted is 3
        // to 4.
        if (page.number > number + 1)
            series.missing.emplace_back(number + 1, page.number - 1);
        // Moved on before the test for accounted pages, so that a page the caller already named
        // does not open a gap.
        number = page.number;
        if (accounted.count(page.path))
            continue;
        series.bytes += sizeOf(page.path);
        series.after.push_back(std::move(page));
    }
    return series;
}

namespace {

// The name of the page at path.
std::wstring pageName(const std::string& path)
{
    // Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is the name.
    return fromUtf8(path.substr(path.rfind('/') + 1));
}

// The pages of runs of missing numbers: "notes-2.html", or the first and
// the last of a longer run.
std::wstring missingName(const std::string& first, std::pair<int, int> run)
{
    const std::wstring from = pageName(seriesPagePath(first, run.first));
    return run.first == run.second ? from : from + L" \u2026 " + pageName(seriesPagePath(first, run.second));
}

// One category's reader over the pages of a series, into one set of maps,
// so that a bookmark page adds to the folders the page before left open.
class SeriesReader
{
public:
    explicit SeriesReader(int type) : m_type(type) { }

    // Adds the page's records; the number of records it added.
    std::size_t read(const std::string& path, kvrecords::html::HtmlPage& page, TaskProgressBlock* progress)
    {
        // What a page gave is measured by the growth of the maps; the parsers' own results are not
        // looked at.
        const std::size_t before = count();
        const std::wstring widePath = fromUtf8(path);
        if (m_type == DT_Contact)
            m_contacts.ParserContacts(widePath, page, m_contactMaps, progress);
        else if (m_type == DT_Note)
            m_notes.ParserNotes(widePath, page, m_noteMap, progress);
        else if (m_type == DT_SafariBookmark)
            m_bookmarks.ParserBookmark(widePath, page, m_folders, m_bookmarkMap, progress);
        return count() - before;
    }

    std::vector<RecordTree> records() const
    {
        // To be called after the last page, since a later page may still add entries to a folder
        // of an earlier one.
        if (m_type == DT_Contact)
            return contactTrees(m_contactMaps);
        if (m_type == DT_Note)
            return noteTrees(m_noteMap);
        return bookmarkTrees(m_folders, m_bookmarkMap);
    }

private:
    std::size_t count() const
    {
        // Only the maps of m_type are filled, so the sum is the count for that category. A
        // contact's detail rows are not counted: a page counts by its contacts.
        return m_contactMaps.contacts.size() + m_noteMap.size() + m_folders.size() + m_bookmarkMap.size();
    }

    const int m_type;
    CKvContactsParser m_contacts;
    ContactMaps m_contactMaps;
    CKvNotesParser m_notes;
    NoteMap m_noteMap;
    CKvBookmarkParser m_bookmarks;
    BookmarkFolderMap m_folders;
    BookmarkMap m_bookmarkMap;
};

// Why a page that gave no records gave none, under the category it is
// named; opened: whether it was a regular file beneath its folder.
UnreadPage unreadPage(int type, const std::string& path, bool opened, int64_t bytes, kvrecords::html::HtmlPage& page)
{
    // The order of the tests matters, as each relies on those before it: the size is known only
    // for an opened file, a page over the limit was not loaded at all, and the text can be judged
    // only once it is loaded.
    constexpr int64_t MiB = int64_t{1} << 20;
    const std::wstring name = pageName(path);
    if (!opened) {
        writeLog(L"DevBridge: %ls is not taken: it is no file beneath the folder of its series", name.c_str());
        return {name, type, CodeReadFailed, FailReason::Unreadable};
    }
    if (static_cast<uint64_t>(bytes) > MaxExportPageBytes) {
        // The page was not loaded, so its category is taken from the title through the path;
        // without one it stays under the category asked for.
        const int titled = CKvHtmlInfoParser::titledDataType(fromUtf8(path));
        // The size is rounded up and the limit down, so the first figure shown is greater than the
        // second. 1048577 bytes are shown as 2 MB.
        writeLog(L"DevBridge: %ls is not taken: too large: %lld MB, at most %lld MB", name.c_str(),
                 static_cast<long long>((bytes + MiB - 1) / MiB), static_cast<long long>(MaxExportPageBytes / MiB));
        return {name, titled >= 0 ? titled : type, CodeUnsupported, FailReason::TooLarge};
    }
    if (!page.loaded()) {
        writeLog(L"DevBridge: %ls is not taken: it cannot be read", name.c_str());
        return {name, type, CodeReadFailed, FailReason::Unreadable};
    }
    // A page of no known category (-1) is not refused here; it goes on to the tests below.
    if (const int other = CKvHtmlInfoParser::dataTypeOfText(page.text()); other >= 0 && other != type) {
        writeLog(L"DevBridge: %ls is not taken: it is a page of another category (%d)", name.c_str(), other);
        return {name, other, CodeUnsupported, FailReason::OtherCategory};
    }
    if (!kvrecords::html::withinParseLimits(page.text())) {
        writeLog(L"DevBridge: %ls is not taken: too large: more elements or nesting than the readers take",
                 name.c_str());
        return {name, type, CodeUnsupported, FailReason::TooLarge};
    }
    writeLog(L"DevBridge: %ls holds no records the category takes", name.c_str());
    return {name, type, CodeUnsupported, FailReason::NoRecords};
}

} // namespace

SeriesRecords readRecordSeries(int type, const RecordSeries& series, TaskProgressBlock* progress)
{
    SeriesRecords outcome;
    // One reader for the whole series, so the maps and the parsers' state carry over from page to
    // page.
    SeriesReader reader(type);
    // The first page as handed; the pages after it beneath its folder.
    const std::size_t slash = series.first.rfind('/');
    // The slash is kept in the folder's path, so that for "/notes.html" the folder is "/" and not
    // an empty path.
    const UniqueFd folder = openFolder(slash == std::string::npos ? "." : series.first.substr(0, slash + 1));
    const auto readPage = [&](const std::string& path, UniqueFd fd) {
        struct stat st = {};
        const bool opened = fd.valid() && ::fstat(fd.get(), &st) == 0;
        kvrecords::html::HtmlPage page;
        // The limit is given to load as well, because the size was taken earlier and the file may
        // have grown since.
        if (opened && static_cast<uint64_t>(st.st_size) <= MaxExportPageBytes)
            page.load(fd.get(), MaxExportPageBytes);
        // A stop also leaves a page without records, so the page is blamed only while the task is
        // still running. read stands first in the condition and so runs in either case.
        if (reader.read(path, page, progress) == 0 && isTaskRunning(progress))
            outcome.unread.push_back(unreadPage(type, path, opened, opened ? st.st_size : 0, page));
    };
    readPage(series.first, openRegular(series.first));
    for (const SeriesPage& page : series.after) {
        if (!isTaskRunning(progress))
            break;
        // The name relative to the folder, cut at the slash of the first page; this needs the
        // later pages to carry the same folder prefix.
        const std::string name = page.path.substr(slash == std::string::npos ? 0 : slash + 1);
        // If the folder could not be opened, an empty descriptor is passed on, and a page without
        // records is then named as unreadable.
        readPage(page.path, folder.valid() ? openRegularBelow(folder.get(), name) : UniqueFd());
    }
    // After a stop neither the missing runs nor the records are filled in, so the caller must look
    // at stopped first.
    outcome.stopped = !isTaskRunning(progress);
    if (outcome.stopped)
        return outcome;
    int number = 1;
    const std::string first = firstPageOfSeries(series.first, &number);
    for (const auto& run : series.missing) {
        // The names are formed from the first page of the series, or from the page handed when no
        // first page is found.
        const std::wstring name = missingName(first.empty() ? series.first : first, run);
        writeLog(L"DevBridge: %ls of the series of %ls is missing", name.c_str(), pageName(series.first).c_str());
        // A whole run makes one entry, however many numbers it spans.
        outcome.unread.push_back({name, type, CodeReadFailed, FailReason::PageMissing});
    }
    outcome.records = reader.records();
    return outcome;
}

std::vector<RecordTree> readRecordPage(int type, const std::string& path, TaskProgressBlock* progress)
{
    SeriesRecords read = readRecordSeries(type, recordSeriesAt(path, {}, {}), progress);
    // A stopped read gives an empty list, which looks the same as a page without records.
    return read.stopped ? std::vector<RecordTree>() : std::move(read.records);
}

namespace {

// A library code for a page writer's status.
uint32_t codeOfPageStatus(uint32_t status)
{
    // Only the low 16 bits are compared, so a stop is recognised whatever the upper half holds.
    // Any other status passed in becomes CodeWriteFailed.
    return (status & 0xFFFF) == ExportStopped ? uint32_t(CodeCancelled) : uint32_t(CodeWriteFailed);
}

} // namespace

uint32_t writeRecordPage(int type, const std::vector<PageRecord>& records, const std::string& folder,
                         const std::wstring& title, TaskProgressBlock* progress, std::vector<uint32_t>& recordCodes)
{
    const std::wstring wideFolder = fromUtf8(folder);
    recordCodes.assign(records.size(), 0);
    // The page's records by uid: the index of the record they came from.
    std::map<CKvID, std::size_t> sourceOf;
    // Keeps the category's writer alive after its branch, because its list of failed records is
    // read further down. It stays null only for a type without a page.
    std::unique_ptr<CKvIOSInfoParser> writer;
    uint32_t status = CodeUnsupported;
    if (type == DT_Contact) {
        ContactMaps maps;
        for (std::size_t i = 0; i < records.size(); ++i) {
            CKvID uid;
            // A contact whose picture fails keeps its code and gets no entry in sourceOf; the
            // other contacts are still written.
            recordCodes[i] = addContact(maps, *records[i].device, *records[i].tree, uid);
            if (recordCodes[i])
                writeLog(L"DevBridge: the picture of contact %ls cannot be read; the contact is not exported",
                         fromUtf8(records[i].tree->record.text(*keys::find("FIRST_NAME"))).c_str());
            else
                sourceOf.emplace(uid, i);
        }
        auto contacts = std::make_unique<CKvContactsParser>();
        status = contacts->ExportContacts(wideFolder, title, maps, progress);
        writer = std::move(contacts);
    } else if (type == DT_Note) {
        NoteMap notes;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Notes_NoteRecord note = noteOf(records[i].tree->record);
            sourceOf.emplace(note.uid, i);
            insertRecord(notes, note);
        }
        auto writerOfNotes = std::make_unique<CKvNotesParser>();
        status = writerOfNotes->ExportNotes(wideFolder, title, notes, progress);
        writer = std::move(writerOfNotes);
    } else if (type == DT_SafariBookmark) {
        BookmarkFolderMap folders;
        BookmarkMap bookmarks;
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::vector<CKvID> made;
            addBookmarks(*records[i].tree, folders, bookmarks, made);
            // One input tree can make many page records, and the uid of each leads back to the
            // same index.
            for (const CKvID& uid : made)
                sourceOf.emplace(uid, i);
        }
        auto writerOfBookmarks = std::make_unique<CKvBookmarkParser>();
        status = writerOfBookmarks->ExportBookmark(wideFolder, title, folders, bookmarks, progress);
        writer = std::move(writerOfBookmarks);
    }
    if (!writer) {
        // Nothing was written, so each record gets CodeUnsupported, the value status started with.
        // It is returned even when there are no records.
        recordCodes.assign(records.size(), status);
        return status;
    }
    // The first failure found for a record stays: a folder tree with two failed bookmarks keeps
    // the code of the one listed first.
    for (const CKvIOSInfoParser::FailedRecord& failed : writer->failedRecords())
        if (const auto source = sourceOf.find(failed.uid); source != sourceOf.end() && !recordCodes[source->second])
            recordCodes[source->second] = codeOfPageStatus(failed.status);
    // Goes by the order of the caller's records, not by the order in which the failures occurred.
    for (uint32_t code : recordCodes)
        if (code)
            return code;
    // A failure of the page that was tied to none of the records still reaches the caller here.
    return status == 0 ? 0u : codeOfPageStatus(status);
}

} // namespace devbridge
