/*
 * Writes contact records as one HTML page and reads such pages back into records. On export the
 * detail records are first grouped by the contact they belong to, then a contact becomes one "main
 * nc" division with a picture, a heading and a table split into sections by "group" rows. On
 * reading, a walk over the element tree hands such divisions to PageReader, where the last group
 * row seen decides which field or map a data row goes to. Class names, group names, row labels and
 * picture references therefore tie both directions together and must change together. Both
 * directions hold m_lock, since they keep their progress block and folder in members.
 */
#include "IOSInfoParser/KvContactsParser.h"

#include "DeviceUtil/LocalDevice.h"
#include "IOSInfo/DeviceFileHelpers.h"
#include "IOSInfoParser/HtmlDocument.h"
#include "LogClient.h"

#include "IOSInfoParser/HtmlPage.h"
#include "UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <unordered_map>

using namespace kvrecords::html;
using kvplatform::UniqueFd;

namespace {

// The text ends inside an open h1, so the heading can be appended directly. The "wrap" division
// opened here stays open around the contact blocks until ContactsTail closes it.
const std::string ContactsHead = pagetext::joined({
    pagetext::XhtmlDoctype,
    "<html>\r\n"
    "<head>\r\n",
    pagetext::ContentType,
    "<title>Contacts</title>\r\n"
    "<style type=\"text/css\">\r\n"
    "html, div, body, p, form, img, h1, input { margin:0 auto; padding:0; font:12px/160% Arial, Helvetica, "
    "sans-serif; }\r\n"
    "img, input { border:none; }\r\n"
    "h1 { color:#fefefe; font-size:20px; font-weight:bold; margin-left:16px; line-height: 60px; }\r\n"
    "#wrap { width:600px; background-color:#FFF; padding:4px; border:1px solid #ddd; }\r\n"
    "#top { background:#48a3ff; }\r\n"
    ".main { margin-top:10px; padding:10px; word-break: break-all;}\r\n"
    ".main-top { overflow:hidden; margin-bottom: 10px; }\r\n"
    ".main-pic img { width:48px; height:48px; float:left; margin-top:6px; margin-bottom:6px; margin-left:6px; "
    "border:1px solid #bbb; border-radius: 30px; }\r\n"
    ".main-text { width:450px; margin-left:10px; float:left; }\r\n"
    ".main-title { font-size:16px; font-weight:bold; line-height:150%; margin-top:10px; color: #48A3FF; }\r\n"
    ".main-text p { font-size:16px; }\r\n"
    ".main table { margin:0 auto; font-size:14px; width:80%; margin-left: 75px; }\r\n"
    ".main table tr td { background-color:#fff; border-collapse:collapse; line-height:120%; padding:6px 10px; "
    "vertical-align:text-top; }\r\n"
    ".main table tr.group td { height:20px; font-size:15px; font-weight:bold; background-color: #F4FAFF; "
    "line-height: 20px; }\r\n"
    ".main table.address_name { border:0; color: #333; margin-left: 0; font-weight: bold;}\r\n"
    ".main table.address { border: 1px solid #ddd; width: 100%; margin-left: 0; margin-bottom: 10px;}\r\n"
    ".first-td { width:150px; color: #777; }\r\n"
    ".rd { color:#e61010; }\r\n"
    ".rd img {margin-right: 6px;}\r\n"
    ".nc { border-bottom: 1px solid #ddd; padding-bottom: 20px; }\r\n"
    ".bt { text-align: center; vertical-align: middle; height: 50px; }\r\n"
    ".bt p {line-height: 50px; font-weight: bold;}\r\n",
    pagetext::LogoRule,
    "</style>\r\n"
    "</head>\r\n"
    "<body>\r\n"
    "<div id=\"wrap\">\r\n"
    "<div id=\"top\">\r\n"
    "<h1>",
});

// Closes the h1 and the "top" division but leaves "wrap" open for the blocks that follow.
const char* const ContactsHeadAfterHeading = "</h1>\r\n"
                                             "</div>\r\n";

// The first end tag closes "wrap". This only works if each contact block closes all its own
// divisions; one left open would pull the footer inside it.
const std::string ContactsTail = pagetext::joined({
    "</div>\r\n",
    pagetext::Footer,
    "</div>\r\n"
    "</body>\r\n"
    "</html>",
});

// Used in both directions: written for a contact without a photo, and recognised on reading so
// that the shared picture is not stored as that contact's own. Its last part must match the name
// photoReference gives the copied resource.
const char* const DefaultPhotoReference = "Image\\photo.dat";

// A text of a record under its row label.
template <typename Record>
struct LabelledText
{
    // Serves as the printed label when writing and as the key that selects the member when
    // reading. Changing a label means pages written earlier no longer fill that member.
    const char* label;
    std::wstring Record::*member;
};

// The name fields of a contact, in the order written.
const LabelledText<Contacts_ContactRecord> NameFields[] = {
    {"Company", &Contacts_ContactRecord::company},
    {"Department", &Contacts_ContactRecord::department},
    {"Job Title", &Contacts_ContactRecord::jobTitle},
    {"Display As Company", &Contacts_ContactRecord::displayAsCompany},
    {"First Name", &Contacts_ContactRecord::firstName},
    {"First Name Yomi", &Contacts_ContactRecord::firstNameYomi},
    {"Last Name", &Contacts_ContactRecord::lastName},
    {"Last Name Yomi", &Contacts_ContactRecord::lastNameYomi},
    {"Middle Name", &Contacts_ContactRecord::middleName},
    {"Middle Name Yomi", &Contacts_ContactRecord::middleNameYomi},
    {"NickName", &Contacts_ContactRecord::nickname},
    {"Title", &Contacts_ContactRecord::title},
    {"Suffix", &Contacts_ContactRecord::suffix},
};

// The parts of a street address, in the order written.
const LabelledText<Contacts_StreetAddressRecord> AddressParts[] = {
    {"Country", &Contacts_StreetAddressRecord::country},
    {"Province", &Contacts_StreetAddressRecord::province},
    {"City", &Contacts_StreetAddressRecord::city},
    {"Street", &Contacts_StreetAddressRecord::street},
    {"PostalCode", &Contacts_StreetAddressRecord::postalCode},
};

// The name goes in without escaping, so it has to be plain literal text. The colspan attribute is
// what groupName looks for when the page is read back.
std::string groupHeading(const char* name)
{
    return std::string("<tr class=\"group\"><td colspan=\"2\">") + name + "</td></tr>\r\n";
}

// Only the label is converted here; valueText must already be HTML text. The two cell classes are
// the ones dataRow searches for.
std::string row(const std::wstring& label, const std::string& valueText)
{
    return "<tr><td class=\"first-td\">" + toHtmlText(label, true) + "</td><td class=\"second-td\">" + valueText
           + "</td></tr>\r\n";
}

// The detail records of one kind by the id text of their contact, each
// contact's in map order.
template <typename Record>
using OwnedRecords = std::unordered_map<std::wstring, std::vector<const Record*>>;

// Groups in one pass, so that an export need not search every detail map again for each contact.
// Only the first parent counts, and a record without parents is dropped. The result points into
// records, which must outlive it and stay unchanged.
template <typename Record>
OwnedRecords<Record> byOwner(const RecordMap<Record>& records)
{
    OwnedRecords<Record> owned;
    for (const auto& [uid, record] : records)
        if (!record.parents.empty())
            owned[record.parents.front()].push_back(&record);
    return owned;
}

// The owner's records of one group: the heading, then the rows of each
// record; nothing when the owner has none.
template <typename Record, typename RowsOf>
std::string detailGroup(const std::string& heading, const OwnedRecords<Record>& records, const std::wstring& ownerId,
                        RowsOf&& rowsOf)
{
    const auto owned = records.find(ownerId);
    // byOwner creates an entry only while adding a record to it, so an entry found here is never
    // empty and a heading never stands without a record below it.
    if (owned == records.end())
        return {};
    std::string text = heading;
    for (const Record* record : owned->second)
        text += rowsOf(*record);
    return text;
}

template <typename Record>
std::string labelledValueGroup(const char* name, const OwnedRecords<Record>& records, const std::wstring& ownerId)
{
    return detailGroup(groupHeading(name), records, ownerId,
                       [](const Record& record) { return row(record.label, toHtmlText(record.value, true)); });
}

// Each address as a name table and a table of its non-empty parts, all in
// one cell.
std::string addressGroup(const OwnedRecords<Contacts_StreetAddressRecord>& addresses, const std::wstring& ownerId)
{
    // The heading passed on also opens the row and the cell that enclose all the tables. The
    // matching end tags are therefore added only when some text came back; a contact without
    // addresses gets neither part.
    std::string text = detailGroup(groupHeading("Address") + "<tr><td colspan=\"2\">\r\n", addresses, ownerId,
                                   [](const Contacts_StreetAddressRecord& address) {
                                       // The name table has to come before its address table,
                                       // because readAddresses carries the name forward to the
                                       // tables after it.
                                       std::string tables = "<table class=\"address_name\">\r\n"
                                                            "<tr><td colspan=\"2\">"
                                                            + toHtmlText(address.label, true)
                                                            + "</td></tr>\r\n"
                                                              "</table>\r\n"
                                                              "<table class=\"address\">\r\n";
                                       // Empty parts get no row: an address with just a city and a
                                       // street gives two rows, in the order of AddressParts.
                                       for (const auto& part : AddressParts)
                                           if (!(address.*part.member).empty())
                                               tables += row(utf8ToWString(part.label),
                                                             toHtmlText(address.*part.member, true));
                                       return tables + "</table>\r\n";
                                   });
    return text.empty() ? text : text + "</td></tr>\r\n";
}

std::string dateGroup(const OwnedRecords<Contacts_DateRecord>& dates, const std::wstring& ownerId)
{
    return detailGroup(groupHeading("Date"), dates, ownerId,
                       [](const Contacts_DateRecord& date) { return row(date.label, dateToText(date.date, true)); });
}

// A file name that stays inside one folder.
bool isPlainFileName(const std::string& name)
{
    // Guards names in both directions, those taken from a page and those made from an id text.
    // "7.dat" passes; "../7.dat" and "a\7.dat" do not, since either slash counts as a separator.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
           && name.find('\\') == std::string::npos;
}

// The pictures a page names as "Image\<name>" (or with "/"): only regular
// files of a real Image folder beside the page, reached through no link,
// of at most MaxContactPhotoBytes.
class PageImages
{
public:
    explicit PageImages(std::string pageFolder) : m_pageFolder(std::move(pageFolder)) { }

