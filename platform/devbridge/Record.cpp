/*
 * Holds the attribute access of a record and the reading and writing of the tab-separated table
 * that stores many of them. parseTable reads the header first, since it fixes the key and kind of
 * each attribute column, and then turns each line into a Record. formatTable does the reverse and
 * works out the columns from the attributes in use. The two share the fixed column list and the
 * escape rules, so a change to one side needs its match on the other.
 */
#include "Record.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace devbridge {

const Value* Record::find(KeyId key) const
{
    for (const auto& [k, v] : attrs)
        if (k == key)
            return &v;
    return nullptr;
}

// Replacing in place keeps one entry per key and leaves the order of attrs alone, which
// formatTable uses for its columns.
void Record::set(KeyId key, Value value)
{
    for (auto& [k, v] : attrs) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    attrs.emplace_back(key, std::move(value));
}

std::string Record::text(KeyId key) const
{
    const Value* v = find(key);
    // Values of another kind give "" too, a File path among them.
    return v && v->kind == ValueKind::Text ? v->text : std::string();
}

namespace {

// The order matters: parseTable reads these cells by index 0 to 5, and formatTable writes them in
// the same order.
constexpr std::string_view kFixedColumns[] = {"KEY", "PARENT", "KIND", "FILE", "REF", "CONTAINER"};
constexpr std::size_t kFixedCount = std::size(kFixedColumns);

// The cells are views into the line, so the text must outlive them. Empty cells are kept: "a", two
// tabs and "b" give "a", "" and "b", which keeps later cells in their columns.
void splitTabs(std::string_view line, std::vector<std::string_view>& cells)
{
    cells.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

std::string unescape(std::string_view cell)
{
    if (cell.find('\\') == std::string_view::npos)
        return std::string(cell);
    std::string out;
    out.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // A backslash before an unlisted character is dropped and the character kept; one at the
        // very end of the cell stays.
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char n = cell[++i];
            out.push_back(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
        } else {
            out.push_back(cell[i]);
        }
    }
    return out;
}

// The inverse of unescape. Its output has no raw tab or line break, so parseTable can split on
// those before it unescapes anything.
void appendEscaped(std::string& out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out.push_back(c);
        }
    }
}

bool parseInt(std::string_view cell, int64_t& out)
{
    if (cell.empty())
        return false;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, out);
    // Digits followed by other text are refused, though out may already hold the leading number,
    // so callers must not use it after false.
    return ec == std::errc() && ptr == end;
}

struct Column
{
    KeyId key = 0;
    ValueKind kind = ValueKind::Text;
};

} // namespace

// "3/41" gives type 3 and key 41. "3/", "3/0" and "3/41/2" are refused: both numbers must fill
// their side of the first slash, and a key starts at 1. The outputs may be changed even when the
// result is false.
bool parseRef(const std::string& ref, int& type, int32_t& key)
{
    const std::size_t slash = ref.find('/');
    if (slash == std::string::npos)
        return false;
    auto a = std::from_chars(ref.data(), ref.data() + slash, type);
    auto b = std::from_chars(ref.data() + slash + 1, ref.data() + ref.size(), key);
    return a.ec == std::errc() && a.ptr == ref.data() + slash && b.ec == std::errc()
           && b.ptr == ref.data() + ref.size() && type >= 0 && key > 0;
}

