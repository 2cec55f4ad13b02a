/*
 * Loads three Apple libraries at run time and resolves their exports by name. Each table pairs its
 * list of names with an equally long vector of addresses, where the same index belongs to the same
 * export. bind picks a file through locate, fills the vector and keeps the library only if the key
 * export resolved; entry then turns a name into its address. A mutex in each table guards its
 * module and addresses, while one process-wide mutex guards the library folder. Addresses handed
 * out by entry must not be used after unbind.
 */
#include "ItunesUtil/AppleApiTables.h"

#include "LogClient.h"
#include "WideText.h"

#include <algorithm>
#include <cstdlib>
#include <dlfcn.h>
#include <iterator>
#include <unistd.h>

namespace {

// Export names as the Apple libraries spell them; entries starting with k are
// data (the constant is read through the entry).
constexpr const char* CoreFoundationExports[] = {
    "__CFStringMakeConstantString",
    "CFRelease",
    "kCFTypeArrayCallBacks",
    "kCFBooleanTrue",
    "kCFBooleanFalse",
    "kCFNumberPositiveInfinity",
    "kCFTypeDictionaryKeyCallBacks",
    "kCFTypeDictionaryValueCallBacks",
    "CFDictionaryCreateMutable",
    "CFDictionaryCreateMutableCopy",
    "CFDictionaryCreate",
    "CFPropertyListCreateXMLData",
    "CFDataGetLength",
    "CFDataGetBytePtr",
    "CFArrayCreateMutable",
    "CFArrayCreateMutableCopy",
    "CFArrayAppendArray",
    "CFDictionarySetValue",
    "CFDictionaryAddValue",
    "CFDictionaryGetValue",
    "CFArrayGetCount",
    "CFArrayGetValueAtIndex",
    "CFArrayRemoveValueAtIndex",
    "CFArrayRemoveAllValues",
    "CFNumberCreate",
    "CFArrayAppendValue",
    "CFDataCreate",
    "CFDictionaryContainsKey",
    "CFStringCreateWithCString",
    "CFStringCreateWithCharacters",
    "CFStringCreateWithCharactersNoCopy",
    "CFStringGetLength",
    "CFURLCreateWithFileSystemPath",
    "CFReadStreamCreateWithFile",
    "CFReadStreamOpen",
    "CFReadStreamClose",
    "CFPropertyListCreateWithStream",
    "CFDataCreateMutable",
    "CFDataAppendBytes",
    "CFGetTypeID",
    "CFPropertyListCreateWithData",
    "CFPropertyListCreateFromXMLData",
    "CFDictionaryGetValueIfPresent",
    "CFDateGetAbsoluteTime",
    "CFDateCreate",
    "CFNumberGetType",
    "CFNumberGetValue",
    "CFStringGetSystemEncoding",
    "CFStringGetCStringPtr",
    "CFStringGetCString",
    "CFStringGetBytes",
    "CFPropertyListCreateData",
    "CFURLWriteDataAndPropertiesToResource",
    "CFDictionaryGetCount",
    "CFDictionaryGetKeysAndValues",
    "CFTimeZoneCopyDefault",
    "CFTimeZoneCopySystem",
    "CFTimeZoneCreateWithName",
    "CFTimeZoneCreateWithTimeIntervalFromGMT",
    "CFAbsoluteTimeGetCurrent",
    "CFAbsoluteTimeGetGregorianDate",
    "CFGregorianDateGetAbsoluteTime",
    "CFStringGetTypeID",
    "CFDictionaryGetTypeID",
    "CFDataGetTypeID",
    "CFNumberGetTypeID",
    "CFAllocatorGetTypeID",
    "CFURLGetTypeID",
    "CFReadStreamGetTypeID",
    "CFArrayGetTypeID",
    "CFDateGetTypeID",
    "CFErrorGetTypeID",
    "CFNullGetTypeID",
    "CFBooleanGetTypeID",
    "CFStringCreateWithFormat",
};
// Adding or dropping a name stops the build until this count is changed with it, so an accidental
// edit of the list shows at once.
static_assert(std::size(CoreFoundationExports) == 75);

// The order of the names carries no meaning, since entry searches by text. An export the loaded
// library lacks does not stop bind unless it is the key, so callers must test each address for
// null before using it.
constexpr const char* MobileDeviceExports[] = {
    "AMDeviceLookupApplications",
    "AMDeviceStartHouseArrestService",
    "AMDeviceInstallApplication",
    "AMDeviceUninstallApplication",
    "AMDeviceRemoveApplicationArchive",
    "AMDeviceArchiveApplication",
    "AFCConnectionOpen",
    "AMDServiceConnectionInvalidate",
    "AMDeviceNotificationSubscribe",
    "AMDeviceNotificationUnsubscribe",
    "AMDeviceRelease",
    "AMDeviceConnect",
    "AMDeviceDisconnect",
    "AMDeviceIsPaired",
    "AMDeviceValidatePairing",
    "AMDevicePair",
    "AMDeviceUnpair",
    "AMDeviceStartSession",
    "AMDeviceSecureStartService",
    "AMDeviceStartService",
    "AMDeviceStopSession",
    "AFCConnectionClose",
    "AFCDeviceInfoOpen",
    "AFCFileInfoOpen",
    "AFCKeyValueRead",
    "AFCKeyValueClose",
    "AFCDirectoryOpen",
    "AFCDirectoryRead",
    "AFCDirectoryClose",
    "AFCDirectoryCreate",
    "AFCRemovePath",
    "AFCRenamePath",
    "AFCFileRefOpen",
    "AFCFileRefRead",
    "AFCFileRefWrite",
    "AFCFileRefClose",
    "AFCFileRefSeek",
    "AFCFileRefTell",
    "AMDeviceCopyDeviceIdentifier",
    "AMDeviceCopyValue",
    "AMDeviceGetInterfaceType",
    "AMRestoreRegisterForDeviceNotifications",
    "USBMuxConnectByPort",
    "AMRestorePerformRecoveryModeRestore",
    "AMRestorePerformDFURestore",
    "AFCConnectionGetContext",
    "AFCConnectionGetFSBlockSize",
    "AFCConnectionGetIOTimeout",
    "AFCConnectionGetSocketBlockSize",
    "AMRestoreEnableFileLogging",
    "AMRestoreCreateDefaultOptions",
    "AMRestorePerformRestoreModeRestore",
    "AMRestoreModeDeviceCreate",
    "AMRestoreCreatePathsForBundle",
    "AMDeviceGetConnectionID",
    "AMDeviceEnterRecovery",
    "AMDeviceRetain",
    "AMDShutdownNotificationProxy",
    "AMDeviceDeactivate",
    "AMDeviceActivate",
    "AMDeviceRemoveValue",
    "USBMuxListenerCreate",
    "USBMuxListenerHandleData",
    "AMDObserveNotification",
    "AMSInitialize",
    "AMDListenForNotifications",
    "AMDeviceStartServiceWithOptions",
    "AMDServiceConnectionCreate",
    "AMDServiceConnectionGetSocket",
    "AMDServiceConnectionGetSecureIOContext",
    "AMDServiceConnectionReceive",
    "AMDServiceConnectionSend",
    "AMDServiceConnectionReceiveMessage",
    "AMDServiceConnectionSendMessage",
    "AMSChangeBackupPassword",
    "AMSBackupWithOptions",
    "AMSCancelBackupRestore",
    "AMSGetErrorReasonForErrorCode",
};
static_assert(std::size(MobileDeviceExports) == 78);

constexpr const char* AirTrafficHostExports[] = {
    "ATCFMessageGetParam",
    "ATHostConnectionGetCurrentSessionNumber",
    "ATHostConnectionSendFileProgress",
    "ATCFMessageCreate",
    "ATHostConnectionCreateWithLibrary",
    "ATHostConnectionCreate",
    "ATHostConnectionSendPing",
    "ATHostConnectionSendAssetMetricsRequest",
    "ATHostConnectionInvalidate",
    "ATHostConnectionClose",
    "ATHostConnectionRelease",
    "ATHostConnectionSendPowerAssertion",
    "ATHostConnectionRetain",
    "ATHostConnectionSendMetadataSyncFinished",
    "ATHostConnectionSendFileError",
    "ATHostConnectionSendAssetCompleted",
    "ATCFMessageGetName",
    "ATHostConnectionSendHostInfo",
    "ATHostConnectionSendSyncRequest",
    "ATHostConnectionSendMessage",
    "ATHostConnectionGetGrappaSessionId",
    "ATHostConnectionReadMessage",
};
static_assert(std::size(AirTrafficHostExports) == 22);

// Shared by all tables, hence separate from their own mutexes. bind takes this one through locate
// while holding its table's mutex, so code holding this one must never lock a table, or the two
// orders could deadlock.
std::mutex g_folderMutex;
std::wstring g_libraryFolder;

// The file to load for name: the library folder first, then PATH, else the
// bare name for the system's search.
std::string locate(const std::string& name)
{
    // dlopen treats a name with a slash as a path, so it is passed on as it stands, with no check
    // here that the file exists.
    if (name.find('/') != std::string::npos)
        return name;
    std::vector<std::string> folders;
    // libraryFolder returns a copy, so the folder mutex is already free again while the disk is
    // searched.
    if (const std::wstring folder = AppleApiTable::libraryFolder(); !folder.empty())
        folders.push_back(widetext::toUtf8(folder));
    if (const char* path = std::getenv("PATH")) {
        const std::string_view list(path);
        // For "/a::/b" the starts are 0, 3 and 4: "/a" is taken, the empty part at 3 is skipped,
        // and "/b" runs to the end at 6. The next start is 7, past the size, which ends the loop.
        // An empty PATH adds nothing.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                folders.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    for (const std::string& folder : folders) {
        const std::string candidate = folder + "/" + name;
        // Only existence is tested. The first file of that name wins even if dlopen then refuses
        // it; later folders are not tried.
        if (::access(candidate.c_str(), F_OK) == 0)
            return candidate;
    }
    return name;
}

} // namespace

