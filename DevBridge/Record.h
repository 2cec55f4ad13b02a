#pragma once

// One item of a category (a song, a photo, a contact, one phone row of a
// contact, a playlist entry ...) and the text table that stores a category.

#include "Attributes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace devbridge {

// An attribute column of a table whose name is not in the key vocabulary. It
// is shared by the records read from that table and goes with them.
struct ExtraColumn
{
    std::string name;
    ValueKind kind = ValueKind::Text;
};
using ExtraColumnPtr = std::shared_ptr<const ExtraColumn>;

struct Record
{
    int32_t key = 0; // its id segment, unique within the category, > 0
    int32_t parent = 0; // key of the record it belongs to; 0 at the top
    std::string kind; // "" or a child kind such as "PHONE_NUMBER", "MESSAGE"
    std::string file; // payload relative to the category folder; "" for none
    std::string ref; // container entries: "type/key" of the media item
    bool container = false;
    std::vector<std::pair<KeyId, Value>> attrs;
    std::vector<std::pair<ExtraColumnPtr, Value>> extras; // kept and written back as read

    const Value* find(KeyId key) const;
    const Value* findExtra(std::string_view name) const;
    // Calls f(value) for every stored value, vocabulary keys and extras alike.
    template <typename F>
    void forEachValue(F&& f) const
    {
        for (const auto& [k, v] : attrs)
            f(v);
        for (const auto& [c, v] : extras)
            f(v);
    }
    void set(KeyId key, Value value);
    std::string text(KeyId key) const; // "" when absent
};

// The table file: a UTF-8 text with one header line naming the columns
// (KEY, PARENT, KIND, FILE, REF, CONTAINER, then one "NAME:kind" column per
// attribute) and one tab-separated line per record. '\t', '\n', '\r' and
// '\\' inside values are written as \t, \n, \r and \\.
struct TableReadResult
{
    bool readable = true; // false: the file exists but cannot be read
    std::vector<Record> records; // in file order
    std::vector<std::string> problems; // what was skipped, and why ("line N: ...")
    // Lines or values that were skipped: rewriting the table would lose them.
    bool lossy = false;
};

TableReadResult parseTable(std::string_view text);

// "type/key" of a container entry; false when it is not one.
bool parseRef(const std::string& ref, int& type, int32_t& key);
std::string formatTable(const std::vector<const Record*>& records);
// The same for records held by value.
std::string formatTable(const std::vector<Record>& records);

} // namespace devbridge
