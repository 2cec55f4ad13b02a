// The contacts page: its exact text, writing and reading back with pictures,
// addresses and dates, the sibling product's pages, and pictures a page
// must not reach.

#include "IOSInfoParser/KvContactsParser.h"

#include "support/ExportPages.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace exportpages;

namespace {

// Checks the contacts parser by writing contact maps to contact.html with an Image folder beside
// it, and by reading such pages back. Every read goes through this one function, which compares
// the returned status and hands over fresh maps. Phone numbers and addresses sit in maps of their
// own and point to their contact through its id text. The picture tests build a page folder on
// disk first, then read the page and look at the contact's photo, which stays empty when the
// picture is refused. Pages in several character sets and pages of another kind complete the
// import side.
ContactMaps readContacts(const fs::path& page, uint32_t expected = 0, ContactPhotos photos = ContactPhotos::Load)
{
    ContactMaps maps;
    EXPECT_EQ(CKvContactsParser().ParserContacts(wide(page), maps, nullptr, photos), expected) << page;
    return maps;
}

// The first block has its name only in the heading, and its group rows decide where the rows below
// them go: "Home" becomes an address, "mobile" a phone number. Its last row has a single cell
// without a class. The second block has a name both in the heading and in a row, and the third has
// no table.
const std::string SiblingPage =
    "<html><head><title>Contacts</title></head><body>"
    "<div class=\"main nc\"><div class=\"main-top\"><div class=\"main-text\">"
    "<div class=\"main-title rd\">Heading Name</div></div></div>"
    "<table><tr class=\"group\"><td colspan=\"2\">Address</td></tr>"
    "<tr><td class=\"first-td\">Home</td><td class=\"second-td\">1 Main St</td></tr>"
    "<tr class=\"group\"><td colspan=\"2\">Phone</td></tr>"
    "<tr><td class=\"first-td\">mobile</td><td class=\"second-td\">+1 555</td></tr>"
    "<tr><td>no label cell</td></tr></table></div>"
    "<div class=\"main nc\"><div class=\"main-title\">Second</div><table>"
    "<tr><td class=\"first-td\">First Name</td><td class=\"second-td\">Row Name</td></tr></table></div>"
    "<div class=\"main nc\"><div class=\"main-title\">No table</div></div>"
    "<p>Korvane Lumbrell</p></body></html>";

} // namespace

TEST(ContactsExport, WritesTheGoldenPageWithPicturesBesideIt)
{
    const fs::path folder = testsupport::makeTempDir("export") / "Contacts";
    TaskProgressBlock block;
    block.setRunning(true);
    const ContactMaps maps = goldenContacts();
    ASSERT_EQ(CKvContactsParser().ExportContacts(wide(folder), L"Demo", maps, &block), 0u);
    EXPECT_EQ(testsupport::readFileBytes(folder / "contact.html"),
              testsupport::readFileBytes(goldenFolder() / "contact.html"));
    // The length is given because the bytes include a zero, at which a plain C string would end:
    // four bytes of "\x89PNG" and three more make 7.
    EXPECT_EQ(testsupport::readFileBytes(folder / "Image" / "1005.dat"), std::string("\x89PNG\0\1\2", 7));
    EXPECT_FALSE(testsupport::readFileBytes(folder / "Image" / "photo.dat").empty()) << "the default picture";
    EXPECT_FALSE(testsupport::readFileBytes(folder / "Image" / "logo.dat").empty());
    // Contacts alone are counted, not the phone numbers and addresses that belong to them.
    EXPECT_EQ(block.typeCounts[DT_Contact], 2);
}

