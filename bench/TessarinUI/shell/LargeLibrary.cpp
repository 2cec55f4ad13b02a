#include "LargeLibrary.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace benchlibrary {

namespace {

// The tab-separated fields of a table row.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t')
        fields.emplace_back();
    return fields;
}

std::string rowOf(const std::vector<std::string>& fields)
{
    std::string row;
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i ? "\t" : "") + fields[i];
    return row + '\n';
}

// The rows of a category's table below its header, and the highest key.
struct Table
{
    std::filesystem::path file;
    std::vector<std::vector<std::string>> rows;
    int lastKey = 0;
};

Table readTable(const std::filesystem::path& device, const char* folder)
{
    Table table{device / folder / "items.tsv", {}, 0};
    std::ifstream in(table.file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#' || line.rfind("KEY", 0) == 0)
            continue;
        table.rows.push_back(fieldsOf(line));
        table.lastKey = std::max(table.lastKey, std::stoi(table.rows.back()[0]));
    }
    return table;
}

// Columns after the six of every table: KEY PARENT KIND FILE REF CONTAINER.
constexpr size_t Own = 6;

// Rows of the demo's media in turn up to count, each with its own key, the
// name nameOf gives its number and a time older than the demo's, one every
// 10 minutes. Own columns start with A_NAME A_SZIE A_CTIME.
void addMediaRows(const std::filesystem::path& device, const char* folder, int count,
                  const std::function<std::string(int)>& nameOf)
{
    const Table table = readTable(device, folder);
    std::ofstream out(table.file, std::ios::app);
    const long long oldest = 1500000000;
    for (int n = static_cast<int>(table.rows.size()) + 1, i = 0; n <= count; ++n, ++i) {
        std::vector<std::string> row = table.rows[i % table.rows.size()];
        row[0] = std::to_string(table.lastKey + i + 1);
        row[Own] = nameOf(n);
        row[Own + 2] = std::to_string(oldest - n * 600LL);
        out << rowOf(row);
    }
}

} // namespace

void addPhotoRows(const std::filesystem::path& device, int count)
{
    // Own columns: A_NAME A_SZIE A_CTIME A_WIDTH A_HEIGTH.
    addMediaRows(device, "Photos", count, [](int n) { return "IMG_" + std::to_string(n) + ".JPG"; });
}

void addSongRows(const std::filesystem::path& device, int count)
{
    // Own columns: A_NAME A_SZIE A_CTIME ATT_SINGER A_ALBUM ATT_TRACKLENGTH.
    addMediaRows(device, "Music", count, [](int n) { return "Tone " + std::to_string(n); });
}

void addContactRows(const std::filesystem::path& device, int count)
{
    // Own columns: FIRST_NAME LAST_NAME COMPANY_NAME IMAGE TYPE VALUE; a
    // contact's numbers and addresses are rows whose PARENT is the contact.
    const Table table = readTable(device, "Contacts");
    std::vector<std::vector<std::string>> contacts;
    for (const std::vector<std::string>& row : table.rows) {
        if (row[1].empty())
            contacts.push_back(row);
    }
    std::ofstream out(table.file, std::ios::app);
    int key = table.lastKey;
    for (int n = static_cast<int>(contacts.size()) + 1, i = 0; n <= count; ++n, ++i) {
        std::vector<std::string> contact = contacts[i % contacts.size()];
        contact[0] = std::to_string(++key);
        contact[Own + 1] += " " + std::to_string(n);
        contact[Own + 3].clear(); // no picture
        out << rowOf(contact);
        std::vector<std::string> phone(contact.size());
        phone[0] = std::to_string(++key);
        phone[1] = contact[0];
        phone[2] = "PHONE_NUMBER";
        phone[Own + 4] = "home";
        phone[Own + 5] = "+1 555 " + std::to_string(1000000 + n);
        out << rowOf(phone);
    }
}

} // namespace benchlibrary
