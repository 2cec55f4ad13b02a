#pragma once

// CKvIOSInfoParser: what the bookmark, contact and note pages share: the
// recognition test, the page head and tail, the writing of one page, the
// resource copies into the export's Image folder, the statuses and the
// date texts of the pages.
//
// A page is one UTF-8 text: head, one block per record, tail, within what
// the readers take; the records that do not fit continue on the next page
// of the series. Pages are written under temporary names beside the final
// ones and put in their places together when complete, so an export
// replaces an older series instead of adding to it, and no half-written
// page is ever left under a page's name.

#include "DataType.h"
#include "IOSInfo/TaskProgressHelpers.h"
#include "IOSInfoParser/ExportRecords.h"
#include "IOSInfoParser/TextHelpers.h"
#include "RecordLog.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvrecords::html {
class HtmlPage;
class ParseCost;
} // namespace kvrecords::html

// Statuses of the readers and writers: 0, or (place << 16) | code, where the
// place names the failing check.
enum ExportStatusCode : uint32_t
{
    ExportWriteFailed = 1,
    ExportReadFailed = 4,
    ExportStopped = 0x11,
    ExportNothingFound = 0x28,
};

constexpr uint32_t exportStatus(unsigned place, ExportStatusCode code)
{
    return (static_cast<uint32_t>(place) << 16) | code;
}

// The log line of a failed check: "error <source> <place> ,err=0x<status> ...".
inline void logExportFailure(const wchar_t* source, uint32_t status)
{
    kvrecords::logCheckFailure(source, status >> 16, status);
}

// Largest page the readers and the recognition read. The writers keep
// every page within it, and within the parse limits of HtmlDocument.h,
// continuing a category on further pages of its series when one page would
// pass them.
constexpr std::size_t MaxExportPageBytes = std::size_t{16} << 20;
// Largest contact picture taken from a page's Image folder.
constexpr std::size_t MaxContactPhotoBytes = std::size_t{16} << 20;

// Texts that the pages share, each with its line end.
namespace pagetext {
inline constexpr std::string_view XhtmlDoctype = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                                                 "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n";
inline constexpr std::string_view ContentType =
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n";
// Shows the logo that every export copies to Image/logo.dat.
inline constexpr std::string_view LogoRule =
    ".logo { background: url(image/logo.dat) no-repeat 0 13px; padding-left: 8px; width: 24px; height: 50px; "
    "display: inline-block;}\r\n";
inline constexpr std::string_view Footer = "<div class=\"main bt\">\r\n"
                                           "<p><span class=\"logo\">&nbsp;</span>Korvane Tessarin</p>\r\n"
                                           "</div>\r\n";

// The pieces one after the other.
std::string joined(std::initializer_list<std::string_view> pieces);
} // namespace pagetext

// Pages of one export: the first page ("contact.html") is followed by
// "contact-2.html", "contact-3.html", ... beside it when its records do not
// fit on one page. Each page is whole (head, records, tail) and reads on its
// own; read one after the other into the same maps they give the records of
// the export in order.

// The page numbered n (2 and above) of the series that firstPage begins.
std::string seriesPagePath(const std::string& firstPage, int n);
// The first page of the series whose page path is, and path's number in
// it; empty and 1 when path names no continuation page ("name-N.ext" with
// N from 2, no leading zero).
std::string firstPageOfSeries(const std::string& path, int* number = nullptr);
// A page of a series after the page it was looked up from.
struct SeriesPage
{
    std::string path;
    int number; // 2 and above
};
// The pages of path's series numbered after path's own number, in number
// order, as one read of the folder lists them, whatever they are (regular
// files, links, FIFOs, folders); gaps in the numbers are left as they are.
// keepGoing, when given, is asked every few thousand names; the listing
// ends with what it found once it answers false.
std::vector<SeriesPage> seriesPagesAfter(const std::string& path, const std::function<bool()>& keepGoing = {});
// path followed by the pages after it in its series that are regular
// files beside it, in number order (over gaps).
std::vector<std::string> exportPageSeries(const std::string& path);

// The resources copied into exports, below the resource folder.
extern const wchar_t* const LogoResource; // to "logo.dat" of every export
extern const wchar_t* const DefaultPhotoResource; // to "photo.dat" for contacts without a picture

class CKvIOSInfoParser
{
public:
    virtual ~CKvIOSInfoParser();
    CKvIOSInfoParser(const CKvIOSInfoParser&) = delete;
    CKvIOSInfoParser& operator=(const CKvIOSInfoParser&) = delete;

