/*
 * Turns INI text into ordered sections and back into text. A section keeps its entries in a vector
 * for order and a hash index from key to vector position for lookup, and the document holds its
 * sections the same way. Parsing and the setters both store through findOrAdd and put, while text,
 * number and flag read through value. needsQuotes and appendValue on the writing side must stay in
 * step with trim and unquote on the reading side, or a written value would read back changed.
 */
#include "IniFile.h"

#include <charconv>

namespace devbridge {

namespace {

// '\r' counts as blank so that trimming a line cut at '\n' also removes the rest of a Windows line
// end.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Returns -1 for a non-hex character, which lets unquote test a digit before using it.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The inside of a quoted value; unknown escapes stay as they are.
std::string unquote(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // A backslash in last position has nothing to escape and is kept, which also keeps the
        // read of s[i + 1] in range.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out.push_back(s[i]);
            continue;
        }
        const char n = s[i + 1];
        if (n == '\\' || n == '"') {
            out.push_back(n);
        } else if (n == 'n') {
            out.push_back('\n');
        } else if (n == 'r') {
            out.push_back('\r');
        } else if (n == 't') {
            out.push_back('\t');
        } else if (n == 'x' && i + 3 < s.size() && hexDigit(s[i + 2]) >= 0 && hexDigit(s[i + 3]) >= 0) {
            out.push_back(static_cast<char>(hexDigit(s[i + 2]) * 16 + hexDigit(s[i + 3])));
            // Skips two of the four characters; the increments below and in the loop header skip
            // the other two.
            i += 2;
        } else {
            // Only the backslash is consumed here, so the character after it goes through the loop
            // as ordinary text.
            out.push_back('\\');
            continue;
        }
        ++i;
    }
    return out;
}

