/*
 * Decides from registry values and the files they point to which kind of Apple support is usable.
 * The desktop installation is tried first: its library folders must exist and an uninstall entry
 * must confirm it. Failing that, on major version 10, the Store package of iTunes is looked up and
 * its folder is kept in the shared CItunes object, where callers can fetch it after a result of 2.
 * Registry handles are opened per function; only that folder outlives a call.
 */
#include "AppleDetection.h"

#include "HostInfo.h"
#include "KvRegistry.h"
#include "WideText.h"

#include <boost/algorithm/string/find.hpp>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using kvregistry::Root;
using kvregistry::View;

namespace {

const std::wstring ApplicationSupportKey = L"SOFTWARE\\Apple Inc.\\Apple Application Support";
const std::wstring MobileDeviceSupportKey = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support\\Shared";
const std::wstring UninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring PackagesKey =
    L"SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\PackageRepository\\Packages";
const std::wstring CurrentVersionKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// A non-empty string value, as UTF-8.
std::string stringValue(const kvregistry::Registry& registry, const std::wstring& key, const std::wstring& name,
                        View view = View::Default)
{
    const auto text = registry.stringValue(Root::LocalMachine, key, name, view);
    // A missing value and an empty one look the same to the callers, which treat both as not
    // installed.
    return text ? widetext::toUtf8(*text) : std::string();
}

bool containsIgnoringCase(const std::wstring& text, const std::wstring& part)
{
    // The classic locale keeps the comparison independent of the user's language settings.
    return !boost::algorithm::ifind_first(text, part, std::locale::classic()).empty();
}

// Entries of one view matching at least one pattern not yet matched.
void markMatches(const std::vector<UninstallEntry>& entries, const std::vector<UninstallPattern>& patterns,
                 std::vector<bool>& matched)
{
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        // A pattern matched by an earlier call stays matched, so results from several views add
        // up. Both parts have to be found in the same entry; a name from one and a location from
        // another do not count.
        matched[i] = matched[i] || std::any_of(entries.begin(), entries.end(), [&](const UninstallEntry& entry) {
                         return entry.displayName.find(patterns[i].displayNamePart) != std::string::npos
                                && entry.installLocation.find(patterns[i].installLocationPart) != std::string::npos;
                     });
    }
}

bool allMatched(const std::vector<bool>& matched)
{
    // True for an empty list, so a search without patterns succeeds once the first view could be
    // listed.
    return std::all_of(matched.begin(), matched.end(), [](bool m) { return m; });
}

} // namespace

std::shared_ptr<CItunes> CItunes::instance()
{
    // Created on the first call and shared from then on, so a folder found by one caller is seen
    // by the others.
    static const auto itunes = std::make_shared<CItunes>();
    return itunes;
}

bool CItunes::findStorePackage()
{
    kvregistry::Registry registry;
    if (!registry.keyExists(Root::LocalMachine, PackagesKey))
        return false;
    const std::wstring architecture = getOsBits() == 64 ? L"x64" : L"x86";
    const auto packages = registry.subKeys(Root::LocalMachine, PackagesKey);
    // Only the first matching package is considered. If its folder or libraries turn out to be
    // missing, the search ends without trying a second one.
    const auto package = std::find_if(packages.begin(), packages.end(), [&](const std::wstring& name) {
        return containsIgnoringCase(name, L"AppleInc.iTunes") && containsIgnoringCase(name, architecture);
    });
    if (package == packages.end())
        return false;

    const std::string folder = stringValue(registry, PackagesKey + L"\\" + *package, L"Path");
    if (folder.empty())
        return false;
    // Relative to the package folder: the 64-bit package is expected to carry this library in its
    // VFS tree, the 32-bit one directly at the top.
    const std::string coreFoundation =
        getOsBits() == 64 ? "/VFS/ProgramFilesCommonX86/Apple/Apple Application Support/CoreFoundation.dll"
                          : "/CoreFoundation.dll";
    if (!fs::exists(folder) || !fs::exists(folder + "/AMDS32/AirTrafficHost.dll")
        || !fs::exists(folder + coreFoundation))
        return false;
    // Stored only after the checks have passed; a failed search leaves an earlier folder in place.
    m_folder = folder;
    return true;
}

int checkAppleEnvironment()
{
    const auto itunes = CItunes::instance();
    if (isDesktopAppleSupportInstalled())
        return 1;
    // An unrecorded version reads as 0 and therefore also ends here.
    if (windowsMajorVersion() != 10)
        return 0;
    return itunes->findStorePackage() ? 2 : 0;
}

bool isDesktopAppleSupportInstalled()
{
    kvregistry::Registry registry;
    const std::string installDir = stringValue(registry, ApplicationSupportKey, L"InstallDir");
    if (installDir.empty() || !fs::exists(installDir) || !fs::exists(installDir + "/CoreFoundation.dll"))
        return false;
    const std::string airTrafficHost = stringValue(registry, MobileDeviceSupportKey, L"AirTrafficHostDLL");
    if (airTrafficHost.empty() || !fs::exists(airTrafficHost))
        return false;
    // The files alone are not enough: an uninstall entry has to name Apple and point to an Apple
    // Application Support folder.
    return findUninstallEntries({{"Apple", "Apple Application Support"}});
}

int listUninstallEntries(int bits, std::vector<UninstallEntry>& list)
{
    kvregistry::Registry registry;
    // Any value other than 32 selects the 64-bit view.
    const View view = bits == 32 ? View::Key32 : View::Key64;
    if (!registry.keyExists(Root::LocalMachine, UninstallKey, view))
        return -1;
    for (const std::wstring& subkey : registry.subKeys(Root::LocalMachine, UninstallKey, view)) {
        const std::wstring key = UninstallKey + L"\\" + subkey;
        UninstallEntry entry{stringValue(registry, key, L"DisplayName", view),
                             stringValue(registry, key, L"InstallLocation", view)};
        // Entries lacking either text could not be matched by location and name together, so they
        // are dropped. The others are appended; the list is not cleared first.
        if (!entry.displayName.empty() && !entry.installLocation.empty())
            list.push_back(std::move(entry));
    }
    return 0;
}

bool findUninstallEntries(const std::vector<UninstallPattern>& patterns)
{
    std::vector<bool> matched(patterns.size(), false);
    std::vector<UninstallEntry> entries;
    if (listUninstallEntries(32, entries) != 0)
        return false;
    markMatches(entries, patterns, matched);
    if (allMatched(matched))
        return true;
    // A 32-bit system has no second view to search, so the open patterns stay unmatched.
    if (getOsBits() != 64)
        return false;
    // The entries are dropped but the matched flags are kept. With two patterns, one found in the
    // 32-bit view and the other in the 64-bit view, the result is true.
    entries.clear();
    if (listUninstallEntries(64, entries) != 0)
        return false;
    markMatches(entries, patterns, matched);
    return allMatched(matched);
}

int windowsMajorVersion()
{
    kvregistry::Registry registry;
    const auto major = registry.dwordValue(Root::LocalMachine, CurrentVersionKey, L"CurrentMajorVersionNumber",
                                           View::Key64);
    // Callers can compare the 0 for a missing value like any other version number.
    return major ? static_cast<int>(*major) : 0;
}
