#pragma once

// Contacts, notes and bookmarks as the program's HTML pages ("contact.html",
// "notes.html", "safari_bookmark.html", each with its Image folder): written
// on export and read on import through the program's own page readers and
// writers, so that an exported page imports as the records it came from.
//
// Contacts keep on the device what a page holds: the name fields, company,
// notes, picture ("IMAGE") and birthday ("BIRTHDAY", "YYYY-MM-DD" or
// "--MM-DD"), and child rows of the kinds PHONE_NUMBER, EMAIL_ADDRESS, URL,
// RELATED_NAME, INSTANT_MESSAGE, DATE (TYPE, LABEL, VALUE) and
// STREET_ADDRESS (TYPE, LABEL, STREET, CITY, PROVINCE, POSTAL_CODE, COUNTRY).
// A row's label is its TYPE, or its LABEL when TYPE is "other".

#include "Device.h"
#include "RecordFiles.h"
#include "TaskProgress.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace devbridge {

// Whether records of the category leave the device as one page.
bool exportsAsPage(int type);

// The records category of a page of the program's (or its sibling
// product's) export, judged on its text, or for a page too large to be read
// on the title at its beginning; -1 when it is none.
int pageRecordType(const std::string& path);

// The pages an import reads for the page at path: the page and the pages
// of its series after it (IOSInfoParser.h), with their bytes.
struct PageSeries
{
    std::vector<std::string> pages;
    int64_t bytes = 0;
    // The first of them larger than the readers take (MaxExportPageBytes),
    // and its size; empty when none is.
    std::string tooLarge;
    int64_t tooLargeBytes = 0;
};
PageSeries pageSeriesAt(const std::string& path);
// The log line of a series refused for its page too large: its name, its
// size and the largest taken.
void logTooLargePage(const PageSeries& series);

// Whether the page at path continues the series of one of paths, whose
// import reads it.
bool continuesPageAmong(const std::string& path, const std::unordered_set<std::string>& paths);

// One record of a page with the device that holds it (for its picture).
struct PageRecord
{
    Device* device;
    const RecordTree* tree;
};

// Writes the records of category type as its page into folder, replacing
// an older page; title comes before the kind in the page's heading.
// progress (may be null) stops the writing once its running flag is
// cleared. recordCodes receives, for each record, 0 when the page holds it,
// else the code of its failure: a contact's picture that cannot be read on
// the device or written beside the page, or the page not written or
// stopped (CodeCancelled). 0, or the first of those codes.
uint32_t writeRecordPage(int type, const std::vector<PageRecord>& records, const std::string& folder,
                         const std::wstring& title, TaskProgressBlock* progress, std::vector<uint32_t>& recordCodes);

// The records of the page at path and of the pages of its series after it
// for category type, in page order, pictures included; empty when they hold
// none of them, when a page is too large for the readers, or when progress
// (may be null) stopped the reading.
std::vector<RecordTree> readRecordPage(int type, const std::string& path, TaskProgressBlock* progress);

} // namespace devbridge
