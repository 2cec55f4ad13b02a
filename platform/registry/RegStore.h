#pragma once

// One root of the registry stand-in as a text file:
//   [key\path]            a key (every key has its own section)
//   name=type:data        a value; "@" names the default value
// Names and data are escaped (\\ \n \r \= \[ \@); text is UTF-8.

#include "KvRegistry.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace kvregistry {

struct NoCaseLess
{
    bool operator()(const std::wstring& a, const std::wstring& b) const;
};

struct StoredKey
{
    std::wstring name; // the path as first created
    std::map<std::wstring, std::pair<std::wstring, Value>, NoCaseLess> values; // folded -> (name, value)
};

using StoredRoot = std::map<std::wstring, StoredKey, NoCaseLess>;

class RegStore
{
public:
    RegStore(const std::filesystem::path& storeDir, Root root);

    // Reads the root under a shared lock.
    StoredRoot read() const;
    // Reads, changes and atomically replaces the root under an exclusive
    // lock; the change returns false to leave the file untouched.
    bool modify(const std::function<bool(StoredRoot&)>& change);

private:
    std::filesystem::path m_file;
    std::filesystem::path m_lockFile;
};

std::wstring toLowerFold(std::wstring_view s);

} // namespace kvregistry
