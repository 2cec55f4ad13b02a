#pragma once

// A small INI document: [sections] of key=value lines, order kept, '#' and
// ';' comments. Reading never fails on content; lines it cannot read are
// listed as problems with their line numbers. Reading and lookups take time
// in proportion to the text, whatever the number of sections and keys.
//
// Values round-trip exactly: a value that would not read back as it is
// (surrounding blanks, control characters, a leading quote) is written in
// double quotes with backslash escapes (\\ \" \n \r \t \xHH). Unquoted values
// are taken literally, so hand-written files keep their backslashes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace devbridge {

class IniDocument
{
public:
    static IniDocument parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    std::string format() const;

    bool hasSection(const std::string& section) const { return find(section) != nullptr; }
    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::string text(const std::string& section, const std::string& key, const std::string& fallback = {}) const;
    // The number, or fallback when the value is absent or not a number.
    int64_t number(const std::string& section, const std::string& key, int64_t fallback = 0) const;
    bool flag(const std::string& section, const std::string& key, bool fallback = false) const;
    // False (and nothing changes) when the section or key name could not be
    // read back: empty, or with line ends, '=', '[' or ']' or surrounding blanks.
    bool set(const std::string& section, const std::string& key, const std::string& value);
    std::vector<std::pair<std::string, std::string>> entries(const std::string& section) const;
    // Replaces every entry of the section (made when missing).
    void setEntries(const std::string& section, std::vector<std::pair<std::string, std::string>> entries);

    static bool isValidName(std::string_view name);

private:
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
        std::unordered_map<std::string, std::size_t> index; // key -> position in entries

        void put(std::string key, std::string value);
    };
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;
    Section& findOrAdd(const std::string& section);

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_index; // section name -> position
};

} // namespace devbridge