    // The picture's bytes; empty when the reference names none that may be read.
    std::vector<uint8_t> read(const std::string& reference)
    {
        static const std::string prefixes[] = {"Image\\", "Image/"};
        for (const std::string& prefix : prefixes) {
            // substr throws when its start lies past the end, hence the min. "Image\7.dat" is cut
            // at 6 and leaves "7.dat"; a reference "a.b" is cut at 3, leaves an empty name and is
            // passed over.
            const std::string name = reference.substr(std::min(prefix.size(), reference.size()));
            if (reference.compare(0, prefix.size(), prefix) != 0 || !isPlainFileName(name))
                continue;
            std::string bytes;
            // A file that cannot be read gives the same empty result as a missing reference, so
            // the contact is kept, just without a photo.
            if (!readFileBelow(folder(), name, bytes, MaxContactPhotoBytes))
                return {};
            return std::vector<uint8_t>(bytes.begin(), bytes.end());
        }
        return {};
    }

private:
    // Opened on the first picture; -1 when the page has no real Image folder.
    int folder()
    {
        if (!m_opened) {
            // Set before the attempt, so a page without an Image folder costs one try and not one
            // per picture.
            m_opened = true;
            // This descriptor is needed only as the base for openat and closes at the end of the
            // block. An empty folder means the page's path had no directory part, hence ".".
            // O_NOFOLLOW makes the open fail when Image itself is a symbolic link; it does not
            // restrict how the page's folder is reached.
            const UniqueFd page(
                ::open(m_pageFolder.empty() ? "." : m_pageFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (page.valid())
                m_folder.reset(::openat(page.get(), "Image", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        }
        return m_folder.get();
    }

    const std::string m_pageFolder;
    bool m_opened = false;
    UniqueFd m_folder;
};

// The label and value cells of a data row, each the text of the cell's last
// text node; cells says whether the row had either.
struct DataRow
{
    std::wstring label;
    std::wstring value;
    // Tells a row whose value is empty, which still makes a record, from a row with neither cell,
    // which makes none.
    bool cells = false;
};

// Cells of other classes are ignored, and a second cell of the same class replaces the first.
DataRow dataRow(const GumboNode* tr)
{
    DataRow data;
    forEachChildElement(tr, [&](const GumboNode* td) {
        if (!isElement(td, GUMBO_TAG_TD))
            return;
        if (soleAttributeEquals(td, "class", "first-td")) {
            data.label = utf8ToWString(elementText(td, TextPick::Last));
            data.cells = true;
        } else if (soleAttributeEquals(td, "class", "second-td")) {
            data.value = utf8ToWString(elementText(td, TextPick::Last));
            data.cells = true;
        }
    });
    return data;
}

// Calls visit(tr) for every row of every body of a table.
template <typename Visit>
void forEachTableRow(const GumboNode* table, Visit&& visit)
{
    // contactBlock writes its rows directly under the table, but HTML parsing puts such rows into
    // an implied tbody. Looking only inside bodies therefore finds them too.
    forEachChildElement(table, [&](const GumboNode* body) {
        if (!isElement(body, GUMBO_TAG_TBODY))
            return;
        forEachChildElement(body, [&](const GumboNode* tr) {
            if (isElement(tr, GUMBO_TAG_TR))
                visit(tr);
        });
    });
}

} // namespace

// Reads the contact blocks of one parsed page.
class CKvContactsParser::PageReader
{
public:
    PageReader(ContactMaps& maps, const std::string& pageFolder, bool siblingPage, ContactPhotos photos)
        : m_maps(maps), m_images(pageFolder), m_siblingPage(siblingPage), m_photos(photos)
    {
    }

    // A "main nc" block: its heading parts and its tables.
    void readContact(const GumboNode* block)
    {
        Contacts_ContactRecord contact;
        // Must come before any row is read, because each detail record copies this id text as its
        // parent.
        contact.setIdTextFromUid();
        forEachChildElement(block, [&](const GumboNode* child) {
            if (isElement(child, GUMBO_TAG_DIV)) {
                readHeading(child, contact);
            } else if (isElement(child, GUMBO_TAG_TABLE)) {
                forEachChildElement(child, [&](const GumboNode* body) {
                    if (!isElement(body, GUMBO_TAG_TBODY))
                        return;
                    readRows(body, contact);
                    // Stored after each body under the same uid, so with several bodies the later,
                    // fuller copy replaces the earlier one. A block without a table body adds no
                    // contact, even when its heading was read.
                    m_maps.contacts.insert_or_assign(contact.uid, contact);
                });
            }
        });
    }

private:
    void readHeading(const GumboNode* division, Contacts_ContactRecord& contact)
    {
        const GumboNode* picture = findElement(division, [](const GumboNode* e) {
            return isElement(e, GUMBO_TAG_DIV) && soleAttributeEquals(e, "class", "main-pic");
        });
        // When photos are not to be loaded, no picture file is opened and the photo stays empty.
        if (picture && m_photos == ContactPhotos::Load) {
            const char* source = nullptr;
            forEachChildElement(picture, [&](const GumboNode* image) {
                if (!source && isElement(image, GUMBO_TAG_IMG))
                    source = soleAttribute(image, "src");
            });
            // The string_view makes this a comparison of characters; two plain char pointers would
            // compare addresses.
            if (source && source != std::string_view(DefaultPhotoReference))
                contact.photo = m_images.read(source);
        }
        const GumboNode* title = findElement(division, [](const GumboNode* e) {
            return isElement(e, GUMBO_TAG_DIV)
                   && (soleAttributeEquals(e, "class", "main-title")
                       || soleAttributeEquals(e, "class", "main-title rd"));
        });
        // Only a provisional value: the title may be a full display name, and a "First Name" row
        // in a later table replaces it. This relies on the heading standing before the table.
        if (title)
            contact.firstName = utf8ToWString(elementText(title, TextPick::First));
    }

    void readRows(const GumboNode* body, Contacts_ContactRecord& contact)
    {
        // Holds for all rows up to the next group row and starts empty for each body. Rows before
        // the first group row are thus matched against the name fields.
        std::wstring group;
        forEachChildElement(body, [&](const GumboNode* tr) {
            if (!isElement(tr, GUMBO_TAG_TR))
                return;
            if (soleAttributeEquals(tr, "class", "group")) {
                group = groupName(tr);
                return;
            }
            readDataRow(group, tr, contact);
        });
    }

    // The first text in the row's cells that carry a "colspan".
    static std::wstring groupName(const GumboNode* tr)
    {
        // A group row without a matching cell gives an empty name, which ends the previous group
        // all the same.
        std::string name;
        forEachChildElement(tr, [&](const GumboNode* td) {
            if (name.empty() && isElement(td, GUMBO_TAG_TD) && soleAttribute(td, "colspan"))
                name = elementText(td, TextPick::First);
        });
        return utf8ToWString(name);
    }

    void readDataRow(const std::wstring& group, const GumboNode* tr, Contacts_ContactRecord& contact)
    {
        // Here the cell holds nested tables, which dataRow cannot take apart. On a sibling page an
        // address is an ordinary label and value row, so it goes on to the branch below that puts
        // the whole value into street.
        if (group == L"Address" && !m_siblingPage) {
            readAddresses(tr, contact);
            return;
        }
        const DataRow data = dataRow(tr);
        if (group == L"Note") {
            contact.note = data.value;
        } else if (group == L"Birthday") {
            // A row without cells leaves the birthday as it was.
            if (data.cells)
                textToDate(wStringToUtf8(data.value), contact.birthday);
        } else if (group == L"Phone") {
            addLabelledValue(m_maps.phoneNumbers, contact, data);
        } else if (group == L"Email") {
            addLabelledValue(m_maps.emailAddresses, contact, data);
        } else if (group == L"Url") {
            addLabelledValue(m_maps.urls, contact, data);
        } else if (group == L"Family") {
            addLabelledValue(m_maps.relatedNames, contact, data);
        } else if (group == L"Instant message") {
            addLabelledValue(m_maps.instantMessages, contact, data);
        } else if (group == L"Date") {
            Contacts_DateRecord date = newDetail<Contacts_DateRecord>(contact);
            date.label = data.label;
            if (data.cells) {
                textToDate(wStringToUtf8(data.value), date.date);
                insertRecord(m_maps.dates, date);
            }
        } else if (group == L"Address") {
            Contacts_StreetAddressRecord address = newDetail<Contacts_StreetAddressRecord>(contact);
            address.label = data.label;
            address.street = data.value;
            if (data.cells)
                insertRecord(m_maps.streetAddresses, address);
        } else {
            // "Company" has no branch of its own, so its rows arrive here, as do those of unknown
            // groups. A row labelled "Job Title" sets jobTitle; a label not in NameFields changes
            // nothing.
            for (const auto& field : NameFields)
                if (data.label == utf8ToWString(field.label))
                    contact.*field.member = data.value;
        }
    }

    // The address tables of an "Address" row: a name table names the
    // address tables after it in the same cell.
    void readAddresses(const GumboNode* tr, const Contacts_ContactRecord& contact)
    {
        forEachChildElement(tr, [&](const GumboNode* td) {
            if (!isElement(td, GUMBO_TAG_TD))
                return;
            // Declared per cell, so a name never carries over into another cell. Within one cell
            // it applies until the next name table: "home" followed by two address tables labels
            // both "home".
            std::wstring name;
            forEachChildElement(td, [&](const GumboNode* table) {
                if (!isElement(table, GUMBO_TAG_TABLE))
                    return;
                if (soleAttributeEquals(table, "class", "address_name")) {
                    std::string text;
                    forEachTableRow(table, [&](const GumboNode* row) {
                        forEachChildElement(row, [&](const GumboNode* cell) {
                            // Takes the first cell that yields text and skips the empty ones
                            // before it.
                            if (text.empty() && isElement(cell, GUMBO_TAG_TD))
                                text = elementText(cell, TextPick::First);
                        });
                    });
                    name = utf8ToWString(text);
                } else if (soleAttributeEquals(table, "class", "address")) {
                    Contacts_StreetAddressRecord address = newDetail<Contacts_StreetAddressRecord>(contact);
                    // Reached with an empty name when no name table came first or when its cells
                    // held no text.
                    address.label = name.empty() ? L"other" : name;
                    forEachTableRow(table, [&](const GumboNode* row) {
                        const DataRow data = dataRow(row);
                        for (const auto& part : AddressParts)
                            if (data.label == utf8ToWString(part.label))
                                address.*part.member = data.value;
                    });
                    // Added even when no part matched. The export writes an address without parts
                    // as an empty table, so its label survives being read back.
                    insertRecord(m_maps.streetAddresses, address);
                }
            });
        });
    }

    template <typename Record>
    static Record newDetail(const Contacts_ContactRecord& contact)
    {
        Record record;
        record.setIdTextFromUid();
        // This is the link that byOwner follows through parents.front() when the records are
        // exported again.
        record.parents.push_back(contact.idText);
        return record;
    }

    template <typename Record>
    void addLabelledValue(RecordMap<Record>& map, const Contacts_ContactRecord& contact, const DataRow& data)
    {
        Record record = newDetail<Record>(contact);
        record.label = data.label;
        record.value = data.value;
        if (data.cells)
            insertRecord(map, record);
    }

    // The caller's own maps, filled in place; what earlier pages put there stays.
    ContactMaps& m_maps;
    PageImages m_images;
    const bool m_siblingPage;
    const ContactPhotos m_photos;
};

// The detail records of every contact, grouped once for a whole export.
struct CKvContactsParser::Details
{
    // Holds pointers into maps, not copies, so the maps must stay alive and unchanged while the
    // blocks are being built.
    explicit Details(const ContactMaps& maps)
        : phoneNumbers(byOwner(maps.phoneNumbers)), emailAddresses(byOwner(maps.emailAddresses)),
          streetAddresses(byOwner(maps.streetAddresses)), instantMessages(byOwner(maps.instantMessages)),
          urls(byOwner(maps.urls)), relatedNames(byOwner(maps.relatedNames)), dates(byOwner(maps.dates))
    {
    }

    OwnedRecords<Contacts_PhoneNumberRecord> phoneNumbers;
    OwnedRecords<Contacts_EmailAddressRecord> emailAddresses;
    OwnedRecords<Contacts_StreetAddressRecord> streetAddresses;
    OwnedRecords<Contacts_IMRecord> instantMessages;
    OwnedRecords<Contacts_URLRecord> urls;
    OwnedRecords<Contacts_RelatedNameRecord> relatedNames;
    OwnedRecords<Contacts_DateRecord> dates;
};

CKvContactsParser::CKvContactsParser() : CKvIOSInfoParser("Contacts")
{
}

std::string CKvContactsParser::getHtmlHead(const std::string& heading) const
{
    // The heading is inserted as it is, so it must already be HTML text.
    return ContactsHead + heading + ContactsHeadAfterHeading;
}

std::string CKvContactsParser::getHtmlTail() const
{
    return ContactsTail;
}

std::wstring CKvContactsParser::displayName(const Contacts_ContactRecord& contact)
{
    // With no last name the first name stands alone, without a trailing space.
    return contact.lastName.empty() ? contact.firstName : contact.firstName + L" " + contact.lastName;
}

uint32_t CKvContactsParser::ParserContacts(const std::wstring& path, ContactMaps& maps, TaskProgressBlock* progress,
                                           ContactPhotos photos)
{
    HtmlPage page;
    // The result needs no check here, since the other overload asks page.loaded(). The file is
    // read before the lock is taken, so a slow read does not hold up other calls on this object.
    page.load(wStringToMultiByte(path), MaxExportPageBytes);
    return ParserContacts(path, page, maps, progress, photos);
}

uint32_t CKvContactsParser::ParserContacts(const std::wstring& path, HtmlPage& page, ContactMaps& maps,
                                           TaskProgressBlock* progress, ContactPhotos photos)
{
    CKvEventLockGuard guard(m_lock);
    m_progress = progress;
    const std::string narrowPath = wStringToMultiByte(path);
    // Keeps the trailing slash: "/a/b/contact.html" gives "/a/b/". Without any slash, rfind
    // returns npos, adding 1 wraps to 0 and the folder is empty, which PageImages reads as the
    // current directory.
    m_folder = narrowPath.substr(0, narrowPath.rfind('/') + 1);
    m_imageFolder = utf8ToWString(m_folder);
    uint32_t status = 0;
    if (!page.loaded()) {
        status = ContactsUnreadable;
    } else {
        const std::string& text = page.text();
        m_siblingPage = text.find(SiblingProductName) != std::string::npos;
        const GumboNode* root = page.root(HtmlDocument::Length::UpToZero, [this] { return isTaskRunning(m_progress); });
        // The page must have a matching title and also name a known product. Otherwise nothing is
        // read and the maps stay as they were.
        if (root && titleContains(root, sectionKeyword()) && namesProduct(text)) {
            PageReader reader(maps, m_folder, m_siblingPage, photos);
            walkElements(root, [&](const GumboNode* element) {
                // Stopping keeps the contacts read so far and sets no status of its own; the check
                // below decides as usual.
                if (!isTaskRunning(m_progress))
                    return Walk::Stop;
                if (isElement(element, GUMBO_TAG_DIV) && soleAttributeEquals(element, "class", "main nc"))
                    reader.readContact(element);
                return Walk::Descend;
            });
        }
        // Looks at the whole map, so a page that adds nothing still returns 0 when earlier calls
        // had left contacts in it.
        if (maps.contacts.empty())
            status = ContactsNothingFound;
    }
    // The casts match the %d conversions; a size passed uncast through variable arguments could be
    // wider than an int.
    writeDetailLog(L"ParserContacts Para: %ls, eRet = %d, mapContactCount = %d", path.c_str(), static_cast<int>(status),
                   static_cast<int>(maps.contacts.size()));
    return status;
}

uint32_t CKvContactsParser::ExportContacts(const std::wstring& folder, const std::wstring& title,
                                           const ContactMaps& maps, TaskProgressBlock* progress)
{
    CKvEventLockGuard guard(m_lock);
    m_progress = progress;
    prepareExportFolder(folder, "contact.html");
    // During an export m_folder is the image folder, whereas during parsing it is the folder of
    // the page. It must be set before the blocks are written, because photoReference builds its
    // file paths from it.
    m_folder = wStringToMultiByte(m_imageFolder);
    // Reset for each export, so that every export makes its own attempt to copy the default
    // picture.
    m_defaultPhotoCopied = false;
    // Built once before the page is written, and then shared by all the contact blocks.
    const Details details(maps);
    const uint32_t status = writeRecordPage(
        title, maps.contacts,
        {L"IOSInfoParser\\KvContactsParser", DT_Contact, ContactsHeadNotWritten, ContactsStopped,
         ContactsBlockNotWritten, ContactsTailNotWritten, ContactsPictureNotWritten},
        [&](const Contacts_ContactRecord& contact) { return contactBlock(contact, details); },
        [](const Contacts_ContactRecord& contact) { return displayName(contact); });
    writeDetailLog(L"ExportContacts Para: %ls/contact.html, eRet = %d, mapContactCount = %d", folder.c_str(),
                   static_cast<int>(status), static_cast<int>(maps.contacts.size()));
    return status;
}

std::optional<std::string> CKvContactsParser::photoReference(const Contacts_ContactRecord& contact)
{
    if (!contact.photo.empty()) {
        // The converted id text serves as both the file name and the reference in the page, so the
        // two agree. With "7" the bytes go to "7.dat" and the page says "Image\7.dat", which
        // PageImages::read accepts.
        const std::string name = toHtmlText(contact.idText, true);
        CKvLocalDevice local;
        // The name is appended to m_folder without a separator, so m_folder has to end in one. A
        // refused name or a failed write returns nullopt, and contactBlock then gives no block for
        // this contact.
        if (!isPlainFileName(name)
            || writeDeviceFile(&local, utf8ToWString(m_folder + name + ".dat"), contact.photo) != 0)
            return std::nullopt;
        return "Image\\" + name + ".dat";
    }
    // The shared default picture only decorates the page, as the logo does:
    // without it the contact still reads back whole.
    if (!m_defaultPhotoCopied) {
        // Set before copying, so a failure is logged once and not again for every contact without
        // a photo.
        m_defaultPhotoCopied = true;
        if (!copyResource(DefaultPhotoResource, L"photo.dat"))
            writeLog(L"ExportContacts: the default picture cannot be copied to %ls", m_imageFolder.c_str());
    }
    return std::string(DefaultPhotoReference);
}

std::optional<std::string> CKvContactsParser::contactBlock(const Contacts_ContactRecord& contact,
                                                           const Details& details)
{
    // Done first because it writes the picture file: if that fails, no block is built that would
    // point to a missing picture.
    const std::optional<std::string> picture = photoReference(contact);
    if (!picture)
        return std::nullopt;
    const std::wstring& id = contact.idText;
    // ParserContacts finds contacts by exactly this class value. The divisions opened from here on
    // must all be closed again within the block.
    std::string block = "<div class=\"main nc\">\r\n"
                        "<div class=\"main-top\">\r\n";
    block += "<div class=\"main-pic\"><img src=\"" + *picture + "\" /></div>\r\n";
    block += "<div class=\"main-text\">\r\n";
    block += "<div class=\"main-title \">" + toHtmlText(displayName(contact), true) + "</div>\r\n";
    block += "<p></p>\r\n"
             "</div>\r\n"
             "</div>\r\n"
             "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\">"
             "<tr class=\"group\"><td colspan=\"2\">Company</td></tr>\r\n";
    // Empty fields get no row, and on reading the missing ones simply stay at their initial value.
    for (const auto& field : NameFields)
        if (!(contact.*field.member).empty())
            block += row(utf8ToWString(field.label), toHtmlText(contact.*field.member, true));
    block += labelledValueGroup("Phone", details.phoneNumbers, id);
    block += labelledValueGroup("Email", details.emailAddresses, id);
    block += labelledValueGroup("Url", details.urls, id);
    block += addressGroup(details.streetAddresses, id);
    // Written for every contact, unlike the detail groups and the note, which are left out when
    // there is nothing to show.
    block += groupHeading("Birthday");
    block += "<tr><td class=\"first-td\">Birthday</td><td class=\"second-td\">" + dateToText(contact.birthday, true)
             + "</td></tr>\r\n";
    block += labelledValueGroup("Family", details.relatedNames, id);
    block += labelledValueGroup("Instant message", details.instantMessages, id);
    block += dateGroup(details.dates, id);
    // Both the heading and the row depend on the note, so an empty note leaves no bare heading
    // behind.
    if (!contact.note.empty())
        block += groupHeading("Note") + "<tr><td class=\"first-td\">Note</td><td class=\"second-td\">"
                 + toHtmlText(contact.note, true) + "</td></tr>\r\n";
    block += "</table>\r\n"
             "</div>\r\n";
    return block;
}
