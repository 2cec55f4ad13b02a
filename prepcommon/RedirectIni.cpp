#include "RedirectIni.h"

#include "HostInfo.h"
#include "SpecialFolders.h"
#include "TextRules.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <filesystem>
#include <set>
#include <vector>

namespace {

std::shared_ptr<CRedirectIni>& sharedInstance()
{
    static std::shared_ptr<CRedirectIni> instance;
    return instance;
}

// "{%" followed somewhere later by "%}".
bool hasReference(const std::string& text)
{
    const auto open = text.find("{%");
    return open != std::string::npos && text.find("%}", open + 2) != std::string::npos;
}

// A reference to a special folder, such as #26#.
bool namesSpecialFolder(const std::string& name)
{
    return !name.empty() && name.front() == '#' && name.back() == '#';
}

// Which references each character of a text was produced through. A
// reference whose characters already came through its own name is a cycle.
class ExpansionTrail
{
public:
    ExpansionTrail(std::size_t length, const std::optional<std::string>& owner)
        : m_setOfChar(length, 0)
    {
        m_sets.emplace_back();
        if (owner)
            m_sets.front().insert(*owner);
    }

    bool cameThrough(std::size_t begin, std::size_t end, const std::string& name) const
    {
        for (std::size_t i = begin; i < end; ++i) {
            if (m_sets[m_setOfChar[i]].count(name))
                return true;
        }
        return false;
    }

    void replace(std::size_t begin, std::size_t end, std::size_t newLength, const std::string& name)
    {
        std::set<std::string> names{name};
        for (std::size_t i = begin; i < end; ++i)
            names.insert(m_sets[m_setOfChar[i]].begin(), m_sets[m_setOfChar[i]].end());
        m_sets.push_back(std::move(names));
        const std::size_t set = m_sets.size() - 1;
        m_setOfChar.erase(m_setOfChar.begin() + static_cast<std::ptrdiff_t>(begin),
                          m_setOfChar.begin() + static_cast<std::ptrdiff_t>(end));
        m_setOfChar.insert(m_setOfChar.begin() + static_cast<std::ptrdiff_t>(begin), newLength, set);
    }

private:
    std::vector<std::set<std::string>> m_sets;
    std::vector<std::size_t> m_setOfChar;
};

} // namespace

void CRedirectIni::load(std::string iniPath, Variables predefined)
{
    auto& shared = sharedInstance();
    if (!shared) {
        std::optional<std::string> selfDir;
        if (auto self = executablePath())
            selfDir = std::filesystem::path(*self).parent_path().string();
        auto built = std::make_shared<CRedirectIni>(std::move(iniPath), predefined, selfDir);
        built->readIni();
        shared = std::move(built);
        return;
    }
    if (!iniPath.empty() && iniPath != shared->m_iniPath) {
        shared->m_iniPath = std::move(iniPath);
        shared->readIni();
    }
}

std::shared_ptr<CRedirectIni> CRedirectIni::instance()
{
    return sharedInstance();
}

std::string CRedirectIni::getValue(const std::string& name)
{
    const auto& shared = sharedInstance();
    return shared ? shared->value(name) : std::string();
}

void CRedirectIni::expandLoaded(std::string& text)
{
    if (const auto& shared = sharedInstance())
        shared->expand(text);
}

CRedirectIni::CRedirectIni(std::string iniPath, const Variables& predefined, const std::optional<std::string>& selfDir)
    : m_iniPath(std::move(iniPath))
{
    for (const auto& [name, value] : predefined) {
        if (!name.empty())
            setValue(name, value);
    }
    if (selfDir)
        setValue("SELFDIR", *selfDir);
}

void CRedirectIni::readIni()
{
    if (m_iniPath.empty())
        return;
    boost::property_tree::ptree tree;
    boost::property_tree::read_ini(m_iniPath, tree);

    int passes = DefaultRedirectCount;
    if (auto workarg = tree.find("WORKARG"); workarg != tree.not_found())
        passes = workarg->second.get_optional<int>("redirectCount").value_or(DefaultRedirectCount);

    const auto section = tree.find(getOsBits() == 64 ? "StrEqual64" : "StrEqual32");
    if (section == tree.not_found() || section->second.empty())
        return;
    for (const auto& [key, node] : section->second) {
        std::string name = key;
        std::string value = node.data();
        trimUnquote(name);
        trimUnquote(value);
        setValue(name, value);
    }

    // A pass that changes nothing would be repeated unchanged; stop there.
    for (int remaining = passes; remaining >= 1; --remaining) {
        bool changed = false;
        for (auto& [name, value] : m_variables) {
            if (!hasReference(value))
                continue;
            std::string expanded = value;
            expandFrom(expanded, name);
            if (expanded != value) {
                value = std::move(expanded);
                changed = true;
            }
        }
        if (!changed || !anyValueHasReference())
            break;
    }
}

void CRedirectIni::expand(std::string& text) const
{
    expandFrom(text, std::nullopt);
}

// The owner is the variable whose value the text is: its own name counts as
// already passed through.
void CRedirectIni::expandFrom(std::string& text, const std::optional<std::string>& owner) const
{
    ExpansionTrail trail(text.size(), owner);
    std::size_t scanStart = 0;
    while (!text.empty()) {
        const auto open = text.find("{%", scanStart);
        if (open == std::string::npos)
            return;
        const auto close = text.find("%}", open + 2);
        if (close == std::string::npos)
            return;
        const std::string name = text.substr(open + 2, close - open - 2);
        if (name.empty())
            return;
        const std::size_t end = close + 2;

        std::optional<std::string> replacement;
        if (namesSpecialFolder(name)) {
            replacement = specialFolderPath(name);
        } else if (auto it = m_variables.find(name); it != m_variables.end()) {
            replacement = it->second;
        }
        const std::size_t newLength = text.size() - (end - open) + (replacement ? replacement->size() : 0);
        const bool tooLong = newLength > MaxExpandedLength && newLength > text.size();
        const bool stays = !replacement || tooLong || trail.cameThrough(open, end, name);
        if (stays) {
            scanStart = end;
            continue;
        }
        trail.replace(open, end, replacement->size(), name);
        text.replace(open, end - open, *replacement);
        scanStart = 0;
    }
}

void CRedirectIni::setValue(const std::string& name, const std::string& value)
{
    m_variables[name] = value;
}

std::string CRedirectIni::value(const std::string& name) const
{
    auto it = m_variables.find(name);
    return it == m_variables.end() ? std::string() : it->second;
}

bool CRedirectIni::anyValueHasReference() const
{
    for (const auto& [name, value] : m_variables) {
        if (hasReference(value))
            return true;
    }
    return false;
}

std::string specialFolderPath(const std::string& name)
{
    if (name.size() < 3 || !namesSpecialFolder(name))
        return {};
    const auto folder = specialfolders::folderForCsidl(leadingInt(std::string_view(name).substr(1, name.size() - 2)));
    return folder ? folder->string() : std::string();
}
