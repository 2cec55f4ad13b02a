/*
 * Writes an export as a series of HTML pages and recognises such pages again by their title and
 * product name. An export runs from prepareExportFolder through writeHtmlHead and appendRecord to
 * finishPage; each page grows in a temporary file, and they take their final names only at the
 * end. When a record no longer fits the size or parse limits, the page is closed and the next
 * number begun, with m_pageBytes and m_pageCost counting the current page. The free functions map
 * between page names and series numbers, and between date texts and time values.
 */
#include "IOSInfoParser/IOSInfoParser.h"

#include "DeviceUtil/LocalDevice.h"
#include "FdIo.h"
#include "IOSInfo/DeviceFileHelpers.h"
#include "IOSInfo/ItUtil.h"
#include "IOSInfoParser/HtmlDocument.h"
#include "IOSInfoParser/HtmlPage.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using kvplatform::UniqueFd;

std::string pagetext::joined(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (std::string_view piece : pieces)
        text += piece;
    return text;
}

const wchar_t* const LogoResource = L"HtmlImage/AboutLogo_small.png";
const wchar_t* const DefaultPhotoResource = L"HtmlImage/default_contact.png";

namespace {

// The text between the first "<title...>" and the "</title" after it;
// tag names without regard to case. Empty when there is none.
std::string_view rawTitle(std::string_view page)
{
    // A match needs a delimiter or the end of the page after the name, so "<titlebar>" is not
    // taken for a title. Works on the raw text, which spares the caller a parse.
    auto findTag = [&](std::string_view tag, std::size_t from) {
        for (std::size_t at = page.find('<', from); at != std::string_view::npos; at = page.find('<', at + 1)) {
            const std::size_t end = at + 1 + tag.size();
            if (end <= page.size() && ::strncasecmp(page.data() + at + 1, tag.data(), tag.size()) == 0
                && (end == page.size() || page[end] == '>' || page[end] == ' ' || page[end] == '\t' || page[end] == '\r'
                    || page[end] == '\n' || page[end] == '/'))
                return at;
        }
        return std::string_view::npos;
    };
    const std::size_t open = findTag("title", 0);
    if (open == std::string_view::npos)
        return {};
    const std::size_t start = page.find('>', open);
    if (start == std::string_view::npos)
        return {};
    const std::size_t close = findTag("/title", start);
    // An unclosed title runs to the end of the page.
    return page.substr(start + 1, close == std::string_view::npos ? std::string_view::npos : close - start - 1);
}

// The leading digits of a token as a number; 0 without digits, INT_MAX when
// too large.
int leadingNumber(const std::string& token)
{
    long long value = 0;
    for (char c : token) {
        if (c < '0' || c > '9')
            break;
        // Capped at each digit, so the product stays far inside long long however many digits the
        // token has.
        value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(value);
}

enum class DateField
{
    None,
    Month,
    Day,
    Year,
    Hour,
    Minute,
    Second
};

// The field of the token that a separator ("-", " " or ":") at this
// position of "MM-DD-YYYY hh:mm:ss" ends.
DateField fieldEndingAt(std::size_t position)
{
    // In "03-15-2024 10:20:30" the separators stand at 2, 5, 10, 13 and 16. A separator anywhere
    // else gives None, and its token is dropped.
    switch (position) {
    case 2:
        return DateField::Month;
    case 5:
        return DateField::Day;
    case 10:
        return DateField::Year;
    case 13:
        return DateField::Hour;
    case 16:
        return DateField::Minute;
    default:
        return DateField::None;
    }
}

// Reads "MM-DD-YYYY hh:mm:ss" or a shorter form into date: each token goes
// to the field of the separator after it; the token at the end goes to
// lastField(length of the text). Months read below 0 become 0 when
// monthAtLeastZero; years before 1900 read as 1900.
template <typename LastField>
void scanDateText(const std::string& text, std::tm& date, bool monthAtLeastZero, LastField&& lastField)
{
    const auto store = [&](DateField field, int value) {
        switch (field) {
        case DateField::Month:
            // tm_mon counts from 0, so "03" is stored as 2. A token without digits reads as 0 and
            // would give -1, which the flag turns into January.
            date.tm_mon = monthAtLeastZero ? std::max(value - 1, 0) : value - 1;
            break;
        case DateField::Day:
            date.tm_mday = value;
            break;
        case DateField::Year:
            date.tm_year = value >= 1900 ? value - 1900 : 0;
            break;
        case DateField::Hour:
            date.tm_hour = value;
            break;
        case DateField::Minute:
            date.tm_min = value;
            break;
        case DateField::Second:
            date.tm_sec = value;
            break;
        case DateField::None:
            break;
        }
    };
    std::string token;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '-' || c == ' ' || c == ':') {
            // The field follows from the position, not from how many tokens came before: the first
            // dash of "3-15-2024" stands at 1, so that month is dropped. Digits must be padded to
            // two places.
            store(fieldEndingAt(i), leadingNumber(token));
            token.clear();
            continue;
        }
        token.push_back(c);
        // Reached only when the text ends in a token; after a trailing separator there is nothing
        // left to store, and lastField is not asked.
        if (i + 1 == text.size())
            store(lastField(text.size()), leadingNumber(token));
    }
}

