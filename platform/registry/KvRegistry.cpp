/*
 * Answers registry calls from a flat map per root, keyed by the full path of each key. A call
 * brings its path to the stored form with storedPath and opens a RegStore for the root, to read
 * the map or to change it inside modify; a Registry keeps only the store folder between calls. As
 * the map has no tree, parents and subkeys are worked out from the path text by parentOf and
 * isBelow. createKey has to come before setValue, which makes no keys.
 */
#include "KvRegistry.h"

#include "RegStore.h"

#include <cstdlib>

namespace kvregistry {

// The makers fill only the field that goes with the type. The others keep their defaults, which
// matters because the defaulted == compares them too.
Value Value::string(std::wstring text, ValueType type)
{
    Value v;
    v.type = type;
    v.text = std::move(text);
    return v;
}

Value Value::dword(uint32_t number)
{
    Value v;
    v.type = ValueType::DWord;
    v.number = number;
    return v;
}

Value Value::qword(uint64_t number)
{
    Value v;
    v.type = ValueType::QWord;
    v.number = number;
    return v;
}

Value Value::binary(std::vector<uint8_t> bytes, ValueType type)
{
    Value v;
    v.type = type;
    v.bytes = std::move(bytes);
    return v;
}

Value Value::multiString(std::vector<std::wstring> strings)
{
    Value v;
    v.type = ValueType::MultiString;
    v.strings = std::move(strings);
    return v;
}

namespace {

struct RootNames
{
    Root root;
    const wchar_t* name;
    const wchar_t* shortName;
};

constexpr RootNames Roots[] = {
    {Root::ClassesRoot, L"HKEY_CLASSES_ROOT", L"HKCR"},     {Root::CurrentUser, L"HKEY_CURRENT_USER", L"HKCU"},
    {Root::LocalMachine, L"HKEY_LOCAL_MACHINE", L"HKLM"},   {Root::Users, L"HKEY_USERS", L"HKU"},
    {Root::CurrentConfig, L"HKEY_CURRENT_CONFIG", L"HKCC"},
};

std::wstring parentOf(const std::wstring& path)
{
    auto slash = path.rfind(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Both paths must be folded already. The backslash check keeps "software2" from counting as below
// "software", and the size check asks for at least one character after the backslash.
bool isBelow(const std::wstring& foldedChild, const std::wstring& foldedParent)
{
    return foldedChild.size() > foldedParent.size() + 1
           && foldedChild.compare(0, foldedParent.size(), foldedParent) == 0
           && foldedChild[foldedParent.size()] == L'\\';
}

} // namespace

std::optional<Root> rootFromName(std::wstring_view name)
{
    const std::wstring folded = toLowerFold(name);
    for (const auto& r : Roots) {
        if (folded == toLowerFold(r.name) || folded == toLowerFold(r.shortName))
            return r.root;
    }
    return std::nullopt;
}

std::wstring rootName(Root root)
{
    for (const auto& r : Roots) {
        if (r.root == root)
            return r.name;
    }
    return {};
}

// For LocalMachine and the 32-bit view, "/Software//Kv/" becomes "Software\Kv" and then
// "Software\WOW6432Node\Kv".
std::wstring storedPath(Root root, std::wstring_view path, View view)
{
    std::wstring out;
    for (wchar_t c : path) {
        if (c == L'/')
            c = L'\\';
        // Drops leading and doubled separators, so at most one is left at the end for the loop
        // below.
        if (c == L'\\' && (out.empty() || out.back() == L'\\'))
            continue;
        out += c;
    }
    while (!out.empty() && out.back() == L'\\')
        out.pop_back();

    const std::wstring folded = toLowerFold(out);
    const std::wstring software = L"software";
    const bool underSoftware = folded == software || folded.rfind(software + L"\\", 0) == 0;
    const bool alreadyWow = folded.rfind(L"software\\wow6432node", 0) == 0;
    // Default counts as the 32-bit view here. A path already under the node is left alone, so one
    // that has been redirected before does not get it twice.
    if (root == Root::LocalMachine && view != View::Key64 && underSoftware && !alreadyWow)
        out.insert(software.size(), L"\\WOW6432Node");
    return out;
}

Registry::Registry(std::filesystem::path storeDir) : m_storeDir(std::move(storeDir))
{
}

std::filesystem::path Registry::defaultStoreDir()
{
    // A variable that is set but empty counts as unset. This one names the store folder itself,
    // while the others have subfolders added.
    if (const char* dir = std::getenv("TESSARIN_REGISTRY_DIR"); dir && *dir)
        return dir;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        return std::filesystem::path(config) / "Korvane" / "registry";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home ? home : "/tmp") / ".config" / "Korvane" / "registry";
}

bool Registry::keyExists(Root root, std::wstring_view path, View view) const
{
    const std::wstring key = storedPath(root, path, view);
    // An empty path means the root itself, which counts as existing without a look at the store.
    if (key.empty())
        return true;
    return RegStore(m_storeDir, root).read().count(key) > 0;
}

bool Registry::createKey(Root root, std::wstring_view path, View view)
{
    std::wstring key = storedPath(root, path, view);
    if (key.empty())
        return true;
    return RegStore(m_storeDir, root).modify([&](StoredRoot& keys) {
        // Walks up from the key: "A\B\C", then "A\B", then "A". try_emplace leaves a key already
        // there untouched, so its values and the spelling of its name stay.
        for (std::wstring k = key; !k.empty(); k = parentOf(k)) {
            auto [it, added] = keys.try_emplace(k);
            if (added)
                it->second.name = k;
        }
        return true;
    });
}

bool Registry::deleteKey(Root root, std::wstring_view path, View view)
{
    const std::wstring key = storedPath(root, path, view);
    if (key.empty())
        return false;
    const std::wstring folded = toLowerFold(key);
    return RegStore(m_storeDir, root).modify([&](StoredRoot& keys) {
        if (!keys.erase(key))
            return false;
        // The subkeys are entries of their own and have to go too, or they would stay without a
        // parent. erase hands back the next iterator, which keeps the loop valid.
        for (auto it = keys.begin(); it != keys.end();)
            it = isBelow(toLowerFold(it->first), folded) ? keys.erase(it) : std::next(it);
        return true;
    });
}

std::vector<std::wstring> Registry::subKeys(Root root, std::wstring_view path, View view) const
{
    const std::wstring key = storedPath(root, path, view);
    const std::wstring folded = toLowerFold(key);
    std::vector<std::wstring> out;
    for (const auto& [k, stored] : RegStore(m_storeDir, root).read()) {
        const std::wstring foldedK = toLowerFold(stored.name);
        // A child has no backslash left after the parent's part: under "a", "a\b" counts and
        // "a\b\c" does not. Under the root it has none at all.
        const bool child = key.empty() ? foldedK.find(L'\\') == std::wstring::npos
                                       : isBelow(foldedK, folded)
                                             && foldedK.find(L'\\', folded.size() + 1) == std::wstring::npos;
        // Cuts the parent off by length, so "Software\Kv" under "software" gives "Kv"; this relies
        // on folding not changing a path's length.
        if (child)
            out.push_back(key.empty() ? stored.name : stored.name.substr(key.size() + 1));
    }
    return out;
}

std::vector<std::wstring> Registry::valueNames(Root root, std::wstring_view path, View view) const
{
    std::vector<std::wstring> out;
    const auto keys = RegStore(m_storeDir, root).read();
    auto it = keys.find(storedPath(root, path, view));
    if (it == keys.end())
        return out;
    for (const auto& [folded, entry] : it->second.values)
        out.push_back(entry.first);
    return out;
}

std::optional<Value> Registry::value(Root root, std::wstring_view path, std::wstring_view name, View view) const
{
    const auto keys = RegStore(m_storeDir, root).read();
    auto it = keys.find(storedPath(root, path, view));
    if (it == keys.end())
        return std::nullopt;
    auto v = it->second.values.find(std::wstring(name));
    if (v == it->second.values.end())
        return std::nullopt;
    return v->second.second;
}

std::optional<std::wstring> Registry::stringValue(Root root, std::wstring_view path, std::wstring_view name,
                                                  View view) const
{
    auto v = value(root, path, name, view);
    if (!v || (v->type != ValueType::String && v->type != ValueType::ExpandString))
        return std::nullopt;
    return v->text;
}

std::optional<uint32_t> Registry::dwordValue(Root root, std::wstring_view path, std::wstring_view name, View view) const
{
    auto v = value(root, path, name, view);
    // A QWord is refused rather than cut down to 32 bits.
    if (!v || v->type != ValueType::DWord)
        return std::nullopt;
    return static_cast<uint32_t>(v->number);
}

bool Registry::setValue(Root root, std::wstring_view path, std::wstring_view name, const Value& value, View view)
{
    const std::wstring key = storedPath(root, path, view);
    return RegStore(m_storeDir, root).modify([&](StoredRoot& keys) {
        auto it = keys.find(key);
        if (it == keys.end())
            return false;
        // Stores the name beside the value, so writing again in another case changes the spelling
        // valueNames reports.
        it->second.values[std::wstring(name)] = {std::wstring(name), value};
        return true;
    });
}

bool Registry::deleteValue(Root root, std::wstring_view path, std::wstring_view name, View view)
{
    const std::wstring key = storedPath(root, path, view);
    return RegStore(m_storeDir, root).modify([&](StoredRoot& keys) {
        auto it = keys.find(key);
        // False when the key or only the value is missing. The key stays, even with no values
        // left.
        return it != keys.end() && it->second.values.erase(std::wstring(name)) > 0;
    });
}

} // namespace kvregistry
