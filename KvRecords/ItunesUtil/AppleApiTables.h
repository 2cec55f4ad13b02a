#pragma once

// The Apple desktop libraries bound by export name: CoreFoundation,
// MobileDevice and AirTrafficHost, one process-wide table each. A table
// loads its library with dlopen, looks up every export of its list (a
// missing one stays null) and counts as bound when its key export was found.
//
// A library name without "/" is looked for in the library folder (the
// stand-in for Windows' DLL directory), then in every folder of PATH, then
// by the system's own search.

#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class AppleApiTable
{
public:
    AppleApiTable(const AppleApiTable&) = delete;
    AppleApiTable& operator=(const AppleApiTable&) = delete;
    ~AppleApiTable();

    // True when bound afterwards; a bound table stays as it is. A library
    // without the key export is freed again and the table stays empty.
    bool bind();
    // Frees the library; every entry becomes null. Always true.
    bool unbind();
    bool isBound() const;

    const std::string& libraryName() const { return m_libraryName; }
    // Takes effect at the next bind.
    void setLibraryName(std::string name);

    std::span<const char* const> exportNames() const { return m_exports; }
    // The bound address of an export of the list; null when unbound or missing.
    void* entry(std::string_view exportName) const;
    template <typename Function>
    Function function(std::string_view exportName) const
    {
        return reinterpret_cast<Function>(entry(exportName));
    }

    // One folder for the process; empty for none.
    static void setLibraryFolder(const std::wstring& folder);
    static std::wstring libraryFolder();

protected:
    AppleApiTable(std::string libraryName, std::span<const char* const> exports, std::string_view keyExport);

private:
    void clear();

    mutable std::mutex m_mutex;
    std::string m_libraryName;
    std::span<const char* const> m_exports;
    std::size_t m_key;
    void* m_module = nullptr;
    std::vector<void*> m_entries;
};

// "CoreFoundation.dll", bound when __CFStringMakeConstantString is found.
class CoreFoundationApi final : public AppleApiTable
{
public:
    static CoreFoundationApi& instance();

private:
    CoreFoundationApi();
};

// "iTunesMobileDevice.dll", bound when AMDeviceNotificationSubscribe is found.
class MobileDeviceApi final : public AppleApiTable
{
public:
    static MobileDeviceApi& instance();

private:
    MobileDeviceApi();
};

// "AirTrafficHost.dll", bound when ATHostConnectionReadMessage is found.
class AirTrafficHostApi final : public AppleApiTable
{
public:
    static AirTrafficHostApi& instance();

private:
    AirTrafficHostApi();
};
