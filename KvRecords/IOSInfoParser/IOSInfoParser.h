#pragma once

// CKvIOSInfoParser: what the bookmark, contact and note pages share: the
// recognition test, the page head and tail, the writing of one page, the
// resource copies into the export's Image folder, the statuses and the
// date texts of the pages.
//
// A page is one UTF-8 text: head, one block per record, tail. Pages are
// written under a temporary name beside the final one and put in its place
// when complete, so an export replaces an older page instead of adding to
// it, and no half-written page is ever left under the page's name.

#include "DataType.h"
#include "IOSInfo/TaskProgressHelpers.h"
#include "IOSInfoParser/ExportRecords.h"
#include "IOSInfoParser/TextHelpers.h"
#include "RecordLog.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

// Statuses of the readers and writers: 0, or (place << 16) | code, where the
// place names the failing check.
enum ExportStatusCode : uint32_t {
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

// Largest page the readers and the recognition read.
constexpr std::size_t MaxExportPageBytes = std::size_t{16} << 20;
// Largest contact picture taken from a page's Image folder.
constexpr std::size_t MaxContactPhotoBytes = std::size_t{16} << 20;

// Texts that the pages share, each with its line end.
namespace pagetext {
inline constexpr std::string_view XhtmlDoctype =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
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

// The resources copied into exports, below the resource folder.
extern const wchar_t* const LogoResource;         // to "logo.dat" of every export
extern const wchar_t* const DefaultPhotoResource; // to "photo.dat" for contacts without a picture

class CKvIOSInfoParser
{
public:
    virtual ~CKvIOSInfoParser();
    CKvIOSInfoParser(const CKvIOSInfoParser&) = delete;
    CKvIOSInfoParser& operator=(const CKvIOSInfoParser&) = delete;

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

    // Starts a new page at the output path with its head: the title, a space
    // and the section keyword, or the keyword alone for an empty title.
    bool writeHtmlHead(const std::wstring& title);
    // Copies resource folder + source to image folder + target.
    void copyResource(const std::wstring& source, const std::wstring& target) const;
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

protected:
    explicit CKvIOSInfoParser(std::string sectionKeyword);

    // Appends to the page begun by writeHtmlHead.
    bool appendPage(const std::string& text);
    // Appends the last text and puts the page in place of the output path;
    // false, with the page dropped, when either fails.
    bool finishPage(const std::string& lastText);
    // Drops the page begun; the output path keeps what it held.
    void abandonPage();

    // Makes folder and its Image folder and points the image folder and the
    // output path (folder + "/" + pageName) at them.
    void prepareExportFolder(const std::wstring& folder, const char* pageName);

    // A writer's statuses for its failures, and what it reports under.
    struct ExportFailures
    {
        const wchar_t* source; // named in the log lines
        int32_t dataType;      // of the counts and failed items
        uint32_t head;
        uint32_t stopped;
        uint32_t record;
        uint32_t tail;
    };

    // Writes one page: the head, the text of each record in map order, the
    // logo and the tail. A record whose text cannot be added, and every one
    // after it, is reported failed; so is every record not reached when
    // the progress block stops the work. Returns the last failure.
    template <typename Record, typename TextOf, typename NameOf>
    uint32_t writeRecordPage(const std::wstring& title, const RecordMap<Record>& records,
                             const ExportFailures& failures, TextOf&& textOf, NameOf&& nameOf);

    TaskProgressBlock* m_progress = nullptr;
    std::wstring m_resourceFolder;
    std::wstring m_imageFolder;
    std::string m_outputPath;

private:
    class PageFile;

    const std::string m_sectionKeyword;
    std::unique_ptr<PageFile> m_page;
};

template <typename Record, typename TextOf, typename NameOf>
uint32_t CKvIOSInfoParser::writeRecordPage(const std::wstring& title, const RecordMap<Record>& records,
                                           const ExportFailures& failures, TextOf&& textOf, NameOf&& nameOf)
{
    if (!writeHtmlHead(title)) {
        abandonPage();
        logExportFailure(failures.source, failures.head);
        for (const auto& entry : records)
            addFailedItem(m_progress, failures.dataType, nameOf(entry.second));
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
            addFailedItem(m_progress, failures.dataType, nameOf(record));
            continue;
        }
        const std::string text = textOf(record);
        addProgressItemIndex(m_progress, 1);
        addProgressDone(m_progress, 1);
        if (appendPage(text)) {
            addTypeCount(m_progress, failures.dataType, 1);
        } else {
            status = failures.record;
            logExportFailure(failures.source, status);
            addFailedItem(m_progress, failures.dataType, nameOf(record));
            failing = true;
        }
    }
    copyLogo();
    if (!finishPage(getHtmlTail())) {
        status = failures.tail;
        logExportFailure(failures.source, status);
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
