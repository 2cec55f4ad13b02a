/*
 * Finds out from the registry and the file system whether Apple's desktop support software is
 * installed, where it lies and which versions it has. isAppleSupportPresent asks for the library
 * files first, then for either an entry in the uninstall list or a Store package. The uninstall
 * list is read separately for each registry view, and nativeBitness decides whether the 64-bit
 * view is consulted too. The version functions cache what they find under their own mutexes; the
 * other queries read afresh on each call.
 */
#include "ItunesUtil/AppleEnvironment.h"

#include "KvRegistry.h"
#include "WideText.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <sys/stat.h>
#include <sys/utsname.h>

using kvregistry::Root;
using kvregistry::View;

namespace {

const std::wstring ApplicationSupportKey = L"SOFTWARE\\Apple Inc.\\Apple Application Support";
const std::wstring MobileDeviceSupportKey = L"SOFTWARE\\Apple Inc.\\Apple Mobile Device Support";
// Built from the constant above it. Constants in one source file are initialized in order of
// declaration, so this one must stay below MobileDeviceSupportKey.
const std::wstring MobileDeviceSharedKey = MobileDeviceSupportKey + L"\\Shared";
const std::wstring ITunesKey = L"SOFTWARE\\Apple Computer, Inc.\\iTunes";
const std::wstring UninstallKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
const std::wstring PackagesKey =
    L"SOFTWARE\\Classes\\Local Settings\\Software\\Microsoft\\Windows\\CurrentVersion\\AppModel\\PackageRepository\\Packages";

// A value that is missing and one that is empty both come back as "", so callers test only for
// emptiness.
std::wstring machineString(const std::wstring& key, const std::wstring& name, View view = View::Default)
{
    return kvregistry::Registry().stringValue(Root::LocalMachine, key, name, view).value_or(std::wstring());
}

// Folds only A to Z, which keeps the result independent of the locale.
bool containsIgnoringCase(std::wstring_view text, std::wstring_view part)
{
    const auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? wchar_t(c - L'A' + L'a') : c; };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](wchar_t a, wchar_t b) { return fold(a) == fold(b); })
           != text.end();
}

// found must be as long as wanted. Marks are only ever added, so results from several lists add
// up. Both parts of a pair must occur, case-sensitively, in the same program: the first within its
// name, the second within its install location.
void markFound(const std::vector<InstalledProgram>& programs, const std::vector<InstalledProgram>& wanted,
               std::vector<bool>& found)
{
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        found[i] = found[i] || std::any_of(programs.begin(), programs.end(), [&](const InstalledProgram& p) {
                       return p.first.find(wanted[i].first) != std::wstring::npos
                              && p.second.find(wanted[i].second) != std::wstring::npos;
                   });
    }
}

// A registry text cached until it is read as something other than empty.
std::wstring cachedVersion(std::mutex& mutex, std::wstring& cache, const std::wstring& key)
{
    std::lock_guard<std::mutex> guard(mutex);
    // An empty result is asked for again on the next call, so software installed while the process
    // runs is noticed. A version once found stays until the process ends, even after an update.
    if (cache.empty())
        cache = machineString(key, L"Version", View::Key64);
    return cache;
}

} // namespace

std::wstring appleApplicationSupportFolder()
{
    return machineString(ApplicationSupportKey, L"InstallDir");
}

std::wstring airTrafficHostLibraryPath()
{
    return machineString(MobileDeviceSharedKey, L"AirTrafficHostDLL");
}

bool isAppleSupportPresent()
{
    return areAppleSupportFilesPresent() && (isAppleApplicationSupportInstalled() || isStoreITunesInstalled());
}

bool areAppleSupportFilesPresent()
{
    const std::wstring installDir = appleApplicationSupportFolder();
    if (installDir.empty() || !pathExists(installDir) || !pathExists(installDir + L"/CoreFoundation.dll"))
        return false;
    const std::wstring airTrafficHost = airTrafficHostLibraryPath();
    return !airTrafficHost.empty() && pathExists(airTrafficHost);
}

bool isAppleApplicationSupportInstalled()
{
    return areProgramsInstalled({{L"Apple", L"Apple Application Support"}});
}

bool isStoreITunesInstalled()
{
    const kvregistry::Registry registry;
    const std::wstring architecture = nativeBitness() == 64 ? L"x64" : L"x86";
    for (const std::wstring& package : registry.subKeys(Root::LocalMachine, PackagesKey)) {
        // The first key holding both texts settles the answer; later packages are not examined.
        if (containsIgnoringCase(package, L"AppleInc.iTunes") && containsIgnoringCase(package, architecture))
            return registry.keyExists(Root::LocalMachine, PackagesKey + L"\\" + package);
    }
    return false;
}

