#pragma once

// A stand-in for the Windows registry: roots, keys and typed values kept in
// one text file per root under a store folder ($TESSARIN_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/Korvane/registry). Key and value names match without
// regard to case; the 32-bit view of HKEY_LOCAL_MACHINE\SOFTWARE lives under
// SOFTWARE\WOW6432Node, as on Windows. Writes are atomic and serialised
// across processes.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvregistry {

enum class Root
{
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig
};

// Default is the view of a 32-bit program, so it equals Key32.
enum class View
{
    Default,
    Key32,
    Key64
};

enum class ValueType : uint32_t
{
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    MultiString = 7,
    QWord = 11,
};

struct Value
{
    ValueType type = ValueType::None;
    std::wstring text; // String, ExpandString
    std::vector<std::wstring> strings; // MultiString
    uint64_t number = 0; // DWord, QWord
    std::vector<uint8_t> bytes; // Binary and other raw types

    static Value string(std::wstring text, ValueType type = ValueType::String);
    static Value dword(uint32_t number);
    static Value qword(uint64_t number);
    static Value binary(std::vector<uint8_t> bytes, ValueType type = ValueType::Binary);
    static Value multiString(std::vector<std::wstring> strings);

    bool operator==(const Value&) const = default;
};

// "HKEY_LOCAL_MACHINE" or "HKLM" and the like, without regard to case.
std::optional<Root> rootFromName(std::wstring_view name);
std::wstring rootName(Root root);

class Registry
{
public:
    explicit Registry(std::filesystem::path storeDir = defaultStoreDir());

    static std::filesystem::path defaultStoreDir();
    const std::filesystem::path& storeDir() const { return m_storeDir; }

    bool keyExists(Root root, std::wstring_view path, View view = View::Default) const;
    // Creates the key and any missing parents; true when it exists afterwards.
    bool createKey(Root root, std::wstring_view path, View view = View::Default);
    // Removes the key with its subkeys; false when it did not exist.
    bool deleteKey(Root root, std::wstring_view path, View view = View::Default);
    std::vector<std::wstring> subKeys(Root root, std::wstring_view path, View view = View::Default) const;
    std::vector<std::wstring> valueNames(Root root, std::wstring_view path, View view = View::Default) const;

    // An empty name is the key's default value.
    std::optional<Value> value(Root root, std::wstring_view path, std::wstring_view name,
                               View view = View::Default) const;
    // Text of a String or ExpandString value; nothing for other types.
    std::optional<std::wstring> stringValue(Root root, std::wstring_view path, std::wstring_view name,
                                            View view = View::Default) const;
    std::optional<uint32_t> dwordValue(Root root, std::wstring_view path, std::wstring_view name,
                                       View view = View::Default) const;

    // Fails when the key does not exist, as writing to an unopened key does.
    bool setValue(Root root, std::wstring_view path, std::wstring_view name, const Value& value,
                  View view = View::Default);
    bool deleteValue(Root root, std::wstring_view path, std::wstring_view name, View view = View::Default);

private:
    std::filesystem::path m_storeDir;
};

// Key path as stored for a view: separators folded to single backslashes,
// HKEY_LOCAL_MACHINE\SOFTWARE redirected to WOW6432Node for the 32-bit view.
std::wstring storedPath(Root root, std::wstring_view path, View view);

} // namespace kvregistry