TableReadResult parseTable(const std::string& text)
{
    TableReadResult result;
    // The count of line ends is an upper estimate that saves regrowing the list; header, comment
    // and blank lines make it a little high.
    result.records.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::vector<std::string_view> cells;
    std::vector<Column> columns;
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    bool haveHeader = false;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        std::string_view line(text.data() + pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Skipped lines have already been counted, so the numbers in problems match the file. A
        // '#' cannot open a valid record, as that starts with its key.
        if (line.empty() || line.front() == '#')
            continue;
        splitTabs(line, cells);
        // The first line that is neither blank nor a comment has to be the header. A wrong one
        // makes the whole table unreadable, while a bad record costs only its own line. Text
        // without such a line gives no records and stays readable.
        if (!haveHeader) {
            bool good = cells.size() >= kFixedCount;
            for (std::size_t i = 0; good && i < kFixedCount; ++i)
                good = cells[i] == kFixedColumns[i];
            if (!good) {
                result.readable = false;
                result.problems.push_back("line " + std::to_string(lineNo) + ": not a table header");
                return result;
            }
            for (std::size_t i = kFixedCount; i < cells.size(); ++i) {
                const std::string_view cell = cells[i];
                // The last colon splits name from kind; a column without a colon is Text.
                const std::size_t colon = cell.rfind(':');
                std::optional<ValueKind> kind = colon == std::string_view::npos
                    ? std::optional(ValueKind::Text)
                    : keys::kindFromName(cell.substr(colon + 1));
                const std::string_view name = colon == std::string_view::npos ? cell : cell.substr(0, colon);
                // A bad column is reported but still takes its place as Text, so the cells of
                // later columns keep matching columns[i - kFixedCount].
                if (!kind || name.empty()) {
                    result.problems.push_back("header: bad column " + std::string(cell));
                    kind = ValueKind::Text;
                }
                const KeyId id = keys::intern(name, *kind);
                // The kind is asked back from the key, so cells are read by the key's kind and not
                // by what the header cell says.
                columns.push_back({id, keys::kind(id)});
            }
            haveHeader = true;
            continue;
        }
        Record record;
        int64_t number = 0;
        // The range check makes the cast to int32_t below lossless. Key 0 is refused because a
        // parent of 0 means the top level.
        if (cells.size() < kFixedCount || !parseInt(cells[0], number) || number <= 0 || number > INT32_MAX) {
            result.problems.push_back("line " + std::to_string(lineNo) + ": bad KEY");
            continue;
        }
        record.key = static_cast<int32_t>(number);
        // An empty cell leaves parent at 0, the form in which formatTable writes a top-level
        // record.
        if (!cells[1].empty()) {
            if (!parseInt(cells[1], number) || number < 0 || number > INT32_MAX) {
                result.problems.push_back("line " + std::to_string(lineNo) + ": bad PARENT");
                continue;
            }
            record.parent = static_cast<int32_t>(number);
        }
        record.kind = unescape(cells[2]);
        record.file = unescape(cells[3]);
        record.ref = unescape(cells[4]);
        record.container = cells[5] == "1";
        record.attrs.reserve(cells.size() - kFixedCount);
        // A short line lacks its last attributes, and cells beyond the header's columns are
        // ignored.
        for (std::size_t i = kFixedCount; i < cells.size() && i - kFixedCount < columns.size(); ++i) {
            // An empty cell means the attribute is absent, so a stored empty text does not come
            // back from the table.
            if (cells[i].empty())
                continue;
            const Column& column = columns[i - kFixedCount];
            Value value;
            value.kind = column.kind;
            if (column.kind == ValueKind::Text || column.kind == ValueKind::File) {
                value.text = unescape(cells[i]);
            } else if (column.kind == ValueKind::Bool) {
                value.number = cells[i] == "1" || cells[i] == "true";
            } else if (!parseInt(cells[i], value.number)) {
                // Only this attribute is left out; the record is still added.
                result.problems.push_back("line " + std::to_string(lineNo) + ": bad number in column "
                                          + keys::name(column.key));
                continue;
            }
            record.attrs.emplace_back(column.key, std::move(value));
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

// Works in two passes: the first collects the columns in use, the second writes a cell for each
// column in each record.
std::string formatTable(const std::vector<const Record*>& records)
{
    std::vector<KeyId> columns;
    // Maps a key to its column position, with -1 for none, and grows when a key is beyond its end.
    // If key 40 is met first and key 7 next, columns is {40, 7}, columnOf[40] is 0 and columnOf[7]
    // is 1.
    std::vector<int> columnOf(1024, -1);
    for (const Record* r : records) {
        for (const auto& [key, value] : r->attrs) {
            if (value.kind == ValueKind::None)
                continue;
            if (key >= columnOf.size())
                columnOf.resize(key + 1u, -1);
            if (columnOf[key] < 0) {
                columnOf[key] = static_cast<int>(columns.size());
                columns.push_back(key);
            }
        }
    }
    std::string out = "# Tessarin device table\n";
    for (std::size_t i = 0; i < kFixedCount; ++i) {
        if (i)
            out.push_back('\t');
        out += kFixedColumns[i];
    }
    for (KeyId key : columns) {
        out.push_back('\t');
        out += keys::name(key);
        out.push_back(':');
        out += keys::kindName(keys::kind(key));
    }
    out.push_back('\n');
    std::vector<const Value*> row(columns.size());
    for (const Record* r : records) {
        out += std::to_string(r->key);
        out.push_back('\t');
        if (r->parent)
            out += std::to_string(r->parent);
        out.push_back('\t');
        appendEscaped(out, r->kind);
        out.push_back('\t');
        appendEscaped(out, r->file);
        out.push_back('\t');
        appendEscaped(out, r->ref);
        out.push_back('\t');
        out += r->container ? "1" : "";
        // The row is shared by all records, so it is cleared first; otherwise values of the record
        // before would show up in this one.
        std::fill(row.begin(), row.end(), nullptr);
        // Values of kind None were given no column in the first pass, so they have to be left out
        // here before columnOf is used as an index.
        for (const auto& [key, value] : r->attrs)
            if (value.kind != ValueKind::None)
                row[static_cast<std::size_t>(columnOf[key])] = &value;
        for (const Value* v : row) {
            // The tab is written for absent values too, which keeps each cell under its header.
            out.push_back('\t');
            if (!v)
                continue;
            switch (v->kind) {
            case ValueKind::Text:
            case ValueKind::File:
                appendEscaped(out, v->text);
                break;
            case ValueKind::Bool:
                // A stored false is written as "0", which sets it apart from the empty cell of an
                // absent value.
                out += v->number ? "1" : "0";
                break;
            default:
                out += std::to_string(v->number);
            }
        }
        out.push_back('\n');
    }
    return out;
}

} // namespace devbridge
