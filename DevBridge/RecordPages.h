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
#include "IOSInfoParser/IOSInfoParser.h"
#include "RecordFiles.h"
#include "TaskProgress.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace devbridge {

// Whether records of the category leave the device as one page.
bool exportsAsPage(int type);

// The records category of a page of the program's (or its sibling
// product's) export, judged on its text, or for a page too large to be read
// on the title at its beginning; -1 when it is none.
int pageRecordType(const std::string& path);

// The pages an import reads for a page handed to it: that page and the
// pages after it in its series (IOSInfoParser.h), as one read of their
// folder lists them.
struct RecordSeries
{
    std::string first; // the page handed
    std::vector<SeriesPage> after; // to read after it, in number order
    // Runs of numbers after the first page's that no page of the folder
    // has (first and last number), up to the last page listed.
    std::vector<std::pair<int, int>> missing;
    int64_t bytes = 0; // of the pages to read, as listed
};
// accounted: pages the caller has named already; they are neither read
// nor missing. keepGoing as for seriesPagesAfter.
RecordSeries recordSeriesAt(const std::string& path, const std::unordered_set<std::string>& accounted,
                            const std::function<bool()>& keepGoing);

// A page of a series (or a run of missing pages) that an import does not
// read, with the category it is named under and why.
struct UnreadPage
{
    std::wstring name;
    int type;
    uint32_t code;
    FailReason reason;
};

// What the pages of a series hold for category type.
struct SeriesRecords
{
    std::vector<RecordTree> records; // of the pages read whole, in page order
    std::vector<UnreadPage> unread; // every other page, and the missing ones
    bool stopped = false; // progress stopped the reading: nothing of it counts
};
// Reads each page of the series on its own, pictures included: a page
// gives its records whole or is named with its reason (no regular file
// beneath the first page's folder, larger than the readers take, of
// another category, without records); each run of missing numbers is
// named by its pages. progress (may be null) stops the reading.
SeriesRecords readRecordSeries(int type, const RecordSeries& series, TaskProgressBlock* progress);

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
// for category type, in page order (readRecordSeries without the pages
// it names).
std::vector<RecordTree> readRecordPage(int type, const std::string& path, TaskProgressBlock* progress);

} // namespace devbridge
