/*
 * Turns INI text into named sections of key/value pairs and back into text, keeping the order in
 * which both were first seen. parse() reads line by line and files each pair under the section
 * opened last; format() writes the sections out again, without the comments of the source. Lookups
 * and edits go through find(), a linear scan on the exact, case-sensitive name. The typed getters
 * all rest on value() and give the caller's fallback when the key is absent.
 */
#include "IniFile.h"

#include <charconv>

namespace devbridge {

namespace {

// '\r' counts as blank, so files with CRLF line ends parse like those with LF. A text of blanks
// alone gives "".
std::string trim(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const std::size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

IniDocument IniDocument::parse(const std::string& text, std::vector<std::string>* problems)
{
    IniDocument doc;
    Section* current = nullptr;
    std::size_t pos = 0;
    int lineNo = 0;
    // The '<=' still ends the loop, as pos becomes text.size() + 1 after the last line. Empty text
    // makes one pass over an empty line, which is skipped.
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        const std::string line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        ++lineNo;
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line.front() == '[') {
            if (line.back() != ']') {
                if (problems)
                    problems->push_back("line " + std::to_string(lineNo) + ": bad section header");
                // With no current section the pairs that follow are reported as problems, not
                // added to the section before the bad header.
                current = nullptr;
                continue;
            }
            const std::string name = trim(line.substr(1, line.size() - 2));
            // A header seen again reopens its first section, so the pairs of both places end up
            // together.
            current = doc.find(name);
            if (!current) {
                doc.m_sections.push_back({name, {}});
                // push_back may move the sections in memory, so the pointer is taken again after
                // it. Pair lines add no section, which keeps it valid until the next header.
                current = &doc.m_sections.back();
            }
            continue;
        }
        // The first '=' splits the line: "a=b=c" is key "a" with value "b=c".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || !current) {
            if (problems)
                problems->push_back("line " + std::to_string(lineNo) + ": not a key=value line in a section");
            continue;
        }
        const std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        // Quotes go after trimming, so blanks inside them survive. The size check keeps a value
        // that is a single quote character as it is.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        bool replaced = false;
        // A repeated key keeps its first position and takes the last value.
        for (auto& [k, v] : current->entries) {
            if (k == key) {
                v = value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.emplace_back(key, value);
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
        for (const auto& [k, v] : s.entries)
            out += k + "=" + v + "\n";
    }
    return out;
}

IniDocument::Section* IniDocument::find(const std::string& section)
{
    for (Section& s : m_sections)
        if (s.name == section)
            return &s;
    return nullptr;
}

const IniDocument::Section* IniDocument::find(const std::string& section) const
{
    for (const Section& s : m_sections)
        if (s.name == section)
            return &s;
    return nullptr;
}

std::optional<std::string> IniDocument::value(const std::string& section, const std::string& key) const
{
    if (const Section* s = find(section))
        for (const auto& [k, v] : s->entries)
            if (k == key)
                return v;
    return std::nullopt;
}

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
    // The number must fill the whole value: "12x", "+5" and a number beyond int64_t all give the
    // fallback.
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), out);
    return ec == std::errc() && ptr == v->data() + v->size() ? out : fallback;
}

bool IniDocument::flag(const std::string& section, const std::string& key, bool fallback) const
{
    const auto v = value(section, key);
    if (!v || v->empty())
        return fallback;
    // Other non-empty texts, "TRUE" included, mean false and not the fallback.
    return *v == "1" || *v == "true" || *v == "yes" || *v == "on";
}

void IniDocument::set(const std::string& section, const std::string& key, const std::string& value)
{
    Section* s = find(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    for (auto& [k, v] : s->entries) {
        if (k == key) {
            v = value;
            return;
        }
    }
    s->entries.emplace_back(key, value);
}

void IniDocument::setEntries(const std::string& section, std::vector<std::pair<std::string, std::string>> entries)
{
    Section* s = find(section);
    if (!s) {
        m_sections.push_back({section, {}});
        s = &m_sections.back();
    }
    // The list is taken as given, with no check for repeated keys; value() would find the first of
    // them.
    s->entries = std::move(entries);
}

std::vector<std::pair<std::string, std::string>> IniDocument::entries(const std::string& section) const
{
    const Section* s = find(section);
    return s ? s->entries : std::vector<std::pair<std::string, std::string>>{};
}

} // namespace devbridge
