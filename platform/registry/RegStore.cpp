/*
 * Keeps a registry root as a text file of escaped lines and converts it to a map of keys and
 * values and back. Reading parses the whole file under a shared lock. Changing holds an exclusive
 * lock from parsing, through the caller's edit of the in-memory map, to the rename that puts the
 * rewritten file in place. Escaping and the searches for separators must stay in step, because a
 * separator counts only outside an escape pair.
 */
#include "RegStore.h"

#include "WideText.h"

#include <cwctype>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kvregistry {

std::wstring toLowerFold(std::wstring_view s)
{
    std::wstring out(s);
    for (auto& c : out)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

bool NoCaseLess::operator()(const std::wstring& a, const std::wstring& b) const
{
    // Both sides are folded for each comparison, so names that differ only in case share one map
    // entry and iteration follows the folded order.
    return toLowerFold(a) < toLowerFold(b);
}

namespace {

class FileLock
{
public:
    // flock waits here until the lock is granted, as the callers pass no LOCK_NB. O_CLOEXEC keeps
    // a program started meanwhile from inheriting the descriptor and holding the lock on.
    FileLock(const fs::path& path, int operation) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd >= 0)
            ::flock(m_fd, operation);
    }
    ~FileLock()
    {
        // Closing the descriptor also releases the flock.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

// Escaped line breaks keep each record on one line, and an escaped '[' keeps a value line from
// passing for a section. Working on UTF-8 bytes is sound because ASCII bytes never occur inside a
// multi-byte character.
std::string escape(const std::wstring& s)
{
    std::string utf8 = widetext::toUtf8(s);
    std::string out;
    for (char c : utf8) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '=':
            out += "\\=";
            break;
        case '[':
            out += "\\[";
            break;
        case ',':
            out += "\\,";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::wstring unescape(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            // Only n and r are translated; any other escaped character stands for itself, so "\\="
            // gives "=".
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            out += s[i];
        }
    }
    return widetext::fromUtf8(out);
}

// Position of the first unescaped `sep`, or npos.
std::size_t findUnescaped(std::string_view s, char sep)
{
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Skips the escaped character too: in "a\=b=1:x" the '=' at 2 is passed over and 4 is
        // returned.
        if (s[i] == '\\')
            ++i;
        else if (s[i] == sep)
            return i;
    }
    return std::string_view::npos;
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::vector<uint8_t> parseHexBytes(std::string_view s)
{
    std::vector<uint8_t> out;
    // Setting bit 0x20 lowers a letter, so 'F' and 'f' both give 15.
    auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back(static_cast<uint8_t>(nibble(s[i]) << 4 | nibble(s[i + 1])));
    return out;
}

std::string encodeValue(const Value& v)
{
    std::string type = std::to_string(static_cast<uint32_t>(v.type)) + ":";
    switch (v.type) {
    case ValueType::String:
    case ValueType::ExpandString:
        return type + escape(v.text);
    case ValueType::DWord:
    case ValueType::QWord:
        return type + std::to_string(v.number);
    case ValueType::MultiString: {
        std::string out = type;
        // The commas inside a string are escaped, so {"a,b", "c"} becomes "a\,b,c" and splits back
        // at the second comma only.
        for (std::size_t i = 0; i < v.strings.size(); ++i)
            out += (i ? "," : "") + escape(v.strings[i]);
        return out;
    }
    default:
        return type + hexBytes(v.bytes);
    }
}

Value decodeValue(std::string_view s)
{
    Value v;
    auto colon = s.find(':');
    if (colon == std::string_view::npos)
        return v;
    // stoul and stoull throw on text that is no number; parseRoot catches that and drops the line.
    v.type = static_cast<ValueType>(std::stoul(std::string(s.substr(0, colon))));
    std::string_view data = s.substr(colon + 1);
    switch (v.type) {
    case ValueType::String:
    case ValueType::ExpandString:
        v.text = unescape(data);
        break;
    case ValueType::DWord:
    case ValueType::QWord:
        v.number = std::stoull(std::string(data));
        break;
    case ValueType::MultiString:
        while (!data.empty()) {
            auto comma = findUnescaped(data, ',');
            v.strings.push_back(unescape(data.substr(0, comma)));
            if (comma == std::string_view::npos)
                break;
            data.remove_prefix(comma + 1);
        }
        break;
    default:
        v.bytes = parseHexBytes(data);
    }
    return v;
}

} // namespace

// The lock has a file of its own because modify replaces the data file by rename: a lock on the
// data file would stay with the replaced one.
RegStore::RegStore(const fs::path& storeDir, Root root)
    : m_file(storeDir / (widetext::toUtf8(rootName(root)) + ".reg")),
      m_lockFile(storeDir / (widetext::toUtf8(rootName(root)) + ".lock"))
{
}

namespace {

StoredRoot parseRoot(const fs::path& file)
{
    StoredRoot root;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    StoredKey* key = nullptr;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            std::wstring path = unescape(std::string_view(line).substr(1, line.size() - 2));
            // A section that appears twice, in whatever case, continues the same key, and the
            // later spelling becomes its name.
            auto& k = root[path];
            k.name = path;
            key = &k;
            continue;
        }
        auto eq = findUnescaped(line, '=');
        // Value lines before the first section have no key to belong to and are ignored.
        if (!key || eq == std::string::npos)
            continue;
        std::string rawName = line.substr(0, eq);
        std::wstring name = rawName == "@" ? std::wstring() : unescape(rawName);
        try {
            key->values[name] = {name, decodeValue(std::string_view(line).substr(eq + 1))};
        } catch (...) {
            // A damaged value line is skipped; the rest of the root stays readable.
        }
    }
    return root;
}

} // namespace

StoredRoot RegStore::read() const
{
    std::error_code ec;
    // A root never written reads as empty, and no lock file is created for it.
    if (!fs::exists(m_file, ec))
        return {};
    FileLock lock(m_lockFile, LOCK_SH);
    return parseRoot(m_file);
}

bool RegStore::modify(const std::function<bool(StoredRoot&)>& change)
{
    std::error_code ec;
    fs::create_directories(m_file.parent_path(), ec);
    FileLock lock(m_lockFile, LOCK_EX);
    // Parsed only after the exclusive lock is held, so no other writer's change can fall between
    // this read and the rename and be lost.
    StoredRoot root = parseRoot(m_file);
    if (!change(root))
        return false;

    std::ostringstream out;
    for (const auto& [folded, key] : root) {
        out << '[' << escape(key.name) << "]\n";
        for (const auto& [foldedName, entry] : key.values)
            out << (entry.first.empty() ? std::string("@") : escape(entry.first)) << '=' << encodeValue(entry.second)
                << '\n';
    }
    // The temporary file lies beside the target, since rename replaces atomically only within one
    // filesystem. Its fixed name relies on the exclusive lock.
    fs::path temp = m_file;
    temp += ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << out.str();
        // A failed write must be noticed before the rename, while the old file is still in place.
        if (!file.flush())
            return false;
    }
    fs::rename(temp, m_file, ec);
    return !ec;
}

} // namespace kvregistry