    // Whether the first title of the text holds the section keyword (the
    // text may be the beginning of a page alone).
    bool titleNamesSection(std::string_view page) const;
    // Whether the file looks like a page of this kind: the first title
    // holds the section keyword and the text names the program or its
    // sibling product. False for a file that cannot be read or is larger
    // than MaxExportPageBytes.
    bool CanParse(const std::wstring& path) const;
    // The same test on a page's bytes.
    bool canParseText(std::string_view page) const;

    // The page from its start up to and including the heading.
    virtual std::string getHtmlHead(const std::string& heading) const;
    // The page's closing text with the footer.
    virtual std::string getHtmlTail() const;

    // Starts a new series at the output path with the head of its first
    // page: the title, a space and the section keyword, or the keyword alone
    // for an empty title.
    bool writeHtmlHead(const std::wstring& title);
    // Copies resource folder + source to image folder + target; false when
    // the copy failed.
    bool copyResource(const std::wstring& source, const std::wstring& target) const;
    // Copies the logo to the image folder as "logo.dat". The pages' style
    // looks for it in "image/": where file names tell case apart, "image" is
    // a link to the image folder beside it, so that a page keeps one folder.
    void copyLogo() const;

    const std::string& sectionKeyword() const { return m_sectionKeyword; }
    // The program's resource folder, ending with "/"; empty when unknown.
    const std::wstring& resourceFolder() const { return m_resourceFolder; }
    // The Image folder of the last export, ending with "/".
    const std::wstring& imageFolder() const { return m_imageFolder; }
    // The page of the last export.
    const std::string& outputPath() const { return m_outputPath; }
    // A record of the last export that its page does not hold, and why.
    struct FailedRecord
    {
        CKvID uid;
        uint32_t status;
    };
    // Every one of them (every record when no page was written).
    const std::vector<FailedRecord>& failedRecords() const { return m_failedRecords; }

protected:
    explicit CKvIOSInfoParser(std::string sectionKeyword);

    enum class Appended
    {
        Done,
        Failed, // the page could not be written
        TooLarge, // the text does not fit on a page of its own
    };
    // Appends a record's text to the series begun by writeHtmlHead. When the
    // page would then pass what the readers take (with closingAfter and the
    // tail after the text), the page is ended first with closingBefore and
    // the tail, and the next page begun with its head and reopening: the
    // texts that close and reopen what is open before the text (a bookmark
    // folder), empty for records that stand alone.
    Appended appendRecord(const std::string& text, const std::string& closingAfter = {},
                          const std::string& closingBefore = {}, const std::string& reopening = {});
    // Appends the last text and puts the pages in place of the output path
    // and its continuation pages, removing continuation pages of an older
    // series beyond them; false, with the pages dropped, when either fails.
    bool finishPage(const std::string& lastText);
    // Drops the pages begun; the output path keeps what it held.
    void abandonPage();

    // Makes folder and its Image folder and points the image folder and the
    // output path (folder + "/" + pageName) at them.
    void prepareExportFolder(const std::wstring& folder, const char* pageName);

    // A writer's statuses for its failures, and what it reports under.
    struct ExportFailures
    {
        const wchar_t* source; // named in the log lines
        int32_t dataType; // of the counts and failed items
        uint32_t head;
        uint32_t stopped;
        uint32_t record; // a record's text could not be added, or does not fit on a page
        uint32_t tail;
        uint32_t unwritable; // a record had no text (what it needs beside the page could not be written)
    };

    // Writes one page: the head, the text of each record in map order, the
    // logo and the tail. textOf gives a record's text, or nothing when the
    // record cannot be written (it is left out and reported failed; the
    // others go on). A record whose text cannot be added, and every one
    // after it, is reported failed; so is every record not reached when
    // the progress block stops the work. Returns the last failure; the
    // records left out are in failedRecords().
    template <typename Record, typename TextOf, typename NameOf>
    uint32_t writeRecordPage(const std::wstring& title, const RecordMap<Record>& records,
                             const ExportFailures& failures, TextOf&& textOf, NameOf&& nameOf);

    // Reports a record of the export failed: its name to the progress
    // block, its uid and status to failedRecords().
    void reportFailedRecord(int32_t dataType, const iRecordNode& record, const std::wstring& name, uint32_t status);