std::string formatDateTime(const std::tm& date)
{
    char text[96];
    // A tm_year of 0 stands for a missing year as well as for 1900, and both are written as 1900.
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", date.tm_mon + 1, date.tm_mday,
                  date.tm_year < 1 ? 1900 : date.tm_year + 1900, date.tm_hour, date.tm_min, date.tm_sec);
    return text;
}

// The folder part (up to and including the last '/'), the name without
// its extension and the extension (from the last dot) of a path.
struct PagePathParts
{
    std::string folder;
    std::string stem;
    std::string extension;
};

PagePathParts pagePathParts(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name or at the start of the file name begins no extension: for
    // "/a.b/Notes" the last dot is at 2 and the name starts at 5, so the extension is empty and
    // the stem is "Notes".
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        dot = path.size();
    return {path.substr(0, nameStart), path.substr(nameStart, dot - nameStart), path.substr(dot)};
}

bool isRegularFile(const std::string& path)
{
    struct stat st = {};
    // lstat does not follow links, so a symbolic link does not count as a page, even when it
    // points to a regular file.
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool localFields(int64_t time, std::tm& fields)
{
    const time_t t = static_cast<time_t>(time);
    return ::localtime_r(&t, &fields) != nullptr;
}

} // namespace

// The page being written: a temporary file beside the page, renamed over
// it when complete and removed when abandoned.
class CKvIOSInfoParser::PageFile
{
public:
    PageFile(const std::string& path, UniqueFd fd, std::string tempPath)
        : m_path(path), m_fd(std::move(fd)), m_tempPath(std::move(tempPath))
    {
    }

    ~PageFile()
    {
        // An empty m_tempPath means the file has already been renamed into place and is no longer
        // this object's to remove.
        if (!m_tempPath.empty())
            ::unlink(m_tempPath.c_str());
    }

    static std::unique_ptr<PageFile> create(const std::string& path)
    {
        const std::size_t slash = path.rfind('/');
        // Kept in the page's own folder, because rename cannot move a file to another file system.
        // The name starts with a dot and lacks the page's stem, so a series listing does not pick
        // it up.
        std::string temp = path.substr(0, slash == std::string::npos ? 0 : slash + 1) + ".part-page-XXXXXX";
        // mkostemp writes the name it chose over the X characters in temp, which is why temp is
        // passed on only afterwards.
        UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
        if (!fd.valid())
            return nullptr;
        // Locked while written, so that no sweep of leftovers takes it.
        ::flock(fd.get(), LOCK_EX);
        ::fchmod(fd.get(), 0644);
        return std::make_unique<PageFile>(path, std::move(fd), std::move(temp));
    }

