#pragma once

// Records as PC files: messages, calendars and the other records that do
// not leave as pages (RecordPages.h) as "KEY: value" text; contacts read from
// vCard files and notes from plain text.

#include "Record.h"

#include <string>
#include <vector>

namespace devbridge {

struct RecordFile
{
    std::string name; // file name without folder
    std::string bytes;
};

// A record with its children (contact rows, messages, bookmark folders' items).
struct RecordTree
{
    Record record;
    std::vector<RecordTree> children;
};

// A record that is not exported as a page, as "KEY: value" lines.
RecordFile exportRecord(int type, const RecordTree& tree);

// A note made now carries now (seconds since 1970) as both its dates,
// unless it brings its own; a note changed now (made false) as its Date
// Modified. Records of other types are left as they are.
void stampNoteTimes(int type, Record& record, bool made);

// Records read from a PC file for a records category; empty when the file
// holds none that the category takes.
std::vector<RecordTree> importRecords(int type, const std::string& fileName, const std::string& bytes);

} // namespace devbridge
