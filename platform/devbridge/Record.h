#pragma once

// One item of a category (a song, a photo, a contact, one phone row of a
// contact, a playlist entry ...) and the text table that stores a category.

#include "Attributes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devbridge {

struct Record
{
    int32_t key = 0;    // its id segment, unique within the category, > 0
    int32_t parent = 0; // key of the record it belongs to; 0 at the top
    std::string kind;   // "" or a child kind such as "PHONE_NUMBER", "MESSAGE"
    std::string file;   // payload relative to the category folder; "" for none
    std::string ref;    // container entries: "type/key" of the media item
    bool container = false;
    std::vector<std::pair<KeyId, Value>> attrs;

    const Value* find(KeyId key) const;
    void set(KeyId key, Value value);
    std::string text(KeyId key) const; // "" when absent
};

// The table file: a UTF-8 text with one header line naming the columns
// (KEY, PARENT, KIND, FILE, REF, CONTAINER, then one "NAME:kind" column per
// attribute) and one tab-separated line per record. '\t', '\n', '\r' and
// '\\' inside values are written as \t, \n, \r and \\.
struct TableReadResult
{
    bool readable = true;              // false: the file exists but cannot be read
    std::vector<Record> records;       // in file order
    std::vector<std::string> problems; // lines that were skipped, and why
};

TableReadResult parseTable(const std::string& text);

// "type/key" of a container entry; false when it is not one.
bool parseRef(const std::string& ref, int& type, int32_t& key);
std::string formatTable(const std::vector<const Record*>& records);

} // namespace devbridge