    bool append(const std::string& text)
    {
        return m_fd.valid() && kvplatform::writeAll(m_fd.get(), text.data(), text.size());
    }

    // The bytes reach the disk before the page takes the old one's place.
    bool finish()
    {
        if (!m_fd.valid() || ::fsync(m_fd.get()) != 0)
            return false;
        m_fd.reset();
        if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
            return false;
        // Cleared only after the rename; if that fails, the destructor still removes the temporary
        // file.
        m_tempPath.clear();
        return true;
    }

private:
    std::string m_path;
    UniqueFd m_fd;
    std::string m_tempPath;
};

std::string seriesPagePath(const std::string& firstPage, int n)
{
    // "/x/Notes.html" with n = 2 gives "/x/Notes-2.html". firstPageOfSeries undoes this for
    // numbers from 2 up to nine digits.
    const PagePathParts parts = pagePathParts(firstPage);
    return parts.folder + parts.stem + "-" + std::to_string(n) + parts.extension;
}

std::string firstPageOfSeries(const std::string& path, int* number)
{
    // Set before any check, so the caller reads 1 whenever the path is not a numbered page and the
    // result is empty.
    if (number)
        *number = 1;
    const PagePathParts parts = pagePathParts(path);
    const std::size_t dash = parts.stem.rfind('-');
    // A leading zero is refused so that each number has one spelling: "Notes-02.html" belongs to
    // no series. Nine digits at most keep the number within an int for atoi, and a name such as
    // "-2.html" has no stem to return to.
    if (dash == std::string::npos || dash == 0 || dash + 1 == parts.stem.size() || parts.stem[dash + 1] == '0'
        || parts.stem.size() - dash - 1 > 9)
        return {};
    for (std::size_t i = dash + 1; i < parts.stem.size(); ++i)
        if (parts.stem[i] < '0' || parts.stem[i] > '9')
            return {};
    const int n = std::atoi(parts.stem.c_str() + dash + 1);
    // The first page carries no number, so "Notes-1.html" counts as a page of its own.
    if (n < 2)
        return {};
    if (number)
        *number = n;
    return parts.folder + parts.stem.substr(0, dash) + parts.extension;
}

std::vector<SeriesPage> seriesPagesAfter(const std::string& path, const std::function<bool()>& keepGoing)
{
    // Names asked about between two questions to keepGoing.
    constexpr int NamesPerQuestion = 4096;
    int number = 1;
    std::string first = firstPageOfSeries(path, &number);
    // A path without a number is itself the first page. From "Notes-3.html" the first page is
    // "Notes.html" and number is 3, so only pages 4 and up are listed.
    if (first.empty())
        first = path;
    const PagePathParts parts = pagePathParts(first);
    const std::string prefix = parts.stem + "-";
    std::vector<SeriesPage> pages;
    const UniqueFd folder(
        ::open(parts.folder.empty() ? "." : parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC));
    // The directory stream takes over the descriptor it is given, hence the duplicate: closedir
    // closes that one while folder keeps its own.
    DIR* listing = folder.valid() ? ::fdopendir(::dup(folder.get())) : nullptr;
    if (!listing)
        return pages;
    int asked = 0;
    while (const dirent* entry = ::readdir(listing)) {
        // Stopping early is not reported: the pages found so far are returned, sorted as usual.
        if (++asked % NamesPerQuestion == 0 && keepGoing && !keepGoing())
            break;
        const std::string_view name(entry->d_name);
        // A cheap filter on the bare name before a path is built. The length must exceed prefix
        // and extension together, which leaves at least one character for the number and keeps the
        // two from overlapping.
        if (name.size() <= prefix.size() + parts.extension.size() || name.substr(0, prefix.size()) != prefix
            || name.substr(name.size() - parts.extension.size()) != parts.extension)
            continue;
        int n = 1;
        std::string page = parts.folder + std::string(name);
        // The filter lets "Notes-2-3.html" through when looking for "Notes.html", but its first
        // page is "Notes-2.html", so this exact comparison drops it.
        if (firstPageOfSeries(page, &n) == first && n > number)
            pages.push_back({std::move(page), n});
    }
    ::closedir(listing);
    // readdir gives names in no useful order. Gaps in the numbering are kept: pages 2 and 4 are
    // both returned when 3 is missing.
    std::sort(pages.begin(), pages.end(), [](const SeriesPage& a, const SeriesPage& b) { return a.number < b.number; });
    return pages;
}