TEST(ContactsExport, ReadsBackEveryFieldDetailAndPicture)
{
    ContactMaps written = goldenContacts();
    // The golden contacts are joined by one that fills the less common fields. It comes last in
    // the map, which the picture check at the end relies on.
    Contacts_ContactRecord odd = contact(L"2001");
    // "&amp;" and the tags are plain text in the name, so they must come back as these characters
    // and neither be decoded nor dropped.
    odd.firstName = L"Z\u00f6e <b>&amp;</b>";
    odd.lastName = L"M\u00fcller & S\u00f6hne";
    odd.displayAsCompany = L"yes";
    odd.title = L"Dr.";
    odd.suffix = L"Jr.";
    odd.firstNameYomi = L"\u30be\u30a8";
    odd.lastNameYomi = L"\u30df\u30e5\u30e9\u30fc";
    odd.middleNameYomi = L"\u30de";
    odd.note = L"line\r\nnext \"quoted\" 'single'";
    odd.birthday = date(2000, 2, 29);
    // The bytes form no real picture. They still have to come back unchanged, so a photo is
    // carried as it is and not decoded on the way.
    odd.photo = std::vector<uint8_t>(3000, 0xFF);
    insertRecord(written.contacts, odd);
    insertRecord(written.phoneNumbers, labelled<Contacts_PhoneNumberRecord>(odd, L"<main>", L"+49 & 1"));
    insertRecord(written.phoneNumbers, labelled<Contacts_PhoneNumberRecord>(odd, L"", L""));
    Contacts_StreetAddressRecord office = child<Contacts_StreetAddressRecord>(odd);
    office.label = L"B\u00fcro";
    office.province = L"Bayern";
    office.street = L"Stra\u00dfe 1 <Hof>";
    insertRecord(written.streetAddresses, office);

    const fs::path folder = testsupport::makeTempDir("export");
    ASSERT_EQ(CKvContactsParser().ExportContacts(wide(folder), L"", written, nullptr), 0u);
    const ContactMaps read = readContacts(folder / "contact.html");

    std::vector<std::wstring> expected = describeContacts(written);
    // An address written without a name comes back named "other".
    const std::size_t unnamed = expected[0].find(L"address =2 Side St");
    // Checked before the replacement, because replace() with npos as its position would throw.
    ASSERT_NE(unnamed, std::wstring::npos);
    // The nine characters are "address =", so the street that follows them stays in place.
    expected[0].replace(unnamed, 9, L"address other=");
    // Compared unsorted: the contacts have to come back in the order they were written.
    EXPECT_EQ(describeContacts(read), expected);
    const Contacts_ContactRecord& ann = read.contacts.begin()->second;
    EXPECT_EQ(ann.photo, written.contacts.begin()->second.photo);
    // tm_year counts from 1900, so 80 means 1980. A birthday without a year keeps 0 there.
    EXPECT_EQ(ann.birthday.tm_year, 80);
    EXPECT_EQ(std::next(read.contacts.begin())->second.birthday.tm_year, 0) << "a birthday without a year";
    EXPECT_EQ(std::prev(read.contacts.end())->second.photo, odd.photo);

    // The maps returned here are a temporary, which lives until the end of the full expression, so
    // the photo inside can be examined without a variable.
    EXPECT_TRUE(readContacts(folder / "contact.html", 0, ContactPhotos::Skip).contacts.begin()->second.photo.empty())
        << "counting reads no pictures";
}

TEST(ContactsImport, ReadsTheSiblingProductsPages)
{
    const ContactMaps maps = readContacts(writePage("contact.html", SiblingPage));
    // This has to be an ASSERT, since the lines below follow begin() and the element after it.
    ASSERT_EQ(maps.contacts.size(), 2u) << "a block without a table adds no contact";
    const Contacts_ContactRecord& first = maps.contacts.begin()->second;
    const Contacts_ContactRecord& second = std::next(maps.contacts.begin())->second;
    EXPECT_EQ(first.firstName, L"Heading Name");
    EXPECT_EQ(second.firstName, L"Row Name") << "a later First Name row wins over the heading";
    ASSERT_EQ(maps.streetAddresses.size(), 1u);
    EXPECT_EQ(maps.streetAddresses.begin()->second.label, L"Home");
    EXPECT_EQ(maps.streetAddresses.begin()->second.street, L"1 Main St");
    // The address is tied to the contact of the block it stood in, which matters because all
    // contacts share one address map.
    EXPECT_EQ(maps.streetAddresses.begin()->second.parentId(), first.idText);
    ASSERT_EQ(maps.phoneNumbers.size(), 1u) << "a row without label or value cells adds nothing";
    EXPECT_EQ(maps.phoneNumbers.begin()->second.value, L"+1 555");
}

