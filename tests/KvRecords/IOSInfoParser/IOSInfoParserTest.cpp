// The shared frame of the HTML exports: records and their uids, date texts,
// the recognition test, folders and resources.

#include "IOSInfoParser/IOSInfoParser.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "support/ExportPages.h"
#include "support/TimeZone.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace exportpages;

// The three records are of different kinds yet get consecutive uids, so one counter serves them
// all. The checks hold only while no other record is created between them.
TEST(ExportRecords, UidsRiseAcrossKindsAndCopiesKeepThem)
{
    Notes_NoteRecord first;
    Bookmarks_FolderRecord second;
    Contacts_PhoneNumberRecord third;
    EXPECT_EQ(second.uid.toInt(), first.uid.toInt() + 1);
    EXPECT_EQ(third.uid.toInt(), first.uid.toInt() + 2);
    EXPECT_EQ(third.typeCode, 0x1D01u);
    EXPECT_EQ(second.typeCode, 0x1400u);

    first.setIdTextFromUid();
    first.title = L"kept";
    NoteMap notes;
    insertRecord(notes, first);
    // Copying takes over the uid instead of drawing a new one, so the copy stands for the same
    // record.
    Notes_NoteRecord copy = first;
    copy.title = L"changed";
    EXPECT_EQ(copy.uid, first.uid);
    EXPECT_EQ(copy.idText, std::to_wstring(first.uid.toInt()));
    // The map is keyed by uid, and the copy's uid is already there, so this insert leaves the map
    // as it was.
    insertRecord(notes, copy);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes.begin()->second.title, L"kept") << "a uid already in the map keeps its record";
}

TEST(ExportDates, TextToDateFillsOnlyTheFieldsTheTextGives)
{
    // The expected values follow std::tm: months count from 0 and years from 1900, so "12-25-2015"
    // gives month 11, day 25 and year 115.
    struct Case
    {
        const char* text;
        int mon, mday, year, hour, min, sec;
    };
    // Every case starts from a date of 9-9-2009 09:09:09 (years since 1900 = 109).
    const Case cases[] = {
        {"12-25-2015", 11, 25, 115, 9, 9, 9},
        {"02-29", 1, 29, 109, 9, 9, 9}, // the year stays
        {"01-05-1850", 0, 5, 0, 9, 9, 9}, // before 1900 reads as 1900
        {"07-03-1980 13:45:59", 6, 3, 80, 13, 45, 59},
        {"00-00", 0, 0, 109, 9, 9, 9}, // month never below 0
        {"x1-2y", 0, 2, 109, 9, 9, 9}, // tokens without leading digits read 0
        {"123456789012-1", 8, 9, 109, 9, 9, 9}, // separators and length fit no field
        {"", 8, 9, 109, 9, 9, 9},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh date, because fields that the text does not give keep their old
        // values; those show up as 9, as 8 for the month and as 109 for the year.
        std::tm d = date(2009, 9, 9);
        d.tm_hour = d.tm_min = d.tm_sec = 9;
        textToDate(c.text, d);
        EXPECT_EQ(d.tm_mon, c.mon) << c.text;
        EXPECT_EQ(d.tm_mday, c.mday) << c.text;
        EXPECT_EQ(d.tm_year, c.year) << c.text;
        EXPECT_EQ(d.tm_hour, c.hour) << c.text;
        EXPECT_EQ(d.tm_min, c.min) << c.text;
        EXPECT_EQ(d.tm_sec, c.sec) << c.text;
    }
}