    TaskProgressBlock* m_progress = nullptr;
    std::wstring m_resourceFolder;
    std::wstring m_imageFolder;
    std::string m_outputPath;
    std::vector<FailedRecord> m_failedRecords;

private:
    class PageFile;

    // Begins the next page of the series with its head and opening.
    bool beginPage(const std::string& opening);
    bool appendText(const std::string& text);
    // Whether the current page stays within the readers' limits with text
    // and then closing and the tail after it; cost receives its cost with text.
    bool fits(const std::string& text, const std::string& closing, kvrecords::html::ParseCost& cost) const;

    const std::string m_sectionKeyword;
    // The pages written, the current one last, put in place together.
    std::vector<std::unique_ptr<PageFile>> m_pages;
    std::string m_heading;
    std::string m_tail;
    std::size_t m_pageBytes = 0;
    bool m_pageHoldsRecords = false;
    std::unique_ptr<kvrecords::html::ParseCost> m_pageCost;
};

template <typename Record, typename TextOf, typename NameOf>
uint32_t CKvIOSInfoParser::writeRecordPage(const std::wstring& title, const RecordMap<Record>& records,
                                           const ExportFailures& failures, TextOf&& textOf, NameOf&& nameOf)
{
    m_failedRecords.clear();
    if (!writeHtmlHead(title)) {
        abandonPage();
        logExportFailure(failures.source, failures.head);
        for (const auto& entry : records)
            reportFailedRecord(failures.dataType, entry.second, nameOf(entry.second), failures.head);
        return failures.head;
    }
    uint32_t status = 0;
    bool failing = false;
    for (const auto& entry : records) {
        const Record& record = entry.second;
        if (!failing && !isTaskRunning(m_progress)) {
            status = failures.stopped;
            logExportFailure(failures.source, status);
            failing = true;
        }
        if (failing) {
            reportFailedRecord(failures.dataType, record, nameOf(record), status);
            continue;
        }
        const std::optional<std::string> text = textOf(record);
        addProgressItemIndex(m_progress, 1);
        addProgressDone(m_progress, 1);
        const Appended appended = text ? appendRecord(*text) : Appended::Failed;
        if (!text) {
            status = failures.unwritable;
            logExportFailure(failures.source, status);
            reportFailedRecord(failures.dataType, record, nameOf(record), status);
        } else if (appended == Appended::Done) {
            addTypeCount(m_progress, failures.dataType, 1);
        } else {
            // A record too large for any page is left out; the others go on.
            status = failures.record;
            logExportFailure(failures.source, status);
            reportFailedRecord(failures.dataType, record, nameOf(record), status);
            failing = appended == Appended::Failed;
        }
    }
    copyLogo();
    if (!finishPage(getHtmlTail())) {
        status = failures.tail;
        logExportFailure(failures.source, status);
        // No page holds the records written: every one is left out.
        m_failedRecords.clear();
        for (const auto& entry : records)
            m_failedRecords.push_back({entry.second.uid, status});
    }
    return status;
}

// The program's resource folder: "res/" in the parent of the executable's
// folder, ending with "/"; empty when the executable's path is unknown.
std::wstring exportResourceFolder();

// Makes the folder and every missing parent; true when it is a folder
// afterwards.
bool makeFolder(const std::string& path);

// Date texts of the pages. Calendar values are std::tm (month 0-11, years
// since 1900), times seconds since 1970-01-01 UTC.

// Reads "MM-DD-YYYY hh:mm:ss", "MM-DD-YYYY" or "MM-DD" into date; fields the
// text does not give keep their values. A year before 1900 reads as 1900.
void textToDate(const std::string& text, std::tm& date);
// "MM-DD-YYYY hh:mm:ss"; with dateOnly "MM-DD-YYYY", "MM-DD" when the year is
// 1900 or earlier, and "" when the day is not set.
std::string dateToText(const std::tm& date, bool dateOnly);
// The time of a local "MM-DD-YYYY hh:mm:ss" text, summer time as the time
// zone has it; the current time for an empty text, -1 when the fields name
// no time.
int64_t textToTime(const std::string& text);
// "MM-DD-YYYY hh:mm:ss" in local time; a time of 0 is first replaced by the
// current time, which time then receives. Empty when the time has no
// calendar form.
std::string timeToText(int64_t& time);
// "YYYY/MM/DD" and "hh:mm:ss" of a time in local time; empty when it has no
// calendar form.
std::string localDateText(int64_t time);
std::string localTimeText(int64_t time);