bool needsQuotes(const std::string& v)
{
    // An empty value reads back from a bare "key=", and front() and back() below need at least one
    // character.
    if (v.empty())
        return false;
    if (isBlank(v.front()) || isBlank(v.back()) || v.front() == '"')
        return true;
    // A quote or backslash inside the value needs no quoting, because bare values are not
    // unescaped: a\b is written as it is.
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

void appendValue(std::string& out, const std::string& v)
{
    if (!needsQuotes(v)) {
        out += v;
        return;
    }
    static const char hex[] = "0123456789ABCDEF";
    out.push_back('"');
    for (char c : v) {
        // Unsigned, so that bytes from 0x80 up, such as those of UTF-8 text, are not negative and
        // do not pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\\' || c == '"') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            // Two digits in every case, as unquote expects: 0x1F becomes \x1F, 0x01 becomes \x01.
            out += "\\x";
            out.push_back(hex[u >> 4]);
            out.push_back(hex[u & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

} // namespace

void IniDocument::Section::put(std::string key, std::string value)
{
    // The index copies the key because it is moved into entries afterwards. A repeated key keeps
    // its first position and takes the newer value.
    auto [it, fresh] = index.try_emplace(key, entries.size());
    if (fresh)
        entries.emplace_back(std::move(key), std::move(value));
    else
        entries[it->second].second = std::move(value);
}

bool IniDocument::isValidName(std::string_view name)
{
    // A leading '#' or ';' would turn the written line into a comment, and outer blanks would be
    // trimmed away on reading.
    if (name.empty() || isBlank(name.front()) || isBlank(name.back()) || name.front() == '#' || name.front() == ';')
        return false;
    for (char c : name)
        if (c == '\n' || c == '\r' || c == '=' || c == '[' || c == ']' || c == '\0')
            return false;
    return true;
}

IniDocument IniDocument::parse(std::string_view text, std::vector<std::string>* problems)
{
    IniDocument doc;
    // Points into m_sections, which may reallocate when a section is added. That happens here only
    // through findOrAdd at a header, where the pointer is replaced at once.
    Section* current = nullptr;
    std::size_t pos = 0;
    int lineNo = 0;
    auto problem = [&](const char* what) {
        if (problems)
            problems->push_back("line " + std::to_string(lineNo) + ": " + what);
    };
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = text.size();
        const std::string_view line = trim(text.substr(pos, nl - pos));
        // Moves past the line end; for a last line without '\n' this passes text.size() and ends
        // the loop.
        pos = nl + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            const std::string_view name = line.back() == ']' ? trim(line.substr(1, line.size() - 2))
                                                             : std::string_view();
            if (name.empty()) {
                problem("bad section header");
                // Keys below a bad header are then reported as problems instead of landing in the
                // section before it.
                current = nullptr;
                continue;
            }
            // A header seen again continues the existing section, so its keys are merged there.
            current = &doc.findOrAdd(std::string(name));
            continue;
        }
        // The first '=' splits the line, so a=b=c is key "a" with value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !current) {
            problem("not a key=value line in a section");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        if (key.empty()) {
            problem("empty key");
            continue;
        }
        const std::string_view raw = trim(line.substr(eq + 1));
        // The size test matters for a lone quote, which is both front and back and would make
        // size() - 2 wrap around.
        std::string value = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"'
                                ? unquote(raw.substr(1, raw.size() - 2))
                                : std::string(raw);
        current->put(std::string(key), std::move(value));
    }
    return doc;
}

std::string IniDocument::format() const
{
    std::string out;
    for (const Section& s : m_sections) {
        if (!out.empty())
            out += "\n";
        out += "[" + s.name + "]\n";
        for (const auto& [k, v] : s.entries) {
            out += k;
            out.push_back('=');
            appendValue(out, v);
            out.push_back('\n');
        }
    }
    return out;
}

// The pointer holds until a section is added. Stored positions stay right because sections are
// only ever appended.
IniDocument::Section* IniDocument::find(const std::string& section)
{
    auto it = m_index.find(section);
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

const IniDocument::Section* IniDocument::find(const std::string& section) const
{
    auto it = m_index.find(section);
    return it == m_index.end() ? nullptr : &m_sections[it->second];
}

IniDocument::Section& IniDocument::findOrAdd(const std::string& section)
{
    // The size before the append is the position the new section will take.
    auto [it, fresh] = m_index.try_emplace(section, m_sections.size());
    if (fresh)
        m_sections.push_back({section, {}, {}});
    return m_sections[it->second];
}

std::optional<std::string> IniDocument::value(const std::string& section, const std::string& key) const
{
    const Section* s = find(section);
    if (!s)
        return std::nullopt;
    auto it = s->index.find(key);
    if (it == s->index.end())
        return std::nullopt;
    return s->entries[it->second].second;
}

// The fallback covers only a missing key; a stored empty value is returned as empty.
std::string IniDocument::text(const std::string& section, const std::string& key, const std::string& fallback) const
{
    return value(section, key).value_or(fallback);
}

int64_t IniDocument::number(const std::string& section, const std::string& key, int64_t fallback) const
{
    const auto v = value(section, key);
    if (!v || v->empty())
        return fallback;
    int64_t out = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    // The whole value must be consumed: "12" gives 12, while "12x", "+5" and numbers beyond 64
    // bits give the fallback.
    return ec == std::errc() && ptr == v->data() + v->size() ? out : fallback;
}

bool IniDocument::flag(const std::string& section, const std::string& key, bool fallback) const
{
    const auto v = value(section, key);
    if (!v || v->empty())
        return fallback;
    // Case matters, and other non-empty text is false even when the fallback is true.
    return *v == "1" || *v == "true" || *v == "yes" || *v == "on";
}

bool IniDocument::set(const std::string& section, const std::string& key, const std::string& value)
{
    if (!isValidName(section) || !isValidName(key))
        return false;
    // Both names are checked first, so a bad key does not leave a new empty section behind.
    findOrAdd(section).put(key, value);
    return true;
}

void IniDocument::setEntries(const std::string& section, std::vector<std::pair<std::string, std::string>> entries)
{
    Section& s = findOrAdd(section);
    // Entries and index are cleared together, since old positions would point at the wrong
    // entries. put then rebuilds both, and the last of any repeated keys wins.
    s.entries.clear();
    s.index.clear();
    for (auto& [k, v] : entries)
        s.put(std::move(k), std::move(v));
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(const std::string& section) const
{
    const Section* s = find(section);
    return s ? s->entries : std::vector<std::pair<std::string, std::string>>{};
}

} // namespace devbridge