TEST(ExportDates, DateToTextWritesTheFormsThatTextToDateReads)
{
    std::tm full = date(1980, 7, 3);
    full.tm_hour = 8;
    full.tm_min = 5;
    full.tm_sec = 1;
    EXPECT_EQ(dateToText(full, false), "07-03-1980 08:05:01");
    EXPECT_EQ(dateToText(full, true), "07-03-1980");
    // Year 0 stands for a date without a year, such as a birthday with only month and day. The
    // short form leaves the year out, while the form with a time writes it as 1900.
    EXPECT_EQ(dateToText(date(0, 7, 3), true), "07-03");
    EXPECT_EQ(dateToText(date(0, 7, 3), false), "07-03-1900 00:00:00");
    EXPECT_EQ(dateToText(date(1980, 7, 0), true), "") << "a date without a day is not written";
    // Taken by value because mktime() below may change its argument. The first date has an hour
    // and is written with its time; the other two are written as dates only.
    for (std::tm written : {full, date(0, 12, 31), date(2024, 2, 29)}) {
        // "12-31" carries no year, so the date read into must already have the empty one for the
        // two to match.
        std::tm read = emptyDate();
        textToDate(dateToText(written, written.tm_hour == 0), read);
        // Comparing the times that mktime() makes of both covers all the date and time fields at
        // once.
        EXPECT_EQ(std::mktime(&read), std::mktime(&written)) << dateToText(written, false);
    }
}

TEST(ExportDates, TimesRoundTripThroughLocalTextsInSummerAndWinter)
{
    // The hours expected below need a zone with summer time: UTC+2 in July and UTC+1 in January.
    testsupport::setTimeZone("Europe/Berlin");
    constexpr int64_t summer = 1593597600; // 2020-07-01 10:00:00 UTC, 12:00 summer time
    constexpr int64_t winter = 1578830400; // 2020-01-12 12:00:00 UTC
    // A variable, not the constant itself, since timeToText() takes its argument by reference and
    // writes the current time into it when it is 0.
    int64_t t = summer;
    EXPECT_EQ(timeToText(t), "07-01-2020 12:00:00");
    // Read as winter time, 12:00 would be 11:00 UTC and the result 3600 seconds too late.
    EXPECT_EQ(textToTime("07-01-2020 12:00:00"), summer) << "summer time is read as summer time";
    t = winter;
    EXPECT_EQ(textToTime(timeToText(t)), winter);
    EXPECT_EQ(localDateText(summer), "2020/07/01");
    EXPECT_EQ(localTimeText(summer), "12:00:00");

    // Taken before the call, so the time filled in can be equal or later but never earlier.
    const int64_t before = std::time(nullptr);
    int64_t zero = 0;
    const std::string now = timeToText(zero);
    EXPECT_GE(zero, before) << "a time of 0 becomes the current time";
    EXPECT_EQ(textToTime(now), zero);
    EXPECT_GE(textToTime(""), before);
    // The year of this time is too large for the int in std::tm, so no calendar fields can be made
    // and the text stays empty.
    int64_t beyond = INT64_MAX;
    EXPECT_EQ(timeToText(beyond), "") << "a time without a calendar form";
}

// Recognition has two separate conditions: the keyword, matched with case, must stand in the first
// title, and a full product name may stand anywhere in the page, even in a comment. Tag names
// match without regard to case. A title that is never closed still counts, and a product name
// inside it serves as the page's text.
TEST(ExportRecognition, TheFirstTitleMustHoldTheKeywordAndTheTextAProductName)
{
    struct Case
    {
        const char* page;
        bool recognised;
    };
    const Case cases[] = {
        {"<html><head><title>Notes</title></head><body>Korvane Tessarin</body></html>", true},
        {"<HTML><TITLE lang=en>My Notes</TITLE><p>Korvane Lumbrell</p>", true},
        {"<title>Notes</title><!-- Korvane Lumbrell -->", true},
        {"<title>Bookmarks</title><p>Notes</p><p>Korvane Tessarin</p>", false}, // the keyword only in the text
        {"<title>Notes</title><p>Korvane</p>", false},
        {"<title>notes</title>Korvane Tessarin", false},
        {"<titles>Notes</titles>Korvane Tessarin", false},
        {"Notes Korvane Tessarin", false},
        {"<title>Notes", false}, // no product name
        {"<title>Notes Korvane Tessarin", true},
    };
    const CKvNotesParser parser;
    for (const Case& c : cases) {
        EXPECT_EQ(parser.canParseText(c.page), c.recognised) << c.page;
        // The same page is also tested from a file, so that both ways of asking must give the same
        // answer.
        EXPECT_EQ(parser.CanParse(wide(writePage("n.html", c.page))), c.recognised) << c.page;
    }
    // A page that cannot be opened is simply not recognised.
    EXPECT_FALSE(parser.CanParse(L"/no/such/page.html"));
}