std::vector<std::string> exportPageSeries(const std::string& path)
{
    // The given page leads the list without being checked; only the later ones must be regular
    // files.
    std::vector<std::string> pages{path};
    for (SeriesPage& page : seriesPagesAfter(path))
        if (isRegularFile(page.path))
            pages.push_back(std::move(page.path));
    return pages;
}

CKvIOSInfoParser::CKvIOSInfoParser(std::string sectionKeyword)
    : m_resourceFolder(exportResourceFolder()), m_sectionKeyword(std::move(sectionKeyword))
{
}

CKvIOSInfoParser::~CKvIOSInfoParser() = default;

bool CKvIOSInfoParser::CanParse(const std::wstring& path) const
{
    kvrecords::html::HtmlPage page;
    // Decided on the converted text alone, without building a tree, so a page accepted here can
    // still be refused by the parser later.
    return page.load(wStringToMultiByte(path), MaxExportPageBytes) && canParseText(page.text());
}

bool CKvIOSInfoParser::titleNamesSection(std::string_view page) const
{
    // An empty keyword would be found in every title, so it matches none instead.
    return !m_sectionKeyword.empty() && rawTitle(page).find(m_sectionKeyword) != std::string_view::npos;
}

bool CKvIOSInfoParser::canParseText(std::string_view page) const
{
    return titleNamesSection(page) && kvrecords::html::namesProduct(page);
}

std::string CKvIOSInfoParser::getHtmlHead(const std::string&) const
{
    return {};
}

std::string CKvIOSInfoParser::getHtmlTail() const
{
    return {};
}

bool CKvIOSInfoParser::writeHtmlHead(const std::wstring& title)
{
    // Dropping the old list removes the temporary files of an export that was never finished.
    // m_outputPath must be set by now, since beginPage creates the first file from it.
    m_pages.clear();
    m_heading = title.empty() ? m_sectionKeyword : toHtmlText(title, true) + " " + m_sectionKeyword;
    // Fetched once and kept, because fits has to reserve room for the same tail on every page.
    m_tail = getHtmlTail();
    return beginPage({});
}

bool CKvIOSInfoParser::beginPage(const std::string& opening)
{
    // The first page takes the plain name; with one page in the list, the next gets number 2.
    const std::string path = m_pages.empty() ? m_outputPath
                                             : seriesPagePath(m_outputPath, static_cast<int>(m_pages.size()) + 1);
    // A failed creation leaves a null entry. appendText and finishPage both test for it, so the
    // export fails there rather than here.
    m_pages.push_back(PageFile::create(path));
    const std::string text = getHtmlHead(m_heading) + opening;
    m_pageBytes = 0;
    m_pageHoldsRecords = false;
    m_pageCost = std::make_unique<kvrecords::html::ParseCost>();
    // The result can be ignored: once past a limit, ParseCost keeps answering false, so the next
    // call of fits refuses the record.
    m_pageCost->add(text);
    return appendText(text);
}

bool CKvIOSInfoParser::appendText(const std::string& text)
{
    if (m_pages.empty() || !m_pages.back() || !m_pages.back()->append(text))
        return false;
    m_pageBytes += text.size();
    return true;
}

// Tells whether the page could take text and still be closed within the limits. On success cost
// holds the count after text, which the caller adopts once the text is written.
bool CKvIOSInfoParser::fits(const std::string& text, const std::string& closing, kvrecords::html::ParseCost& cost) const
{
    if (m_pageBytes + text.size() + closing.size() + m_tail.size() > MaxExportPageBytes)
        return false;
    cost = *m_pageCost;
    if (!cost.add(text))
        return false;
    // Closing and tail are counted on a copy, since they are not written yet and more records may
    // follow before them.
    kvrecords::html::ParseCost closed = cost;
    return closed.add(closing) && closed.add(m_tail);
}

