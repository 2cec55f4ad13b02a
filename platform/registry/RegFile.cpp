/*
 * Reads the text of a registry export and applies it to a Registry line by line. importRegFile
 * loads the bytes, decodeRegFileBytes turns them into wide text, and importRegText walks the lines
 * that logicalLines has joined. A key line sets the root and path that the value lines after it
 * write to, and parseData turns their data into a Value. Changes go to the registry at once, so
 * when a line fails, the import stops there and what the earlier lines did stays.
 */
#include "RegFile.h"

#include "WideText.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace kvregistry {

// FF FE at the start means UTF-16 with the low byte first; all else is read as UTF-8, with or
// without its byte order mark.
std::wstring decodeRegFileBytes(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string units;
        // Starts after the two mark bytes; an odd last byte is dropped. The casts matter where
        // char is signed: byte E9 would otherwise widen to FFE9 and spoil the high half.
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i])
                                                  | static_cast<unsigned char>(bytes[i + 1]) << 8));
        return widetext::toWide(units);
    }
    std::string_view utf8(bytes);
    if (utf8.substr(0, 3) == "\xEF\xBB\xBF")
        utf8.remove_prefix(3);
    return widetext::fromUtf8(utf8);
}

namespace {

std::wstring trim(std::wstring_view s)
{
    auto begin = s.find_first_not_of(L" \t\r");
    if (begin == std::wstring_view::npos)
        return {};
    auto end = s.find_last_not_of(L" \t\r");
    return std::wstring(s.substr(begin, end - begin + 1));
}

struct LogicalLine
{
    // Counted from 1: the first of the physical lines joined into text, so that an error points at
    // where the value starts.
    int number;
    std::wstring text;
};

// Joins lines ending in '\' (long hex values) with the next line.
std::vector<LogicalLine> logicalLines(std::wstring_view text)
{
    std::vector<LogicalLine> lines;
    std::wstring pending;
    int start = 0, number = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        auto end = text.find(L'\n', pos);
        std::wstring line = trim(
            text.substr(pos, end == std::wstring_view::npos ? std::wstring_view::npos : end - pos));
        ++number;
        if (pending.empty())
            start = number;
        // Only a line with a hex value may start a join; others ending in a backslash stay as they
        // are. Once a join has begun, a backslash at the end is enough to go on, as the later
        // lines hold bare digits.
        const bool continues = !line.empty() && line.back() == L'\\' && line.find(L"=hex") != std::wstring::npos;
        const bool continuation = !pending.empty();
        if (continues || (continuation && !line.empty() && line.back() == L'\\')) {
            line.pop_back();
            pending += line;
        } else {
            lines.push_back({start, pending + line});
            pending.clear();
        }
        if (end == std::wstring_view::npos)
            break;
        pos = end + 1;
    }
    if (!pending.empty())
        lines.push_back({start, pending});
    return lines;
}

// pos must be at the opening quote and ends just past the closing one. A backslash makes the next
// character literal, so C:\\x gives C:\x. Without a closing quote the result is false, and out may
// hold part of the text.
bool parseQuoted(std::wstring_view s, std::size_t& pos, std::wstring& out)
{
    if (pos >= s.size() || s[pos] != L'"')
        return false;
    for (++pos; pos < s.size(); ++pos) {
        if (s[pos] == L'\\' && pos + 1 < s.size()) {
            out += s[++pos];
        } else if (s[pos] == L'"') {
            ++pos;
            return true;
        } else {
            out += s[pos];
        }
    }
    return false;
}

// Reads "0a,ff" as the bytes 10 and 255. An empty entry adds nothing, so a trailing comma is
// accepted; three digits in one entry fail.
bool parseHexList(std::wstring_view s, std::vector<uint8_t>& out)
{
    std::wstring digits;
    auto flush = [&]() {
        if (digits.empty())
            return true;
        if (digits.size() > 2)
            return false;
        out.push_back(static_cast<uint8_t>(std::stoul(digits, nullptr, 16)));
        digits.clear();
        return true;
    };
    for (wchar_t c : s) {
        if (c == L',') {
            if (!flush())
                return false;
        } else if (std::iswxdigit(static_cast<wint_t>(c))) {
            digits += c;
        } else if (c != L' ' && c != L'\t') {
            return false;
        }
    }
    return flush();
}

std::wstring utf16LEText(const std::vector<uint8_t>& bytes)
{
    std::u16string units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    return widetext::toWide(units);
}