bool areProgramsInstalled(const std::vector<InstalledProgram>& wanted)
{
    // Each wanted pair counts once, whichever view holds it.
    std::vector<bool> found(wanted.size(), false);
    // True for an empty list, so an empty wanted succeeds as soon as the 32-bit list could be
    // read.
    const auto allFound = [&] { return std::all_of(found.begin(), found.end(), [](bool f) { return f; }); };
    std::vector<InstalledProgram> programs;
    if (listInstalledPrograms(32, programs) != 0)
        return false;
    markFound(programs, wanted, found);
    // The second view is read only when a pair is still open and the system is 64-bit.
    if (allFound() || nativeBitness() != 64)
        return allFound();
    // listInstalledPrograms appends, so without this the 32-bit entries would be searched twice.
    programs.clear();
    if (listInstalledPrograms(64, programs) != 0)
        return false;
    markFound(programs, wanted, found);
    return allFound();
}

// Any bitness other than 32 selects the 64-bit view. Programs lacking a display name or an install
// location are left out, since a pair is matched against both.
int listInstalledPrograms(int bitness, std::vector<InstalledProgram>& programs)
{
    const kvregistry::Registry registry;
    const View view = bitness == 32 ? View::Key32 : View::Key64;
    if (!registry.keyExists(Root::LocalMachine, UninstallKey, view))
        return -1;
    for (const std::wstring& subKey : registry.subKeys(Root::LocalMachine, UninstallKey, view)) {
        const std::wstring key = UninstallKey + L"\\" + subKey;
        std::wstring name = machineString(key, L"DisplayName", view);
        if (name.empty())
            continue;
        std::wstring location = machineString(key, L"InstallLocation", view);
        if (!location.empty())
            programs.emplace_back(std::move(name), std::move(location));
    }
    return 0;
}

void getNativeSystemInfo(KvNativeSystemInfo* info)
{
    if (!info)
        return;
    if (const char* forced = std::getenv("TESSARIN_OS_BITS")) {
        const std::string_view bits(forced);
        // Other values of the variable are ignored and the machine name decides.
        if (bits == "32" || bits == "64") {
            info->processorArchitecture = bits == "64" ? ArchitectureAmd64 : ArchitectureIntel;
            return;
        }
    }
    utsname name{};
    // The view points into name, which lives to the end of the function. If uname fails the text
    // is empty and falls through to ArchitectureIntel, as do names not listed, such as "i686".
    const std::string_view machine = ::uname(&name) == 0 ? name.machine : "";
    info->processorArchitecture = machine == "x86_64"    ? ArchitectureAmd64
                                  : machine == "ia64"    ? ArchitectureIa64
                                  : machine == "aarch64" ? ArchitectureArm64
                                                         : ArchitectureIntel;
}

int nativeBitness()
{
    KvNativeSystemInfo info;
    getNativeSystemInfo(&info);
    return info.processorArchitecture == ArchitectureAmd64 || info.processorArchitecture == ArchitectureIa64 ? 64 : 32;
}

// Accepts folders as well as files. stat follows links, so a link whose target is gone counts as
// missing, and so does a path that may not be searched.
bool pathExists(const std::wstring& path)
{
    struct stat st = {};
    return !path.empty() && ::stat(widetext::toUtf8(path).c_str(), &st) == 0;
}

std::wstring appleApplicationSupportVersion()
{
    // The mutex and cache belong to this function alone, so the two support versions cannot
    // overwrite each other.
    static std::mutex mutex;
    static std::wstring cache;
    return cachedVersion(mutex, cache, ApplicationSupportKey);
}

std::wstring appleMobileDeviceSupportVersion()
{
    static std::mutex mutex;
    static std::wstring cache;
    return cachedVersion(mutex, cache, MobileDeviceSupportKey);
}

std::string iTunesVersion()
{
    static std::mutex mutex;
    static std::string cache;
    std::lock_guard<std::mutex> guard(mutex);
    // The default stands for "not found yet": it is returned, but the registry is asked again on
    // the next call until a real version turns up.
    if (cache.empty() || cache == DefaultITunesVersion) {
        const kvregistry::Registry registry;
        // The presence of the key picks the view, not that of its Version value. If the default
        // view has the key without a version, the 64-bit view is not tried and the default is
        // returned.
        const View view = registry.keyExists(Root::LocalMachine, ITunesKey) ? View::Default : View::Key64;
        cache = widetext::toUtf8(machineString(ITunesKey, L"Version", view));
        if (cache.empty())
            cache = DefaultITunesVersion;
    }
    return cache;
}
