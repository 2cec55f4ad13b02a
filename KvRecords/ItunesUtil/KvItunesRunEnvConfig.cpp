/*
 * Builds names for export folders, looks data types up in a shared table, and prepares the process
 * for the Apple libraries. The set-up is one chain: init extends PATH, which first finds and
 * stores the two Apple folders, and then binds the function tables from copies of those stored
 * folders. The mutex guards only the folder strings, so the getters return copies and hold no lock
 * afterwards. Destroying the single object unbinds again through uninit.
 */
#include "ItunesUtil/KvItunesRunEnvConfig.h"

#include "DataTypeTable.h"
#include "DeviceUtil/LocalDevice.h"
#include "ItunesUtil/AppleApiTables.h"
#include "ItunesUtil/AppleEnvironment.h"
#include "LogClient.h"
#include "WideText.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <cwchar>
#include <iterator>
#include <optional>

namespace {

// The group the records store for a type ("Audio", "Video", "Picture", "Other").
const wchar_t* groupName(kvcore::MediaClass media)
{
    // There is no default case, so Other and a value outside the enumerators both reach the final
    // return.
    switch (media) {
    case kvcore::MediaClass::Audio:
        return L"Audio";
    case kvcore::MediaClass::Video:
        return L"Video";
    case kvcore::MediaClass::Picture:
        return L"Picture";
    case kvcore::MediaClass::Other:
        break;
    }
    return L"Other";
}

// The range from tab to carriage return covers the five control characters that count as white
// space in the C locale, whatever locale is set.
bool isBlank(wchar_t c)
{
    return c == L' ' || (c >= L'\t' && c <= L'\r');
}

// The number of an entry named base followed by "(" and a number (0 for the
// base name itself), read as a formatted scan reads "<base>(%d)": a blank in
// base matches any run of blanks, including none; blanks and a sign may come
// before the digits and anything may follow them. A number too large to be
// followed by another does not count.
std::optional<int> exportNumber(const std::wstring& entry, const std::wstring& base)
{
    // The bare name needs its own test, because the scan below insists on a parenthesis and would
    // give it no number.
    if (entry == base)
        return 0;
    std::size_t i = 0;
    // With base "A B", the entry "A  B( +7)x" matches: the blank in base swallows both blanks, and
    // the scan goes on to read 7. "AB(7)" gives 7 too, as the run of blanks may be empty.
    for (wchar_t c : base) {
        if (isBlank(c)) {
            while (i < entry.size() && isBlank(entry[i]))
                ++i;
        } else if (i < entry.size() && entry[i] == c) {
            ++i;
        } else {
            return std::nullopt;
        }
    }
    if (i >= entry.size() || entry[i++] != L'(')
        return std::nullopt;
    while (i < entry.size() && isBlank(entry[i]))
        ++i;
    // The sign is noted before it is skipped. "(-3)" yields -3, which exportFolderNameOn passes
    // over because its next number starts at 0.
    const bool negative = i < entry.size() && entry[i] == L'-';
    if (i < entry.size() && (entry[i] == L'-' || entry[i] == L'+'))
        ++i;
    if (i >= entry.size() || entry[i] < L'0' || entry[i] > L'9')
        return std::nullopt;
    long long value = 0;
    for (; i < entry.size() && entry[i] >= L'0' && entry[i] <= L'9'; ++i) {
        value = value * 10 + (entry[i] - L'0');
        // Testing after each digit keeps value small enough that the multiplication cannot
        // overflow long long, however many digits follow. INT_MAX itself is refused because the
        // caller adds one.
        if (value >= INT_MAX)
            return std::nullopt;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

CKvItunesRunEnvConfig& CKvItunesRunEnvConfig::instance()
{
    // Built on the first call; threads that arrive during construction wait for it to finish.
    static CKvItunesRunEnvConfig config;
    return config;
}

CKvItunesRunEnvConfig::CKvItunesRunEnvConfig()
{
    // The tables must outlive this object, whose destructor unbinds them.
    CoreFoundationApi::instance();
    MobileDeviceApi::instance();
    AirTrafficHostApi::instance();
}

CKvItunesRunEnvConfig::~CKvItunesRunEnvConfig()
{
    uninit();
}

std::wstring CKvItunesRunEnvConfig::getDefaultExportFolderName(const std::wstring& folder) const
{
    int year, month, day, hour, minute, second;
    getLocalTime(year, month, day, hour, minute, second);
    return exportFolderNameOn(folder, year, month, day);
}

std::wstring CKvItunesRunEnvConfig::exportFolderNameOn(const std::wstring& folder, int year, int month, int day)
{
    // The fixed text takes 21 characters and a date with a four-digit year 8, so 64 leaves ample
    // room for the terminator.
    wchar_t text[64];
    std::swprintf(text, std::size(text), L"Exported by Tessarin %04d%02d%02d", year, month, day);
    const std::wstring base = text;

    CKvLocalDevice local;
    KvFileInfo info{};
    // Stays 0 while no entry matches, which selects the plain name at the end. Entries with the
    // plain name, "(1)" and "(4)" raise it to 1, 2 and 5, in whatever order they come, so the
    // result ends in "(5)" and gaps are not filled.
    int next = 0;
    forEachItem(&local, folder, info, [&](const KvFileInfo& entry, const std::wstring&) {
        const std::optional<int> number = exportNumber(entry.nameText(), base);
        if (number && *number >= next)
            next = *number + 1;
        return true;
    });
    return next > 0 ? base + L"(" + std::to_wstring(next) + L")" : base;
}

std::wstring CKvItunesRunEnvConfig::getTypeName(int type, const std::wstring& fallback) const
{
    if (!fallback.empty())
        return fallback;
    const kvcore::DataTypeFacts* row = kvcore::dataTypeFacts(type);
    return row ? std::wstring(row->record) : L"Unknow";
}

std::wstring CKvItunesRunEnvConfig::getTypeGroup(int type) const
{
    const kvcore::DataTypeFacts* row = kvcore::dataTypeFacts(type);
    return row ? groupName(row->media) : L"";
}

void CKvItunesRunEnvConfig::getLocalTime(int& year, int& month, int& day, int& hour, int& minute, int& second)
{
    // All six values come from one reading of the clock, so they cannot straddle midnight.
    // localtime_r fills a local record instead of the static one that localtime shares between
    // threads.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = local.tm_year + 1900;
    month = local.tm_mon + 1;
    day = local.tm_mday;
    hour = local.tm_hour;
    minute = local.tm_min;
    second = local.tm_sec;
}

bool CKvItunesRunEnvConfig::init()
{
    // Must come first: it stores the folders that the binding below reads.
    if (!extendPath())
        return false;
    // An empty folder leaves the shared library folder as it is, so MobileDevice binds with the
    // one set for CoreFoundation just before.
    const auto bindFrom = [](AppleApiTable& table, const std::wstring& folder) {
        if (!folder.empty())
            AppleApiTable::setLibraryFolder(folder);
        if (table.bind())
            return true;
        writeLog(L"Apple run environment: %ls did not bind", widetext::fromUtf8(table.libraryName()).c_str());
        return false;
    };
    const bool bound = bindFrom(CoreFoundationApi::instance(), appSupportDir())
                       && bindFrom(MobileDeviceApi::instance(), {})
                       && bindFrom(AirTrafficHostApi::instance(), airTrafficHostDir());
    // Reached after a failed bind as well, so the folder set for these tables does not outlast
    // init.
    AppleApiTable::setLibraryFolder({});
    return bound;
}

bool CKvItunesRunEnvConfig::uninit()
{
    // The destructor comes here too, so this may run a second time or without any earlier init.
    // The PATH entries stay.
    CoreFoundationApi::instance().unbind();
    AirTrafficHostApi::instance().unbind();
    return true;
}

bool CKvItunesRunEnvConfig::findAppleFolders()
{
    if (!isAppleSupportPresent())
        return false;
    std::wstring support = appleApplicationSupportFolder();
    // One trailing slash is dropped, so "/a/b/" is stored as "/a/b".
    if (!support.empty() && support.back() == L'/')
        support.pop_back();
    std::wstring airTrafficHost = airTrafficHostLibraryPath();
    // Only the folder part is kept: "/a/b/host.dll" becomes "/a/b". A path without a slash gives
    // an empty folder, and with it a false result.
    const auto slash = airTrafficHost.rfind(L'/');
    airTrafficHost = slash == std::wstring::npos ? std::wstring() : airTrafficHost.substr(0, slash);

    // Taken only after the registry has been read, so readers wait just for the two assignments
    // and see both folders change together. An incomplete pair is stored as well, whereas the
    // early return above keeps the old values.
    std::lock_guard<std::mutex> guard(m_mutex);
    m_appSupportDir = std::move(support);
    m_airTrafficHostDir = std::move(airTrafficHost);
    return !m_appSupportDir.empty() && !m_airTrafficHostDir.empty();
}

bool CKvItunesRunEnvConfig::extendPath()
{
    if (!findAppleFolders())
        return false;
    // The value is copied into a string at once, since the setenv below may invalidate the
    // pointer.
    const char* current = std::getenv("PATH");
    std::string path = current ? current : "";
    // An empty element would mean the current folder.
    if (!path.empty())
        path += ':';
    path += widetext::toUtf8(appSupportDir()) + ':' + widetext::toUtf8(airTrafficHostDir());
    return ::setenv("PATH", path.c_str(), 1) == 0;
}

std::wstring CKvItunesRunEnvConfig::appSupportDir() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_appSupportDir;
}

std::wstring CKvItunesRunEnvConfig::airTrafficHostDir() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_airTrafficHostDir;
}

std::wstring CKvItunesRunEnvConfig::appleRootFolder() const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    // The reference to the member is usable because the lock is held until the result has been
    // copied out.
    const std::wstring& folder = m_appSupportDir.empty() ? m_airTrafficHostDir : m_appSupportDir;
    auto marker = folder.find(L"\\Apple\\");
    if (marker == std::wstring::npos)
        marker = folder.rfind(L"/Apple/");
    // Both markers are 7 characters long: in "/c/Apple/Support" the marker is at 2, and the first
    // 9 characters are "/c/Apple/".
    return marker == std::wstring::npos ? std::wstring() : folder.substr(0, marker + 7);
}
