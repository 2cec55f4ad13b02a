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

#include <string>
#include <vector>

namespace devbridge {

// Whether records of the category leave the device as one page.
bool exportsAsPage(int type);

// The records category of a page of the program's (or its sibling
// product's) export, judged on its text; -1 when it is none.
int pageRecordType(const std::string& path);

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

// The records of the page at path for category type, pictures included;
// empty when the page holds none of them, or when progress (may be null)
// stopped the reading.
std::vector<RecordTree> readRecordPage(int type, const std::string& path, TaskProgressBlock* progress);

} // namespace devbridge
