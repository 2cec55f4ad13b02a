#pragma once

// A small INI document: [sections] of key=value lines, order kept, '#' and
// ';' comments. Reading never fails on content; lines it cannot read are
// listed as problems.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devbridge {

class IniDocument
{
public:
    static IniDocument parse(const std::string& text, std::vector<std::string>* problems = nullptr);
    std::string format() const;

    std::optional<std::string> value(const std::string& section, const std::string& key) const;
    std::string text(const std::string& section, const std::string& key, const std::string& fallback = {}) const;
    // The number, or fallback when the value is absent or not a number.
    int64_t number(const std::string& section, const std::string& key, int64_t fallback = 0) const;
    bool flag(const std::string& section, const std::string& key, bool fallback = false) const;
    void set(const std::string& section, const std::string& key, const std::string& value);
    std::vector<std::pair<std::string, std::string>> entries(const std::string& section) const;
    // Replaces every entry of the section (made when missing).
    void setEntries(const std::string& section, std::vector<std::pair<std::string, std::string>> entries);

private:
    struct Section
    {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    Section* find(const std::string& section);
    const Section* find(const std::string& section) const;

    std::vector<Section> m_sections;
};

} // namespace devbridge