TEST(ExportFolders, MakeFolderReportsWhetherTheFolderExists)
{
    const fs::path base = testsupport::makeTempDir("folders");
    // All missing levels are made in one call; the trailing slash and the non-ASCII name must not
    // disturb that.
    EXPECT_TRUE(makeFolder((base / "a" / "b\u00e9" / "c").string() + "/"));
    EXPECT_TRUE(fs::is_directory(base / "a" / "b\u00e9" / "c"));
    // A regular file where a folder is needed blocks the path, so the folder below it cannot be
    // made and the result is false.
    testsupport::writeFileBytes(base / "file", "x");
    EXPECT_FALSE(makeFolder((base / "file" / "sub").string()));
}

TEST(ExportFolders, TheResourceFolderIsResBesideTheProgramsFolder)
{
    // On Linux this link leads to the running program. One parent_path() gives the program's
    // folder and the second the folder around it: /x/bin/app leads to /x/res.
    const fs::path res = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
    EXPECT_EQ(exportResourceFolder(), wide(res) + L"/");
    EXPECT_TRUE(fs::is_regular_file(res / "HtmlImage" / "AboutLogo_small.png"));
}

// Continuation pages are "name-N.ext" with N from 2 without a leading zero
// and at most nine digits; every other name begins a series of its own.
TEST(ExportSeries, APageNameTellsItsSeriesAndItsPlaceInIt)
{
    // The first page and number expected for a path. A page that begins its own series gives an
    // empty first page and the number 1.
    struct Case
    {
        const char* path;
        const char* first; // "" for a page that begins its series
        int number;
    };
    // Only the last part of the path counts, and in it only the digits right before the extension:
    // a "-2" in a folder's name or before ".backup" is no page number. A dot in a folder's name
    // starts no extension, and a number needs a name in front of it.
    const Case cases[] = {
        {"/pc/Notes/notes-2.html", "/pc/Notes/notes.html", 2},
        {"/pc/Notes/notes-10.html", "/pc/Notes/notes.html", 10},
        {"/pc/Notes/notes-999999999.html", "/pc/Notes/notes.html", 999999999},
        {"/pc/Notes/my-notes-3.html", "/pc/Notes/my-notes.html", 3},
        {"/pc/Notes.d/notes-4", "/pc/Notes.d/notes", 4},
        {"notes-2.htm", "notes.htm", 2},
        {"/pc/Notes/notes.html", "", 1},
        {"/pc/Notes/notes-1.html", "", 1},
        {"/pc/Notes/notes-0.html", "", 1},
        {"/pc/Notes/notes-02.html", "", 1},
        {"/pc/Notes/notes-0002.html", "", 1},
        {"/pc/Notes/notes-1000000000.html", "", 1},
        {"/pc/Notes/notes-.html", "", 1},
        {"/pc/Notes/-2.html", "", 1},
        {"/pc/Notes/notes-2x.html", "", 1},
        {"/pc/Notes/notes-+2.html", "", 1},
        {"/pc/Notes/notes- 2.html", "", 1},
        {"/pc/Notes-2/notes.html", "", 1},
        {"/pc/Notes/notes-2.backup.html", "", 1},
    };
    for (const Case& c : cases) {
        // No page has the number -7, so the check below also fails if the number is left unset for
        // a page that begins a series.
        int number = -7;
        EXPECT_EQ(firstPageOfSeries(c.path, &number), c.first) << c.path;
        EXPECT_EQ(number, c.number) << c.path;
        // The way back exists only for continuation pages: "notes.html" and 10 must give
        // "notes-10.html" again.
        if (*c.first) {
            EXPECT_EQ(seriesPagePath(c.first, c.number), c.path) << "the first page and the number name the page";
        }
    }
}