// The span does not own the names, so the array behind it must outlive the table, as the static
// arrays above do. If keyExport is not in the list, m_key equals the list's size, and bind checks
// for that before indexing. m_entries gets its final size here and is only overwritten later.
AppleApiTable::AppleApiTable(std::string libraryName, std::span<const char* const> exports, std::string_view keyExport)
    : m_libraryName(std::move(libraryName)), m_exports(exports),
      m_key(static_cast<std::size_t>(std::find(exports.begin(), exports.end(), keyExport) - exports.begin())),
      m_entries(exports.size(), nullptr)
{
}

AppleApiTable::~AppleApiTable()
{
    unbind();
}

bool AppleApiTable::bind()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // A library already loaded is kept, so a name or folder set meanwhile has no effect until
    // unbind has been called.
    if (m_module)
        return true;
    const std::string file = locate(m_libraryName);
    // RTLD_NOW makes unresolved function references fail here instead of at some later call.
    // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded after
    // it.
    m_module = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_module) {
        // dlerror clears its message when read, so it is called once and the result kept; it may
        // also be null.
        const char* reason = ::dlerror();
        writeLog(L"Apple library %ls cannot be loaded: %ls", widetext::fromUtf8(file).c_str(),
                 widetext::fromUtf8(reason ? reason : "").c_str());
        return false;
    }
    for (std::size_t i = 0; i < m_exports.size(); ++i)
        m_entries[i] = ::dlsym(m_module, m_exports[i]);
    // This turns away a file that has the right name but not the export the table depends on.
    if (m_key < m_entries.size() && m_entries[m_key])
        return true;
    writeLog(L"Apple library %ls lacks %ls", widetext::fromUtf8(file).c_str(),
             widetext::fromUtf8(m_key < m_exports.size() ? m_exports[m_key] : "").c_str());
    // clear is called directly because unbind would lock m_mutex a second time and block this
    // thread.
    clear();
    return false;
}