// A value's data after '='; false when malformed.
bool parseData(std::wstring_view data, Value& value)
{
    std::size_t pos = 0;
    if (!data.empty() && data[0] == L'"') {
        std::wstring text;
        if (!parseQuoted(data, pos, text) || !trim(data.substr(pos)).empty())
            return false;
        value = Value::string(std::move(text));
        return true;
    }
    if (data.rfind(L"dword:", 0) == 0) {
        std::wstring digits = trim(data.substr(6));
        // Eight hex digits at most fit in 32 bits, and checking them first keeps std::stoul from
        // throwing.
        if (digits.empty() || digits.size() > 8
            || digits.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
            return false;
        value = Value::dword(static_cast<uint32_t>(std::stoul(digits, nullptr, 16)));
        return true;
    }
    if (data.rfind(L"hex", 0) == 0) {
        auto colon = data.find(L':');
        if (colon == std::wstring_view::npos)
            return false;
        uint32_t type = static_cast<uint32_t>(ValueType::Binary);
        // The text between "hex" and the colon: none means Binary, "(2)" gives type 2,
        // ExpandString, and "(b)" type 11, QWord.
        std::wstring_view spec = data.substr(3, colon - 3);
        if (!spec.empty()) {
            if (spec.size() < 3 || spec.front() != L'(' || spec.back() != L')')
                return false;
            std::wstring number(spec.substr(1, spec.size() - 2));
            if (number.empty() || number.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
                return false;
            type = static_cast<uint32_t>(std::stoul(number, nullptr, 16));
        }
        std::vector<uint8_t> bytes;
        if (!parseHexList(data.substr(colon + 1), bytes))
            return false;
        switch (static_cast<ValueType>(type)) {
        case ValueType::String:
        case ValueType::ExpandString: {
            std::wstring text = utf16LEText(bytes);
            while (!text.empty() && text.back() == 0)
                text.pop_back();
            value = Value::string(std::move(text), static_cast<ValueType>(type));
            return true;
        }
        case ValueType::MultiString: {
            std::wstring all = utf16LEText(bytes);
            std::vector<std::wstring> strings;
            std::size_t start = 0;
            // Each string ends in a null, and an empty one ends the list: a, null, b, null, null
            // gives "a" and "b". If the last null is missing, the rest of the data counts as the
            // last string.
            while (start < all.size() && all[start] != 0) {
                auto end = all.find(wchar_t(0), start);
                strings.push_back(all.substr(start, end - start));
                if (end == std::wstring::npos)
                    break;
                start = end + 1;
            }
            value = Value::multiString(std::move(strings));
            return true;
        }
        case ValueType::QWord: {
            if (bytes.size() != 8)
                return false;
            uint64_t n = 0;
            // The bytes come lowest first, so the loop starts from the highest: 00 01 and six
            // zeros give 256.
            for (int i = 7; i >= 0; --i)
                n = n << 8 | bytes[static_cast<std::size_t>(i)];
            value = Value::qword(n);
            return true;
        }
        default:
            value = Value::binary(std::move(bytes), static_cast<ValueType>(type));
            return true;
        }
    }
    return false;
}

RegImportResult failure(int line, std::string error)
{
    return {false, line, std::move(error)};
}

// line must begin with '[' and end with ']'. "[-HKCU\A\B]" gives CurrentUser, "A\B" and remove
// set; without a backslash the path is empty, meaning the root itself. An unknown root name leaves
// root and path as they were.
bool splitKeyLine(const std::wstring& line, Root& root, std::wstring& path, bool& remove)
{
    std::wstring inner = line.substr(1, line.size() - 2);
    remove = !inner.empty() && inner[0] == L'-';
    if (remove)
        inner.erase(0, 1);
    auto slash = inner.find(L'\\');
    auto parsed = rootFromName(inner.substr(0, slash));
    if (!parsed)
        return false;
    root = *parsed;
    path = slash == std::wstring::npos ? std::wstring() : inner.substr(slash + 1);
    return true;
}

} // namespace

RegImportResult importRegText(Registry& registry, std::wstring_view text, View view)
{
    bool headerSeen = false;
    bool haveKey = false;
    Root root = Root::CurrentUser;
    std::wstring path;
    for (const LogicalLine& line : logicalLines(text)) {
        const std::wstring& s = line.text;
        if (s.empty() || s[0] == L';')
            continue;
        if (!headerSeen) {
            if (s != L"Windows Registry Editor Version 5.00" && s != L"REGEDIT4")
                return failure(line.number, "not a registry file");
            headerSeen = true;
            continue;
        }
        if (s.front() == L'[' && s.back() == L']') {
            bool remove = false;
            if (!splitKeyLine(s, root, path, remove))
                return failure(line.number, "unknown root key");
            if (remove) {
                // The result is not looked at, so deleting a key that is not there is no error.
                // Value lines are refused after this until another key line comes.
                registry.deleteKey(root, path, view);
                haveKey = false;
            } else {
                if (!registry.createKey(root, path, view))
                    return failure(line.number, "cannot create key");
                haveKey = true;
            }
            continue;
        }
        std::wstring name;
        std::size_t pos = 0;
        // "@" stands for the key's default value, so name stays empty.
        if (s[0] == L'@') {
            pos = 1;
        } else if (!parseQuoted(s, pos, name)) {
            return failure(line.number, "malformed value name");
        }
        while (pos < s.size() && (s[pos] == L' ' || s[pos] == L'\t'))
            ++pos;
        if (pos >= s.size() || s[pos] != L'=')
            return failure(line.number, "missing '='");
        if (!haveKey)
            return failure(line.number, "value outside a key");
        std::wstring data = trim(std::wstring_view(s).substr(pos + 1));
        // A lone "-" deletes the value; one that does not exist is no error.
        if (data == L"-") {
            registry.deleteValue(root, path, name, view);
            continue;
        }
        Value value;
        if (!parseData(data, value))
            return failure(line.number, "malformed value data");
        if (!registry.setValue(root, path, name, value, view))
            return failure(line.number, "cannot write value");
    }
    // Reached when the text holds nothing but blank and comment lines.
    if (!headerSeen)
        return failure(1, "not a registry file");
    return {true, 0, {}};
}

RegImportResult importRegFile(Registry& registry, const std::filesystem::path& file, View view)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return failure(0, "cannot read " + file.string());
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return importRegText(registry, decodeRegFileBytes(bytes), view);
}

} // namespace kvregistry
