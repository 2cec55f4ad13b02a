#pragma once

// Records and pages of the tests of the HTML exports (contacts, notes,
// bookmarks): the record sets behind the golden pages and a page written
// into a fresh folder. Needs KvRecords; the tests that use the golden pages
// define TESSARIN_EXPORT_GOLDEN_DIR.

#include "IOSInfoParser/IOSInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "WideText.h"
#include "support/TestEnv.h"

#include <filesystem>
#include <string>

namespace exportpages {

namespace fs = std::filesystem;

#ifdef TESSARIN_EXPORT_GOLDEN_DIR
// The folder of the golden pages.
inline fs::path goldenFolder()
{
    return fs::path(TESSARIN_EXPORT_GOLDEN_DIR);
}
#endif

inline std::wstring wide(const fs::path& path)
{
    return widetext::fromUtf8(path.string());
}

inline std::tm date(int year, int month, int day)
{
    std::tm d = emptyDate();
    d.tm_year = year ? year - 1900 : 0;
    d.tm_mon = month - 1;
    d.tm_mday = day;
    return d;
}

template <typename Record>
Record child(const iRecordNode& owner)
{
    Record record;
    record.setIdTextFromUid();
    record.parents.push_back(owner.idText);
    return record;
}

template <typename Record>
Record labelled(const iRecordNode& owner, const std::wstring& label, const std::wstring& value)
{
    Record record = child<Record>(owner);
    record.label = label;
    record.value = value;
    return record;
}

inline Contacts_ContactRecord contact(const std::wstring& idText)
{
    Contacts_ContactRecord c;
    c.idText = idText;
    return c;
}

// Ann Lee (id 1005, a picture, every kind of detail) and " Lee" (id 1006,
// a birthday without a year), the contacts of golden/contact.html.
inline ContactMaps goldenContacts()
{
    ContactMaps maps;
    Contacts_ContactRecord ann = contact(L"1005");
    ann.firstName = L"Ann";
    ann.lastName = L"Lee";
    ann.company = L"Korvane";
    ann.department = L"Research";
    ann.jobTitle = L"Engineer";
    ann.middleName = L"Marie";
    ann.nickname = L"Annie";
    ann.note = L"Likes tea";
    ann.birthday = date(1980, 7, 3);
    ann.photo = {0x89, 'P', 'N', 'G', 0, 1, 2};
    insertRecord(maps.contacts, ann);
    Contacts_ContactRecord lee = contact(L"1006");
    lee.lastName = L"Lee";
    lee.birthday = date(0, 7, 3);
    insertRecord(maps.contacts, lee);

    insertRecord(maps.phoneNumbers, labelled<Contacts_PhoneNumberRecord>(ann, L"home", L"+49 30 1"));
    insertRecord(maps.phoneNumbers, labelled<Contacts_PhoneNumberRecord>(ann, L"work", L"+49 30 2"));
    insertRecord(maps.emailAddresses, labelled<Contacts_EmailAddressRecord>(ann, L"work", L"ann@example.org"));
    insertRecord(maps.urls, labelled<Contacts_URLRecord>(ann, L"homepage", L"https://ann.example.org/"));
    insertRecord(maps.relatedNames, labelled<Contacts_RelatedNameRecord>(ann, L"sister", L"Eva Lee"));
    insertRecord(maps.instantMessages, labelled<Contacts_IMRecord>(ann, L"skype", L"ann.lee"));
    Contacts_StreetAddressRecord home = child<Contacts_StreetAddressRecord>(ann);
    home.label = L"home";
    home.street = L"1 Main St";
    home.city = L"Berlin";
    home.postalCode = L"10115";
    home.country = L"Germany";
    insertRecord(maps.streetAddresses, home);
    Contacts_StreetAddressRecord second = child<Contacts_StreetAddressRecord>(ann);
    second.street = L"2 Side St";
    second.city = L"Bonn";
    insertRecord(maps.streetAddresses, second);
    Contacts_DateRecord anniversary = child<Contacts_DateRecord>(ann);
    anniversary.label = L"anniversary";
    anniversary.date = date(2010, 5, 1);
    insertRecord(maps.dates, anniversary);
    return maps;
}

inline Notes_NoteRecord note(const std::wstring& title, int64_t created, int64_t modified, const std::wstring& content)
{
    Notes_NoteRecord n;
    n.setIdTextFromUid();
    n.title = title;
    n.created = created;
    n.modified = modified;
    n.content = content;
    return n;
}

// The notes of golden/notes.html, written in UTC.
inline NoteMap goldenNotes()
{
    constexpr int64_t newYear = 1451649600; // 2016-01-01 12:00:00 UTC
    constexpr int64_t february = 1454328000; // 2016-02-01 12:00:00 UTC
    NoteMap notes;
    insertRecord(notes, note(L"Shopping", newYear, february, L"Milk\nBread"));
    insertRecord(notes, note(L"Ideas", february, february, L"A song about trains"));
    insertRecord(notes, note(L"Packing list", newYear, february, L"Passport"));
    return notes;
}

inline Bookmarks_FolderRecord folder(const std::wstring& name, const Bookmarks_FolderRecord* parent = nullptr)
{
    Bookmarks_FolderRecord f;
    f.setIdTextFromUid();
    f.name = name;
    if (parent)
        f.parents.push_back(parent->idText);
    return f;
}

inline Bookmarks_BookmarkRecord bookmark(const std::wstring& title, const std::wstring& url,
                                         const Bookmarks_FolderRecord* parent = nullptr)
{
    Bookmarks_BookmarkRecord b;
    b.setIdTextFromUid();
    b.title = title;
    b.url = url;
    if (parent)
        b.parents.push_back(parent->idText);
    return b;
}

// The bookmarks of golden/safari_bookmark.html, made in an order that the
// writer has to rearrange: a bookmark before the subfolder of its folder.
inline void goldenBookmarks(BookmarkFolderMap& folders, BookmarkMap& bookmarks)
{
    const Bookmarks_FolderRecord news = folder(L"News");
    insertRecord(bookmarks, bookmark(L"Example News", L"https://news.example.org/", &news));
    const Bookmarks_FolderRecord tech = folder(L"Tech", &news);
    insertRecord(bookmarks, bookmark(L"Qt Documentation", L"https://doc.qt.io/", &tech));
    insertRecord(bookmarks, bookmark(L"Debian", L"https://www.debian.org/"));
    insertRecord(folders, news);
    insertRecord(folders, tech);
}

// A contact's fields and details as one comparable text, without ids.
inline std::wstring describeContact(const ContactMaps& maps, const Contacts_ContactRecord& c)
{
    std::wstring text = c.firstName + L"|" + c.lastName + L"|" + c.middleName + L"|" + c.company + L"|" + c.department
                        + L"|" + c.jobTitle + L"|" + c.displayAsCompany + L"|" + c.nickname + L"|" + c.title + L"|"
                        + c.suffix + L"|" + c.firstNameYomi + L"|" + c.lastNameYomi + L"|" + c.middleNameYomi + L"|"
                        + c.note + L"|" + utf8ToWString(dateToText(c.birthday, true)) + L"|photo "
                        + std::to_wstring(c.photo.size());
    const auto details = [&](const wchar_t* kind, const auto& map) {
        for (const auto& [uid, r] : map)
            if (r.parentId() == c.idText)
                text += std::wstring(L"\n") + kind + L" " + r.label + L"=" + r.value;
    };
    details(L"phone", maps.phoneNumbers);
    details(L"email", maps.emailAddresses);
    details(L"url", maps.urls);
    details(L"family", maps.relatedNames);
    details(L"im", maps.instantMessages);
    for (const auto& [uid, a] : maps.streetAddresses)
        if (a.parentId() == c.idText)
            text += L"\naddress " + a.label + L"=" + a.street + L"," + a.city + L"," + a.postalCode + L"," + a.province
                    + L"," + a.country;
    for (const auto& [uid, d] : maps.dates)
        if (d.parentId() == c.idText)
            text += L"\ndate " + d.label + L"=" + utf8ToWString(dateToText(d.date, true));
    return text;
}

// Every contact with its details, one text each, in map order.
inline std::vector<std::wstring> describeContacts(const ContactMaps& maps)
{
    std::vector<std::wstring> all;
    for (const auto& [uid, c] : maps.contacts)
        all.push_back(describeContact(maps, c));
    return all;
}

// piece times over.
inline std::string repeated(const std::string& piece, std::size_t times)
{
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A note whose page, written alone by the notes writer with an empty title,
// is pageBytes long: its content is as many 'x' as make it so.
inline Notes_NoteRecord noteFillingPage(std::size_t pageBytes)
{
    constexpr std::size_t probeBytes = 1000;
    Notes_NoteRecord probe = note(L"big", 1500000000, 1500000000, std::wstring(probeBytes, L'x'));
    NoteMap notes;
    insertRecord(notes, probe);
    const fs::path folder = testsupport::makeTempDir("probe");
    CKvNotesParser().ExportNotes(wide(folder), L"", notes, nullptr);
    const std::size_t written = fs::file_size(folder / "notes.html");
    probe.content.assign(probeBytes + pageBytes - written, L'x');
    return probe;
}

// Writes a page into a fresh folder; returns its path.
inline fs::path writePage(const std::string& name, const std::string& text)
{
    const fs::path path = testsupport::makeTempDir("page") / name;
    testsupport::writeFileBytes(path, text);
    return path;
}

} // namespace exportpages