TEST(ContactsImport, TakesPicturesOnlyFromThePagesOwnImageFolder)
{
    const fs::path folder = testsupport::makeTempDir("pictures");
    fs::create_directories(folder / "Image");
    fs::create_directories(folder / "sub" / "Image");
    // This file sits beside the page but outside Image, and several cases below try to reach it:
    // directly, with "..", and through a link.
    testsupport::writeFileBytes(folder / "secret.dat", "secret");
    testsupport::writeFileBytes(folder / "Image" / "ok.dat", "picture");
    // One byte over the limit, so the refusal begins right above MaxContactPhotoBytes.
    testsupport::writeFileBytes(folder / "Image" / "big.dat", std::string(MaxContactPhotoBytes + 1, 'b'));
    fs::create_symlink(folder / "secret.dat", folder / "Image" / "link.dat");
    fs::create_directories(folder / "Image" / "folder.dat");
    struct Case
    {
        const char* source;
        const char* photo;
    };
    // An empty photo means that the picture was refused or not found. Both kinds of slash are
    // accepted between folder and file name, so ".." is tried with each of them.
    const Case cases[] = {
        {"Image\\ok.dat", "picture"},
        {"Image/ok.dat", "picture"},
        {"Image\\..\\secret.dat", ""},
        {"Image/../secret.dat", ""},
        {"../pictures-1/secret.dat", ""},
        {"secret.dat", ""},
        {"/etc/hostname", ""},
        {"Image\\link.dat", ""}, // a link leading out of the folder
        {"Image\\big.dat", ""}, // larger than a picture may be
        {"Image\\folder.dat", ""},
        {"Image\\missing.dat", ""},
        {"Image\\photo.dat", ""}, // the shared default picture
    };
    for (const Case& c : cases) {
        const std::string page = "<title>Contacts</title><div class=\"main nc\"><div class=\"main-top\">"
                                 "<div class=\"main-pic\"><img src=\""
                                 + std::string(c.source)
                                 + "\" /></div></div><table><tr><td class=\"first-td\">First Name</td>"
                                   "<td class=\"second-td\">A</td></tr></table></div>Korvane Tessarin";
        // The same page is overwritten for each case while the Image folder stays as it was set
        // up.
        testsupport::writeFileBytes(folder / "contact.html", page);
        const ContactMaps maps = readContacts(folder / "contact.html");
        // The contact has to be read in every case; a refused picture costs it only the photo.
        ASSERT_EQ(maps.contacts.size(), 1u) << c.source;
        const std::vector<uint8_t>& photo = maps.contacts.begin()->second.photo;
        // The photo's bytes are turned into a string so that an empty photo equals the empty text
        // in the table.
        EXPECT_EQ(std::string(photo.begin(), photo.end()), c.photo) << c.source;
    }
}