// A series runs from the page given through the regular files beside it
// numbered after it, in number order: a gap, a folder or a link is passed
// over, not the end of it.
TEST(ExportSeries, ASeriesRunsThroughTheRegularPagesNumberedAfterThePageGiven)
{
    const fs::path folder = testsupport::makeTempDir("series");
    for (const char* name : {"notes.html", "notes-2.html", "notes-3.html", "notes-5.html", "notes-02.html",
                             "notes-12.html", "notes-4.htm", "other-4.html"})
        testsupport::writeFileBytes(folder / name, "<title>Notes</title>");
    // Returns bare file names to keep the expected lists short, after checking that each page lies
    // in the same folder.
    const auto series = [&](const char* name) {
        std::vector<std::string> names;
        for (const std::string& page : exportPageSeries((folder / name).string())) {
            EXPECT_EQ(fs::path(page).parent_path(), folder) << page;
            names.push_back(fs::path(page).filename().string());
        }
        return names;
    };
    using Names = std::vector<std::string>;
    // The order is by value: as text, "notes-12" would come before "notes-2". The missing page 4
    // does not end the series, and the names with "02", another extension or another stem stay
    // out.
    EXPECT_EQ(series("notes.html"),
              (Names{"notes.html", "notes-2.html", "notes-3.html", "notes-5.html", "notes-12.html"}));
    // A series can be entered in the middle; the pages before the one given are left out.
    EXPECT_EQ(series("notes-3.html"), (Names{"notes-3.html", "notes-5.html", "notes-12.html"}));
    EXPECT_EQ(series("notes-12.html"), (Names{"notes-12.html"}));
    // With its leading zero this is no continuation page but the first of a series of its own,
    // which has no further pages.
    EXPECT_EQ(series("notes-02.html"), (Names{"notes-02.html"}));

    fs::remove(folder / "notes-3.html");
    fs::create_directory(folder / "notes-3.html");
    // The file has to go first, as create_symlink() fails when the name is taken.
    fs::remove(folder / "notes-2.html");
    // The link leads to a page that is in the series itself, so following it would read the same
    // content twice.
    fs::create_symlink(folder / "notes-5.html", folder / "notes-2.html");
    EXPECT_EQ(series("notes.html"), (Names{"notes.html", "notes-5.html", "notes-12.html"}))
        << "a folder and a link are no pages";
}

// The pages after a page, as the folder lists them: every kind of entry
// with its number, in number order, from one read of the folder whatever
// the numbers are.
TEST(ExportSeries, ThePagesAfterAPageComeFromTheFolderListingInNumberOrder)
{
    const fs::path folder = testsupport::makeTempDir("listed");
    // With numbers this far apart, trying one number after another would take up to a billion
    // lookups; a listing needs just the entries that exist.
    for (const char* name : {"x.html", "x-999999999.html", "x-99999999.html", "x-7.html"})
        testsupport::writeFileBytes(folder / name, "page");
    // A folder with a fitting name is listed here too; leaving out what is not a regular file is
    // up to exportPageSeries().
    fs::create_directory(folder / "x-8.html");
    const auto after = [&](const char* name) {
        std::vector<std::pair<std::string, int>> pages;
        for (const SeriesPage& page : seriesPagesAfter((folder / name).string()))
            pages.emplace_back(fs::path(page.path).filename().string(), page.number);
        return pages;
    };
    using Pages = std::vector<std::pair<std::string, int>>;
    // The page asked about is not in the result itself, unlike in exportPageSeries(), which starts
    // with it.
    EXPECT_EQ(
        after("x.html"),
        (Pages{{"x-7.html", 7}, {"x-8.html", 8}, {"x-99999999.html", 99999999}, {"x-999999999.html", 999999999}}));
    EXPECT_EQ(after("x-99999999.html"), (Pages{{"x-999999999.html", 999999999}}));
    // After the highest number there is nothing left, which gives an empty list.
    EXPECT_TRUE(after("x-999999999.html").empty());
}
