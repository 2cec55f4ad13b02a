// Recognising a folder of PC files: which are the program's own exports, of
// which kind, with how many items.

#include "IOSInfoParser/HtmlDocument.h"
#include "IOSInfoParser/KvBookmarkParser.h"
#include "IOSInfoParser/KvContactsParser.h"
#include "IOSInfoParser/KvHtmlInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "support/ExportPages.h"

#include "support/TimeBudget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace exportpages;
using kvrecords::html::MaxPageNodes;

namespace {

// The processor time this thread has used.
std::chrono::nanoseconds threadTime()
{
    // This clock stands still while the thread sleeps or waits, and it does not include other
    // threads. Only the difference between two readings on the same thread is of use.
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// Gives the different parsers one way to produce a page: write gets a new temporary folder as a
// wide path, and the bytes of the named page in it are returned. Other files the export leaves
// there are ignored.
std::string exported(const std::function<uint32_t(const std::wstring&)>& write, const char* page)
{
    const fs::path folder = testsupport::makeTempDir("export");
    EXPECT_EQ(write(wide(folder)), 0u) << page;
    return testsupport::readFileBytes(folder / page);
}

} // namespace

TEST(HtmlExportRecognition, SortsAFolderOfFilesByKindAndCount)
{
    // 3 folders and 10 bookmarks.
    BookmarkFolderMap folders;
    BookmarkMap bookmarks;
    const Bookmarks_FolderRecord a = folder(L"A");
    const Bookmarks_FolderRecord b = folder(L"B", &a);
    const Bookmarks_FolderRecord c = folder(L"C");
    for (const auto& f : {a, b, c})
        insertRecord(folders, f);
    // The remainder spreads the bookmarks: 0, 3, 6 and 9 go to the top, 1, 4 and 7 into B, and 2,
    // 5 and 8 into C. Folder A holds only folder B. The expected count of 13 is these 10 plus the
    // 3 folders.
    for (int i = 0; i < 10; ++i)
        insertRecord(bookmarks, bookmark(L"B" + std::to_wstring(i), L"https://example.org/" + std::to_wstring(i),
                                         i % 3 == 0   ? nullptr
                                         : i % 3 == 1 ? &b
                                                      : &c));
    const std::string bookmarkPage = exported(
        [&](const std::wstring& f) { return CKvBookmarkParser().ExportBookmark(f, L"", folders, bookmarks, nullptr); },
        "safari_bookmark.html");
    const std::string contactPage = testsupport::readFileBytes(goldenFolder() / "contact.html");
    const std::string emptyContacts = exported(
        [](const std::wstring& f) { return CKvContactsParser().ExportContacts(f, L"", ContactMaps{}, nullptr); },
        "contact.html");
    NoteMap notes = goldenNotes();
    // The added note carries the words that title the other two kinds of page, so a search through
    // the whole text would pick the wrong kind. It also brings the count of notes to 4.
    insertRecord(notes, note(L"Bookmarks", 1, 1, L"Bookmarks and Contacts to sort"));
    const std::string notePage = exported(
        [&](const std::wstring& f) { return CKvNotesParser().ExportNotes(f, L"", notes, nullptr); }, "notes.html");
    std::string siblingNotes = notePage;
    // Both names are 16 characters long, so only the product line changes and the rest of the page
    // stays the same.
    siblingNotes.replace(siblingNotes.find("Korvane Tessarin"), 16, "Korvane Lumbrell");

    struct Case
    {
        const char* name;
        std::string page;
        // The quick form is called without a count and the full form with one. Here -1 stands for
        // a refused file and also for an output left as it was.
        int quickType, fullType, count;
    };
    // The ending is matched without regard to case, yet "notes.html.bak" and "notes" are refused
    // despite a proper page inside. The title and the product's name are both needed: "body.html"
    // lacks the right title, "other.html" the name. The binary page states its length, 3 bytes
    // plus the 20 of the title element, because its first byte is zero.
    const Case cases[] = {
        {"safari_bookmark.html", bookmarkPage, DT_SafariBookmark, DT_SafariBookmark, 13},
        {"contact.htm", contactPage, DT_Contact, DT_Contact, 2},
        {"NOTES.HTM", notePage, DT_Note, DT_Note, 4}, // a note speaks of bookmarks and contacts
        {"sibling.Html", siblingNotes, DT_Note, DT_Note, 4},
        {"empty.html", emptyContacts, DT_Contact, -1, -1}, // an export without contacts: no items to take
        {"notes.html.bak", notePage, -1, -1, -1},
        {"notes", notePage, -1, -1, -1},
        {"body.html", "<title>Home</title><p>Notes</p><p>Korvane Tessarin</p>", -1, -1, -1},
        {"other.html", "<title>Notes</title><table><tr><td>x</td></tr></table>", -1, -1, -1},
        {"binary.html", std::string("\0\xff\xfe<title>Notes</title>", 23), -1, -1, -1},
    };
    const fs::path folder = testsupport::makeTempDir("pc");
    for (const Case& c : cases) {
        testsupport::writeFileBytes(folder / c.name, c.page);
        // Starting from -1 lets the check below prove that a refused file leaves the output
        // untouched.
        int quickType = -1;
        EXPECT_EQ(CKvHtmlInfoParser().ParseHtml(wide(folder / c.name), &quickType), c.quickType >= 0) << c.name;
        EXPECT_EQ(quickType, c.quickType) << c.name;
        int fullType = -1;
        int count = -1;
        // For the export without contacts the two forms differ: the quick one reports its kind,
        // while the full one refuses it because there is nothing to count.
        EXPECT_EQ(CKvHtmlInfoParser().ParseHtml(wide(folder / c.name), &fullType, &count), c.fullType >= 0) << c.name;
        EXPECT_EQ(fullType, c.fullType) << c.name;
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(HtmlExportRecognition, TakesNoFileTooLargeForAnExportOrThatCannotBeRead)
{
    const fs::path folder = testsupport::makeTempDir("pc");
    std::string page = testsupport::readFileBytes(goldenFolder() / "notes.html");
    // Spaces before the closing tag leave the content a proper notes page, so its size is the one
    // reason to refuse it.
    page.insert(page.find("</body>"), std::string(MaxExportPageBytes, ' '));
    testsupport::writeFileBytes(folder / "big.html", page);
    // The same two variables go through all the calls, so the checks at the end show that none of
    // the refusals wrote to them.
    int type = -1;
    int count = -1;
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "big.html"), &type));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "big.html"), &type, &count));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder / "missing.html"), &type, &count));
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(wide(folder), &type, &count)) << "a folder";
    EXPECT_FALSE(CKvHtmlInfoParser().ParseHtml(L"", &type));
    EXPECT_EQ(type, -1);
    EXPECT_EQ(count, -1);
}