// Adds one record, moving to a new page when the current one is full. closingAfter is what would
// end the page after this text, closingBefore what ends it without the text, and reopening
// restores the open elements on the next page. Nothing of the record is written on TooLarge, so
// the caller can go on with the next one.
CKvIOSInfoParser::Appended CKvIOSInfoParser::appendRecord(const std::string& text, const std::string& closingAfter,
                                                          const std::string& closingBefore,
                                                          const std::string& reopening)
{
    if (!m_pageCost)
        return Appended::Failed;
    kvrecords::html::ParseCost cost;
    if (!fits(text, closingAfter, cost)) {
        // A page without records is as empty as a new one would be, so starting another could not
        // make room.
        if (!m_pageHoldsRecords)
            return Appended::TooLarge;
        // The old page must get its end first: appendText writes to the last page in the list,
        // which beginPage replaces.
        if (!appendText(closingBefore + m_tail) || !beginPage(reopening))
            return Appended::Failed;
        if (!fits(text, closingAfter, cost))
            return Appended::TooLarge;
    }
    // The new count is taken over only after the write, so m_pageCost describes text that is
    // really in the file.
    if (!appendText(text))
        return Appended::Failed;
    *m_pageCost = std::move(cost);
    m_pageHoldsRecords = true;
    return Appended::Done;
}

void CKvIOSInfoParser::abandonPage()
{
    // Destroying the entries deletes temporary files not yet renamed; pages already in place stay.
    m_pages.clear();
    m_pageCost.reset();
}

// lastText has to bring the end of the page itself, as m_tail is not added here. The first failure
// stops the renaming, and abandonPage then clears away the temporary files that are left.
bool CKvIOSInfoParser::finishPage(const std::string& lastText)
{
    bool finished = appendText(lastText);
    for (const std::unique_ptr<PageFile>& page : m_pages)
        finished = finished && page && page->finish();
    if (finished) {
        // Pages of an older, longer series would read as part of this one.
        const int written = static_cast<int>(m_pages.size());
        // After three pages the search starts from number 3 and finds 4 and up; after a single
        // page it starts from the plain name and finds 2 and up.
        const std::string lastPage = written > 1 ? seriesPagePath(m_outputPath, written) : m_outputPath;
        for (const SeriesPage& stale : seriesPagesAfter(lastPage))
            if (isRegularFile(stale.path))
                ::unlink(stale.path.c_str());
    }
    abandonPage();
    return finished;
}

void CKvIOSInfoParser::prepareExportFolder(const std::wstring& folder, const char* pageName)
{
    // Without its trailing slash the folder can be joined with "/" below and give no doubled one.
    const std::string narrowFolder = wStringToMultiByte(trimTrailingSlash(folder));
    m_outputPath = narrowFolder + "/" + pageName;
    makeFolder(narrowFolder);
    // Ends in a slash because copyResource appends the target name directly.
    m_imageFolder = utf8ToWString(narrowFolder) + L"/Image/";
    makeFolder(narrowFolder + "/Image");
}

bool CKvIOSInfoParser::copyResource(const std::wstring& source, const std::wstring& target) const
{
    CKvLocalDevice local;
    return copyDeviceFile(&local, m_resourceFolder + source, &local, m_imageFolder + target, nullptr) == 0;
}

// Records the failure twice: by name in the progress, and by uid with its status in
// m_failedRecords.
void CKvIOSInfoParser::reportFailedRecord(int32_t dataType, const iRecordNode& record, const std::wstring& name,
                                          uint32_t status)
{
    addFailedItem(m_progress, dataType, name);
    m_failedRecords.push_back({record.uid, status});
}

