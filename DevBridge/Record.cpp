/*
 * Converts between the tab-separated text table and records in memory, and looks up values inside
 * a record. Reading turns the header into a list of typed columns, then uses that list to
 * interpret the cells of each row; a bad row or value is reported and skipped, while a bad header
 * ends the read. Writing goes over the records twice, first to collect the columns in use and then
 * to fill the rows. Escaping on write and unescaping on read mirror each other, so text may hold
 * tabs and line ends without breaking the layout.
 */
#include "Record.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace devbridge {

const Value* Record::find(KeyId key) const
{
    for (const auto& [k, v] : attrs)
        if (k == key)
            return &v;
    return nullptr;
}

// Replaces in place, so an existing attribute keeps its position; a new one goes to the end. The
// order matters because formatTable() lays out columns in the order it first meets them.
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
    // A value of another kind, File included, gives "" just like a missing one.
    return v && v->kind == ValueKind::Text ? v->text : std::string();
}

namespace {

// parseTable() reads these cells by position, 0 to 5, so a change of order here must be matched
// there and in formatTable().
constexpr std::string_view kFixedColumns[] = {"KEY", "PARENT", "KIND", "FILE", "REF", "CONTAINER"};
constexpr std::size_t kFixedCount = std::size(kFixedColumns);

// Empty cells are kept, since position decides the column: "a", tab, tab, "b" gives three cells,
// the middle one empty. The views point into the line's text and must not outlive it.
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
        if (cell[i] == '\\' && i + 1 < cell.size()) {
            const char n = cell[++i];
            // An unknown escape loses its backslash and keeps the character; a lone backslash at
            // the very end is kept as it is.
            out.push_back(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
        } else {
            out.push_back(cell[i]);
        }
    }
    return out;
}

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
        // Without this case a backslash followed by the letter t in a value would come back as a
        // tab.
        case '\\':
            out += "\\\\";
            break;
        default:
            out.push_back(c);
        }
    }
}