// Pages made to take the parser's time, each as large as a page may be or
// as the fault needs: every one is read or refused within seconds, by both
// forms of the recognition.
TEST(HtmlExportRecognition, AnyPageUpToTheSizeLimitIsReadOrRefusedWithinSeconds)
{
    ContactMaps many;
    for (int i = 0; i < 9000; ++i) {
        Contacts_ContactRecord contact;
        // The id text is set before the phone number is made, because a detail names its contact
        // by that text.
        contact.setIdTextFromUid();
        contact.firstName = L"First" + std::to_wstring(i);
        contact.lastName = L"Last";
        contact.company = L"Company";
        insertRecord(many.contacts, contact);
        insertRecord(many.phoneNumbers, labelled<Contacts_PhoneNumberRecord>(contact, L"home", L"+49 30 1"));
    }
    const std::string contacts = exported(
        [&](const std::wstring& f) { return CKvContactsParser().ExportContacts(f, L"", many, nullptr); },
        "contact.html");
    // Leaves 200 bytes for the title and the product's name. The cases subtract more for their own
    // extra tags: 100 "<span>" take 600 bytes, and 300 fewer "</x>" of 4 bytes free 1200.
    const std::size_t room = MaxExportPageBytes - 200;
    struct Case
    {
        const char* what;
        std::string page;
        int type; // of the full form; -1 refused
        int count;
    };
    // Each made-up page carries a proper title and the product's name, so it cannot be turned away
    // for lacking either and has to be dealt with by the parser itself.
    const Case cases[] = {
        {"the program's own contacts page of 9000 contacts", contacts, DT_Contact, 9000},
        {"80,000 self-closed divisions in a contacts page",
         "<title>Contacts</title>" + repeated("<div/>", 80000) + "Korvane Tessarin", -1, 0},
        {"a bookmarks page of 300,000 self-closed lists",
         "<title>Bookmarks</title><div class=main>" + repeated("<dl/>", 300000) + "</div>Korvane Tessarin", -1, 0},
        {"text under a formatting element below deep nesting",
         "<title>Notes</title><b>" + repeated("<div>", 100) + std::string(room - 800, 'x') + "Korvane Tessarin", -1, 0},
        {"end tags that close nothing below deep nesting",
         "<title>Notes</title>" + repeated("<span>", 100) + repeated("</x>", room / 4 - 300) + "Korvane Tessarin", -1,
         0},
        {"start tags of unknown elements, each closed",
         "<title>Notes</title>" + repeated("<x></x>", room / 7 - 100) + "Korvane Tessarin", -1, 0},
        {"as many elements as a page may make, each with its text",
         "<title>Notes</title>" + repeated("<b>" + std::string(9, 'y') + "</b>", MaxPageNodes - 10)
             + "Korvane Tessarin",
         -1, 0},
        {"comments", "<title>Notes</title>" + repeated("<!---->", room / 7 - 100) + "Korvane Tessarin", -1, 0},
    };
    const fs::path folder = testsupport::makeTempDir("pc");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A page above the limit would be refused for its size, and the time measured would say
        // nothing about parsing.
        ASSERT_LE(c.page.size(), MaxExportPageBytes);
        testsupport::writeFileBytes(folder / "page.html", c.page);
        // The work of this thread, whatever else the machine runs meanwhile.
        const auto started = threadTime();
        int quickType = -1;
        // The answer of the quick form is not checked here; the call is made so that its time is
        // included.
        CKvHtmlInfoParser().ParseHtml(wide(folder / "page.html"), &quickType);
        int type = -1;
        // Starts at 0 and not at -1, which is why the refused cases in the table expect a count of
        // 0.
        int count = 0;
        EXPECT_EQ(CKvHtmlInfoParser().ParseHtml(wide(folder / "page.html"), &type, &count), c.type >= 0);
        const auto took = threadTime() - started;
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(count, c.count);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
        // The type behind count() differs between platforms, so it is cast to match the %lld in
        // the format.
        std::printf("%s: %zu bytes, both forms %lld ms of processor time\n", c.what, c.page.size(),
                    static_cast<long long>(ms));
        EXPECT_LT(took, testsupport::timeBudget(std::chrono::seconds(10))) << ms << " ms";
    }
}