void CKvIOSInfoParser::copyLogo() const
{
    copyResource(LogoResource, L"logo.dat");
    const std::string imageFolder = wStringToMultiByte(trimTrailingSlash(m_imageFolder));
    // For ".../Image" this gives ".../image", a second spelling of the same folder. The link made
    // below is relative, so it still holds after the whole export folder is moved.
    const std::string styleFolder = imageFolder.substr(0, imageFolder.rfind('/') + 1) + "image";
    struct stat image = {};
    struct stat style = {};
    if (::stat(imageFolder.c_str(), &image) != 0 || ::lstat(styleFolder.c_str(), &style) == 0)
        return; // the same folder (names without case), or a link or folder made before
    // Where links cannot be made, the logo stays in the image folder alone.
    const int linked = ::symlink("Image", styleFolder.c_str());
    (void)linked;
}

std::wstring exportResourceFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    // readlink adds no terminating zero, so the string is built from the returned length. A
    // program at "/opt/app/bin/tool" gives "/opt/app/res/": the name and its folder are cut off,
    // and "res/" is added beside that folder.
    const std::wstring program = utf8ToWString(std::string(path, static_cast<std::size_t>(length)));
    const std::wstring programFolder = program.substr(0, program.rfind(L'/'));
    const std::size_t slash = programFolder.rfind(L'/');
    if (slash == std::wstring::npos)
        return {};
    return programFolder.substr(0, slash + 1) + L"res/";
}

bool makeFolder(const std::string& path)
{
    CKvLocalDevice local;
    return createDirectories(&local, trimTrailingSlash(utf8ToWString(path)));
}

void textToDate(const std::string& text, std::tm& date)
{
    // The length tells what the last token is: "03-15" has 5 characters and ends in the day,
    // "03-15-2024" has 10 and ends in the year. With other lengths the last token is dropped.
    // Fields the text does not reach keep the values the caller put in date.
    scanDateText(text, date, true, [](std::size_t length) {
        return length == 19   ? DateField::Second
               : length == 10 ? DateField::Year
               : length == 5  ? DateField::Day
                              : DateField::None;
    });
}

std::string dateToText(const std::tm& date, bool dateOnly)
{
    if (!dateOnly)
        return formatDateTime(date);
    // A day of 0 or less marks a date that was never set, and gives an empty text.
    if (date.tm_mday <= 0)
        return {};
    char text[64];
    // Without a year only month and day are written, a form textToDate reads back: month 2 and day
    // 15 give "03-15".
    if (date.tm_year < 1)
        std::snprintf(text, sizeof text, "%02d-%02d", date.tm_mon + 1, date.tm_mday);
    else
        std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.tm_mon + 1, date.tm_mday, date.tm_year + 1900);
    return text;
}

int64_t textToTime(const std::string& text)
{
    if (text.empty())
        return static_cast<int64_t>(std::time(nullptr));
    std::tm fields{};
    // The month is left unclamped here because mktime normalises it: "00" gives -1, which becomes
    // December of the year before.
    scanDateText(text, fields, false, [](std::size_t) { return DateField::Second; });
    // Lets mktime work out whether daylight saving applies on that date; a fixed 0 would shift
    // summer times by an hour where it is in use.
    fields.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&fields));
}

std::string timeToText(int64_t& time)
{
    // Zero stands for no time and is replaced by the present in the caller's variable too, so the
    // value it keeps agrees with the text returned.
    if (time == 0)
        time = static_cast<int64_t>(std::time(nullptr));
    std::tm fields{};
    return localFields(time, fields) ? formatDateTime(fields) : std::string();
}

std::string localDateText(int64_t time)
{
    std::tm fields{};
    // localtime_r fails when the year does not fit into an int; the text is then empty.
    if (!localFields(time, fields))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return text;
}

std::string localTimeText(int64_t time)
{
    std::tm fields{};
    if (!localFields(time, fields))
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", fields.tm_hour, fields.tm_min, fields.tm_sec);
    return text;
}