// Calling this on an unbound table changes nothing. Addresses that callers copied earlier are not
// reset, so all use of them must have ended first.
bool AppleApiTable::unbind()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    clear();
    return true;
}

bool AppleApiTable::isBound() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The module alone is enough to test: bind drops it again, under the same lock, when the key
    // export is missing.
    return m_module != nullptr;
}

void AppleApiTable::setLibraryName(std::string name)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_libraryName = std::move(name);
}

// An unknown name, a missing export and an unbound table all give null. Each call locks and
// compares names one by one, so code that calls an export often may keep the address while the
// table stays bound. For a data export the result is the address of the constant, not its value.
void* AppleApiTable::entry(std::string_view exportName) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = std::find(m_exports.begin(), m_exports.end(), exportName);
    return found == m_exports.end() ? nullptr : m_entries[static_cast<std::size_t>(found - m_exports.begin())];
}

// Tables that are already bound keep their library; the folder counts only when a later bind
// searches.
void AppleApiTable::setLibraryFolder(const std::wstring& folder)
{
    std::lock_guard<std::mutex> guard(g_folderMutex);
    g_libraryFolder = folder;
}

std::wstring AppleApiTable::libraryFolder()
{
    std::lock_guard<std::mutex> guard(g_folderMutex);
    return g_libraryFolder;
}

// Takes no lock itself: bind and unbind call it with m_mutex held.
void AppleApiTable::clear()
{
    // Entries go with the library: none may point into unloaded code.
    std::fill(m_entries.begin(), m_entries.end(), nullptr);
    if (m_module)
        ::dlclose(m_module);
    m_module = nullptr;
}

// The key name must match an entry of the list exactly, otherwise bind would fail with any
// library. The same holds for the two tables below.
CoreFoundationApi::CoreFoundationApi()
    : AppleApiTable("CoreFoundation.dll", CoreFoundationExports, "__CFStringMakeConstantString")
{
}

CoreFoundationApi& CoreFoundationApi::instance()
{
    // The language guarantees that this is constructed once even if several threads arrive
    // together. Its destructor runs at normal process exit and unloads a library that is still
    // bound.
    static CoreFoundationApi table;
    return table;
}

MobileDeviceApi::MobileDeviceApi()
    : AppleApiTable("iTunesMobileDevice.dll", MobileDeviceExports, "AMDeviceNotificationSubscribe")
{
}

MobileDeviceApi& MobileDeviceApi::instance()
{
    static MobileDeviceApi table;
    return table;
}

AirTrafficHostApi::AirTrafficHostApi()
    : AppleApiTable("AirTrafficHost.dll", AirTrafficHostExports, "ATHostConnectionReadMessage")
{
}

AirTrafficHostApi& AirTrafficHostApi::instance()
{
    static AirTrafficHostApi table;
    return table;
}