// A FIFO named like a page is refused at once by both forms, as is a device.
TEST(HtmlExportRecognition, RefusesAFifoNamedLikeAPageWithoutWaiting)
{
    const fs::path folder = testsupport::makeTempDir("pc");
    const fs::path fifo = folder / "notes.html";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The recognition runs in a thread of its own, so a call stuck in open() can be noticed and
    // released instead of hanging the test.
    std::promise<bool> answer;
    std::future<bool> answered = answer.get_future();
    std::thread reader([&] {
        int quickType = -1;
        int type = -1;
        int count = 0;
        const bool quick = CKvHtmlInfoParser().ParseHtml(wide(fifo), &quickType);
        const bool full = CKvHtmlInfoParser().ParseHtml(wide(fifo), &type, &count);
        // The answer is set once, after both forms have returned, so a wait in either of them
        // shows up as a missing answer.
        answer.set_value(quick || full);
    });
    const bool inTime = answered.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // Lets readers stuck in open() go: a writer comes and leaves, as often as they wait.
    for (int i = 0; !inTime && i < 30 && answered.wait_for(std::chrono::seconds(1)) != std::future_status::ready; ++i)
        if (const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close(writer);
    // The thread uses local variables by reference and must end before they go; destroying a
    // std::thread that was not joined would end the program.
    reader.join();
    EXPECT_TRUE(inTime) << "the recognition waited for a writer of the FIFO";
    // False means that neither form took the FIFO for an export. A future's value can be fetched
    // only once, so the timing was tested through wait_for().
    EXPECT_FALSE(answered.get());
}
