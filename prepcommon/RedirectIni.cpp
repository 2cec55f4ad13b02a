#include "RedirectIni.h"

#include "HostInfo.h"
#include "SpecialFolders.h"
#include "TextRules.h"

#include <boost/property_tree/ini_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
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

[[noreturn]] void tooMuchExpansion(const std::string& iniPath, const std::string& what)
{
    throw boost::property_tree::ini_parser_error(what, iniPath, 0);
}

// One expansion of a text by the rule "find the first reference, replace it,
// scan again from the start", done in linear time: the text before the
// current reference is final (a scan from the start would find nothing new
// in it, except a reference whose "{" ends it and whose "%" begins the
// replacement), so it moves to `out` once, and the rest waits reversed in
// `pending`, where a replacement is put in front cheaply.
//
// Every character remembers the set of references it was produced through
// (its origin); a reference whose characters came through its own name is
// a cycle and stays.
class Expansion
{
public:
    using Origin = std::uint32_t;

    Expansion(const CRedirectIni::Variables& variables, const std::string& text,
              const std::optional<std::string>& owner)
        : m_variables(variables)
    {
        m_sets.emplace_back();
        if (owner) {
            if (auto it = variables.find(*owner); it != variables.end())
                m_sets.front().push_back(&it->first);
        }
        m_pending.assign(text.rbegin(), text.rend());
        m_pendingOrigin.assign(text.size(), 0);
    }

    // False when the work would exceed `work` (counted down).
    bool run(std::size_t& work)
    {
        while (!m_pending.empty()) {
            // Everything up to the next "%" moves to the output at once.
            const auto* base = m_pending.data();
            const auto* percent = static_cast<const char*>(::memrchr(base, '%', m_pending.size()));
            const std::size_t runStart = percent ? static_cast<std::size_t>(percent - base) + 1 : 0;
            const std::size_t runLength = m_pending.size() - runStart;
            if (work < runLength + 1)
                return false;
            work -= runLength + 1;
            if (runLength > 0) {
                m_out.append(m_pending.rbegin(), m_pending.rbegin() + static_cast<std::ptrdiff_t>(runLength));
                m_outOrigin.insert(m_outOrigin.end(), m_pendingOrigin.rbegin(),
                                   m_pendingOrigin.rbegin() + static_cast<std::ptrdiff_t>(runLength));
                popPending(runLength);
                continue;
            }
            const Origin origin = m_pendingOrigin.back();
            popPending(1);
            if (!m_out.empty() && m_out.back() == '{') {
                if (!reference(origin, work))
                    return true;
                continue;
            }
            m_out.push_back('%');
            m_outOrigin.push_back(origin);
        }
        return true;
    }

    std::string result() const { return m_out + std::string(m_pending.rbegin(), m_pending.rend()); }

private:
    // At "{%" (the "{" ends m_out, the "%" was just taken). False when the
    // expansion of the text ends here.
    bool reference(Origin percentOrigin, std::size_t& work)
    {
        // The first "%}" after the "{%": in the reversed buffer, the last "}%".
        const std::size_t close = m_pending.rfind("}%");
        if (close == std::string::npos) {
            m_out.push_back('%');
            m_outOrigin.push_back(percentOrigin);
            return false;
        }
        const std::size_t nameLength = m_pending.size() - close - 2;
        const std::string name(m_pending.rbegin(), m_pending.rbegin() + static_cast<std::ptrdiff_t>(nameLength));
        if (name.empty()) {
            m_out.push_back('%');
            m_outOrigin.push_back(percentOrigin);
            return false;
        }
        const std::size_t referenceLength = nameLength + 4;
        work -= std::min(work, nameLength);

        const std::string* replacement = nullptr;
        const std::string* id = nullptr;
        std::string folder;
        if (namesSpecialFolder(name)) {
            folder = specialFolderPath(name);
            replacement = &folder;
        } else if (auto it = m_variables.find(name); it != m_variables.end()) {
            replacement = &it->second;
            id = &it->first;
        }

        // The names every character of the reference came through.
        std::vector<const std::string*> names;
        if (replacement) {
            addSet(names, m_outOrigin.back());
            addSet(names, percentOrigin);
            for (std::size_t i = 0; i < nameLength + 2; ++i)
                addSet(names, m_pendingOrigin[m_pendingOrigin.size() - 1 - i]);
        }
        const std::size_t length = m_out.size() + m_pending.size() + 1;
        const std::size_t newLength = length - referenceLength + (replacement ? replacement->size() : 0);
        const bool tooLong = newLength > CRedirectIni::MaxExpandedLength && newLength > length;
        const bool cycle = id && std::find(names.begin(), names.end(), id) != names.end();
        if (!replacement || tooLong || cycle || names.size() >= CRedirectIni::MaxNesting) {
            // The reference stays as written; the scan goes on after it.
            m_out.push_back('%');
            m_outOrigin.push_back(percentOrigin);
            for (std::size_t i = 0; i < nameLength + 2; ++i) {
                m_out.push_back(m_pending.back());
                m_outOrigin.push_back(m_pendingOrigin.back());
                popPending(1);
            }
            return true;
        }

        popPending(nameLength + 2);
        m_out.pop_back(); // the "{"
        m_outOrigin.pop_back();
        if (id)
            names.push_back(id);
        std::sort(names.begin(), names.end());
        m_sets.push_back(std::move(names));
        const Origin origin = static_cast<Origin>(m_sets.size() - 1);
        m_pending.append(replacement->rbegin(), replacement->rend());
        m_pendingOrigin.insert(m_pendingOrigin.end(), replacement->size(), origin);
        work -= std::min(work, replacement->size());
        return true;
    }

    void addSet(std::vector<const std::string*>& names, Origin origin) const
    {
        for (const std::string* name : m_sets[origin]) {
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }

    void popPending(std::size_t count)
    {
        m_pending.resize(m_pending.size() - count);
        m_pendingOrigin.resize(m_pendingOrigin.size() - count);
    }

    const CRedirectIni::Variables& m_variables;
    std::string m_out;
    std::vector<Origin> m_outOrigin;
    std::string m_pending;
    std::vector<Origin> m_pendingOrigin;
    std::vector<std::vector<const std::string*>> m_sets;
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
    std::size_t work = MaxPassesWork;
    std::size_t tableSize = 0;
    for (const auto& [name, value] : m_variables)
        tableSize += name.size() + value.size();
    for (int remaining = passes; remaining >= 1; --remaining) {
        bool changed = false;
        for (auto& [name, value] : m_variables) {
            if (!hasReference(value))
                continue;
            std::string expanded = value;
            expandFrom(expanded, name, work);
            if (expanded == value)
                continue;
            tableSize = tableSize - value.size() + expanded.size();
            if (tableSize > MaxTableSize)
                tooMuchExpansion(m_iniPath,
                                 "the variables expand to more than " + std::to_string(MaxTableSize >> 20) + " MiB");
            value = std::move(expanded);
            changed = true;
        }
        if (!changed || !anyValueHasReference())
            break;
    }
}

void CRedirectIni::expand(std::string& text) const
{
    std::size_t work = MaxWork;
    expandFrom(text, std::nullopt, work);
}

// The owner is the variable whose value the text is: its own name counts as
// already passed through.
void CRedirectIni::expandFrom(std::string& text, const std::optional<std::string>& owner, std::size_t& work) const
{
    if (!hasReference(text))
        return;
    Expansion expansion(m_variables, text, owner);
    if (!expansion.run(work))
        tooMuchExpansion(m_iniPath, "expanding the variables takes too long");
    text = expansion.result();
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