// Accepts a cell only if the number fills it: "12" passes, "12x", "+5" and "" do not. On failure
// out may still have been changed, as with "12x", so callers must look at the result first.
bool parseInt(std::string_view cell, int64_t& out)
{
    if (cell.empty())
        return false;
    const char* end = cell.data() + cell.size();
    auto [ptr, ec] = std::from_chars(cell.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Where the values of one table column go.
struct Column
{
    // A column skipped by parseTable() has neither key nor extra, and kind None; name() must not
    // be called on it.
    std::optional<KeyId> key; // a vocabulary key, else extra
    ExtraColumnPtr extra;
    ValueKind kind = ValueKind::Text;
    std::string_view name() const { return key ? std::string_view(keys::name(*key)) : extra->name; }
};

// The value of one cell of a column; false when the cell does not hold one.
bool cellValue(const Column& column, std::string_view cell, Value& value)
{
    value.kind = column.kind;
    switch (column.kind) {
    case ValueKind::Text:
    case ValueKind::File:
        value.text = unescape(cell);
        return true;
    case ValueKind::Bool:
        // The number is 1 only for "1" or "true"; the return then lets "0" and "false" through as
        // well, so a word such as "yes" is refused rather than read as false.
        value.number = cell == "1" || cell == "true";
        return value.number || cell == "0" || cell == "false";
    case ValueKind::Int32:
        // Parsed in 64 bits and then checked, so 2147483648 is refused instead of wrapping to a
        // negative number.
        return parseInt(cell, value.number) && value.number >= INT32_MIN && value.number <= INT32_MAX;
    case ValueKind::Int64:
        // A size below 0 would make every sum over the category wrong.
        return parseInt(cell, value.number) && !(column.key == keys::aSize() && value.number < 0);
    case ValueKind::Bytes:
    case ValueKind::None:
        break;
    }
    return false;
}

void appendCell(std::string& out, const Value& v)
{
    switch (v.kind) {
    case ValueKind::Text:
    case ValueKind::File:
        appendEscaped(out, v.text);
        break;
    case ValueKind::Bool:
        out += v.number ? "1" : "0";
        break;
    default:
        out += std::to_string(v.number);
    }
}

} // namespace

const Value* Record::findExtra(std::string_view name) const
{
    for (const auto& [column, v] : extras)
        if (column->name == name)
            return &v;
    return nullptr;
}

bool parseRef(const std::string& ref, int& type, int32_t& key)
{
    const std::size_t slash = ref.find('/');
    if (slash == std::string::npos)
        return false;
    // Both numbers must fill their side of the slash: "3/17" gives type 3 and key 17, while "3/",
    // "3/17/2" and "3/0" fail. Type 0 is allowed, key 0 is not. The outputs may have been written
    // even when the result is false.
    auto a = std::from_chars(ref.data(), ref.data() + slash, type);
    auto b = std::from_chars(ref.data() + slash + 1, ref.data() + ref.size(), key);
    return a.ec == std::errc() && a.ptr == ref.data() + slash && b.ec == std::errc() && b.ptr == ref.data() + ref.size()
           && type >= 0 && key > 0;
}

TableReadResult parseTable(std::string_view text)
{
    TableReadResult result;
    // Only an estimate to save reallocations: header and comment lines are counted too, and a last
    // line without a line end is not.
    result.records.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    std::vector<std::string_view> cells;
    std::vector<Column> columns;
    std::size_t pos = 0;
    std::size_t lineNo = 0;
    bool haveHeader = false;
    auto problem = [&](std::string what) {
        result.problems.push_back("line " + std::to_string(lineNo) + ": " + std::move(what));
        // Each reported problem also marks the result lossy, so the caller can tell that writing
        // the table back would drop something.
        result.lossy = true;
    };
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // The last line may lack its line end; pos then moves past the text and the loop stops.
        if (nl == std::string_view::npos)
            nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Counted before blank and comment lines are skipped, so the numbers in problems match the
        // lines of the file.
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        splitTabs(line, cells);
        if (!haveHeader) {
            bool good = cells.size() >= kFixedCount;
            for (std::size_t i = 0; good && i < kFixedCount; ++i)
                good = cells[i] == kFixedColumns[i];
            if (!good) {
                problem("not a table header");
                result.readable = false;
                return result;
            }
            std::unordered_set<std::string_view> seen;
            for (std::size_t i = kFixedCount; i < cells.size(); ++i) {
                const std::string_view cell = cells[i];
                // Split at the last colon, so a name may itself contain colons. A cell without one
                // is a Text column.
                const std::size_t colon = cell.rfind(':');
                std::optional<ValueKind> kind = colon == std::string_view::npos
                                                    ? std::optional(ValueKind::Text)
                                                    : keys::kindFromName(cell.substr(colon + 1));
                const std::string_view name = colon == std::string_view::npos ? cell : cell.substr(0, colon);
                Column column;
                if (!kind || name.empty() || !seen.insert(name).second) {
                    // Its cells are skipped: a second column of one name, or one without a usable name.
                    problem("bad column \"" + std::string(cell) + "\"");
                    column.kind = ValueKind::None;
                } else if ((column.key = keys::find(name))) {
                    // For a vocabulary key the vocabulary's kind wins over the one written in the
                    // header, which only had to be a known kind name.
                    column.kind = keys::kind(*column.key);
                } else {
                    // One object per column, shared by the records of this table through its
                    // pointer.
                    column.extra = std::make_shared<const ExtraColumn>(ExtraColumn{std::string(name), *kind});
                    column.kind = *kind;
                }
                // Bad columns are added too, which keeps columns[i] in step with cell kFixedCount
                // + i in each row.
                columns.push_back(std::move(column));
            }
            haveHeader = true;
            continue;
        }
        Record record;
        int64_t number = 0;
        // The size test comes first because the code below reads cells 0 to 5 without further
        // checks. A row without a key from 1 to INT32_MAX is dropped whole.
        if (cells.size() < kFixedCount || !parseInt(cells[0], number) || number <= 0 || number > INT32_MAX) {
            problem("bad KEY");
            continue;
        }
        record.key = static_cast<int32_t>(number);
        // An empty cell leaves parent at 0, the top level; formatTable() writes 0 as an empty
        // cell.
        if (!cells[1].empty()) {
            if (!parseInt(cells[1], number) || number < 0 || number > INT32_MAX) {
                problem("bad PARENT");
                continue;
            }
            record.parent = static_cast<int32_t>(number);
        }
        record.kind = unescape(cells[2]);
        record.file = unescape(cells[3]);
        record.ref = unescape(cells[4]);
        record.container = cells[5] == "1";
        // The row is kept and just the surplus cells are ignored. A row with fewer cells than
        // columns is accepted and lacks the last attributes.
        if (cells.size() - kFixedCount > columns.size())
            problem("more cells than columns");
        record.attrs.reserve(cells.size() - kFixedCount);
        for (std::size_t i = kFixedCount; i < cells.size() && i - kFixedCount < columns.size(); ++i) {
            const Column& column = columns[i - kFixedCount];
            // An empty cell means the attribute is absent, so an empty text written by
            // formatTable() is not there after reading back.
            if (cells[i].empty() || column.kind == ValueKind::None)
                continue;
            Value value;
            if (!cellValue(column, cells[i], value)) {
                problem("bad value in column " + std::string(column.name()));
                continue;
            }
            if (column.key)
                record.attrs.emplace_back(*column.key, std::move(value));
            else
                record.extras.emplace_back(column.extra, std::move(value));
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

std::string formatTable(const std::vector<const Record*>& records)
{
    std::vector<KeyId> columns;
    // Maps a key to its place in columns, -1 while unseen. It grows on demand: key 100 enlarges it
    // to 101 entries.
    std::vector<int> columnOf(64, -1);
    std::vector<ExtraColumnPtr> extraColumns;
    std::unordered_map<std::string_view, std::size_t> extraOf; // name -> index into extraColumns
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
        // The index stored is the size before the push, so it is the new column's own place.
        // Extras of one name from different tables share a column, headed by the first one met.
        // The map's views stay valid because the records hold the names.
        for (const auto& [column, value] : r->extras)
            if (value.kind != ValueKind::None && extraOf.try_emplace(column->name, extraColumns.size()).second)
                extraColumns.push_back(column);
    }
    // The leading '#' makes parseTable() skip this line.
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
    for (const ExtraColumnPtr& column : extraColumns) {
        out.push_back('\t');
        out += column->name; // read from a header cell: holds no tab or line end
        out.push_back(':');
        out += keys::kindName(column->kind);
    }
    out.push_back('\n');
    std::vector<const Value*> row(columns.size() + extraColumns.size());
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
        // The row is reused, so without this reset a record would show values of the one before
        // it.
        std::fill(row.begin(), row.end(), nullptr);
        for (const auto& [key, value] : r->attrs)
            if (value.kind != ValueKind::None)
                row[static_cast<std::size_t>(columnOf[key])] = &value;
        // Extra columns follow the vocabulary columns: with 4 of those, the extra at index 1 lands
        // in slot 5. The first pass entered each name looked up here.
        for (const auto& [column, value] : r->extras)
            if (value.kind != ValueKind::None)
                row[columns.size() + extraOf.at(column->name)] = &value;
        // Absent values still get their tab, which keeps later cells under the right heading.
        for (const Value* v : row) {
            out.push_back('\t');
            if (v)
                appendCell(out, *v);
        }
        out.push_back('\n');
    }
    return out;
}

std::string formatTable(const std::vector<Record>& records)
{
    std::vector<const Record*> rows;
    rows.reserve(records.size());
    // The pointers refer to the caller's records and are used only during this call.
    for (const Record& r : records)
        rows.push_back(&r);
    return formatTable(rows);
}

} // namespace devbridge