// The page's folder shaped by someone else: the Image folder (or what is
// in it) leads elsewhere, or is no folder at all. The contact is read, its
// picture is not, and nothing waits.
TEST(ContactsImport, TakesPicturesOnlyFromARealImageFolderBesideThePage)
{
    // The file exists both at the top and under Image, so each kind of link below leads to
    // something that could really be read.
    const fs::path elsewhere = testsupport::makeTempDir("elsewhere");
    testsupport::writeFileBytes(elsewhere / "secret.txt", "secret");
    // The owner keeps the right to read, so an empty photo cannot be explained by missing
    // permissions.
    fs::permissions(elsewhere / "secret.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(elsewhere / "Image");
    testsupport::writeFileBytes(elsewhere / "Image" / "secret.txt", "secret");
    struct Case
    {
        const char* what;
        // Builds whatever stands at Image for the case, inside a page folder that is still empty.
        std::function<void(const fs::path& folder)> shape;
        const char* source;
    };
    const Case cases[] = {
        {"Image is a link to another folder",
         [&](const fs::path& folder) { fs::create_directory_symlink(elsewhere, folder / "Image"); },
         "Image\\secret.txt"},
        {"Image is a link to the process's own files",
         [](const fs::path& folder) { fs::create_directory_symlink("/proc/self", folder / "Image"); },
         "Image\\environ"},
        {"Image is a relative link leading out",
         [&](const fs::path& folder) {
             // A relative link is resolved from the directory that holds it, which is the page's
             // folder, so the target is worked out relative to that folder.
             fs::create_directory_symlink(fs::relative(elsewhere / "Image", folder), folder / "Image");
         },
         "Image/secret.txt"},
        {"Image is a file",
         [](const fs::path& folder) { testsupport::writeFileBytes(folder / "Image", "not a folder"); },
         "Image\\secret.txt"},
        {"the picture is a FIFO",
         [](const fs::path& folder) {
             fs::create_directories(folder / "Image");
             // Opening a FIFO for reading normally blocks until a writer comes, and none does
             // here; a parser that simply opened it would hang the test. A failed ASSERT leaves
             // only this lambda, not the test.
             ASSERT_EQ(::mkfifo((folder / "Image" / "pipe.dat").c_str(), 0600), 0);
         },
         "Image\\pipe.dat"},
        {"the picture is a link to a file beside it",
         [](const fs::path& folder) {
             // The target is an ordinary file in the same Image folder, so a picture that is a
             // link is refused wherever it leads.
             fs::create_directories(folder / "Image");
             testsupport::writeFileBytes(folder / "Image" / "real.dat", "secret");
             fs::create_symlink("real.dat", folder / "Image" / "link.dat");
         },
         "Image\\link.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case needs a new folder, because Image is a link in one, a file in another and a
        // directory in a third.
        const fs::path folder = testsupport::makeTempDir("page");
        c.shape(folder);
        testsupport::writeFileBytes(folder / "contact.html",
                                    "<title>Contacts</title><div class=\"main nc\"><div class=\"main-top\">"
                                    "<div class=\"main-pic\"><img src=\""
                                        + std::string(c.source)
                                        + "\" /></div></div><table><tr><td class=\"first-td\">First Name</td>"
                                          "<td class=\"second-td\">A</td></tr></table></div>Korvane Tessarin");
        const ContactMaps maps = readContacts(folder / "contact.html");
        ASSERT_EQ(maps.contacts.size(), 1u);
        // On failure the message shows up to 40 characters of what was read, enough to tell which
        // file was reached.
        EXPECT_TRUE(maps.contacts.begin()->second.photo.empty())
            << std::string(maps.contacts.begin()->second.photo.begin(), maps.contacts.begin()->second.photo.end())
                   .substr(0, 40);
    }
}

// A page read in the character set it declares.
TEST(ContactsImport, ReadsAPageInTheCharacterSetItDeclares)
{
    struct Case
    {
        const char* what;
        std::string page;
        uint32_t status;
        // An empty name marks a page that must be refused, in which case no contact is expected.
        std::wstring name;
    };
    const std::string body = "<div class=\"main nc\"><table><tr><td class=\"first-td\">First Name</td>"
                             "<td class=\"second-td\">\xC1lvarez</td></tr></table></div>Korvane Tessarin</body></html>";
    const auto utf16le = [](const std::u16string& text) {
        std::string bytes = "\xFF\xFE";
        for (char16_t c : text) {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        return bytes;
    };
    // The unknown character set makes the page unreadable; the parser does not fall back to a
    // guess, although the rest of the page is well formed.
    const Case cases[] = {
        {"Latin-1 in a Content-Type line",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">"
         "<title>Contacts</title></head><body>"
             + body,
         0, L"\u00C1lvarez"},
        {"Windows-1252 in a charset attribute",
         "<html><head><meta charset='windows-1252'><title>Contacts</title></head><body>" + body, 0, L"\u00C1lvarez"},
        {"UTF-16 with its byte order mark",
         utf16le(u"<html><head><title>Contacts</title></head><body><div class=\"main nc\"><table><tr>"
                 u"<td class=\"first-td\">First Name</td><td class=\"second-td\">\u00C1lvarez</td></tr>"
                 u"</table></div>Korvane Tessarin</body></html>"),
         0, L"\u00C1lvarez"},
        {"a character set nobody knows",
         "<html><head><meta charset=\"x-no-such-set\"><title>Contacts</title></head><body>" + body, ContactsUnreadable,
         L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ContactMaps maps = readContacts(writePage("contact.html", c.page), c.status);
        if (c.name.empty()) {
            EXPECT_TRUE(maps.contacts.empty());
            continue;
        }
        ASSERT_EQ(maps.contacts.size(), 1u);
        EXPECT_EQ(maps.contacts.begin()->second.firstName, c.name);
    }
}

TEST(ContactsImport, FindsNothingInPagesOfAnotherKindOrWithoutContacts)
{
    std::string notesTitle = testsupport::readFileBytes(goldenFolder() / "contact.html");
    // The 15 characters replaced are "<title>Contacts". Everything below the title stays a proper
    // contacts page, so the title alone decides.
    notesTitle.replace(notesTitle.find("<title>Contacts"), 15, "<title>Notes");
    EXPECT_TRUE(readContacts(writePage("a.html", notesTitle), ContactsNothingFound).contacts.empty());
    const fs::path empty = testsupport::makeTempDir("export");
    // Exporting no contacts succeeds and writes a page; reading that page then reports that
    // nothing was found, which is a different status from a page that is missing.
    ASSERT_EQ(CKvContactsParser().ExportContacts(wide(empty), L"", ContactMaps{}, nullptr), 0u);
    EXPECT_TRUE(readContacts(empty / "contact.html", ContactsNothingFound).contacts.empty());
    EXPECT_TRUE(readContacts(empty / "missing.html", ContactsUnreadable).contacts.empty());
}
