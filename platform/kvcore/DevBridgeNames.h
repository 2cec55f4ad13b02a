#pragma once

// The vocabulary both sides of the device-library boundary share: the
// attribute keys, object kinds, device value keys and download keys passed
// to DevBridge as wide strings, and the statuses the library and the program
// return. A key or status is spelled here once; everybody else names the
// constant, so a misspelt key no longer compiles. (The keys are the device's
// own spellings, "A_SZIE" and "A_HEIGTH" included.)

#include <cstdint>
#include <string_view>

// Attributes of device objects (DevBridge_GetAttributes, SetAttributes,
// CreateChild) and the columns of the list pages.
namespace AttrKey {
// Every object
inline constexpr wchar_t A_NAME[] = L"A_NAME";
inline constexpr wchar_t A_ICON[] = L"A_ICON";
inline constexpr wchar_t A_CONTENT[] = L"A_CONTENT";
inline constexpr wchar_t A_CTIME[] = L"A_CTIME";
inline constexpr wchar_t A_SZIE[] = L"A_SZIE";
inline constexpr wchar_t A_DATATYPE[] = L"A_DATATYPE";
inline constexpr wchar_t A_MEDIATYPE[] = L"A_MEDIATYPE";
// Pictures and videos
inline constexpr wchar_t A_WIDTH[] = L"A_WIDTH";
inline constexpr wchar_t A_HEIGTH[] = L"A_HEIGTH";
// Songs, books, podcasts, apps
inline constexpr wchar_t A_ALBUM[] = L"A_ALBUM";
inline constexpr wchar_t ATT_SINGER[] = L"ATT_SINGER";
inline constexpr wchar_t ATT_TRACKLENGTH[] = L"ATT_TRACKLENGTH";
inline constexpr wchar_t ATT_GENRE[] = L"ATT_GENRE";
inline constexpr wchar_t ARTIST[] = L"ARTIST";
inline constexpr wchar_t EXTENSION[] = L"EXTENSION";
inline constexpr wchar_t ATT_APP_VERSION[] = L"ATT_APP_VERSION";
inline constexpr wchar_t ATT_APP_DOC_SIZE[] = L"ATT_APP_DOC_SIZE";
inline constexpr wchar_t ATT_APP_SOFTWARE_SIZE[] = L"ATT_APP_SOFTWARE_SIZE";
// Categories
inline constexpr wchar_t A_DATASYNC[] = L"A_DATASYNC";
inline constexpr wchar_t A_BACKUP_WILL_ENCRYPT[] = L"A_BACKUP_WILL_ENCRYPT";
inline constexpr wchar_t A_BACKUP_PASSWORD[] = L"A_BACKUP_PASSWORD";
// Records: contacts, messages, notes, calendars, bookmarks, history, voicemail
inline constexpr wchar_t FIRST_NAME[] = L"FIRST_NAME";
inline constexpr wchar_t MIDDLE_NAME[] = L"MIDDLE_NAME";
inline constexpr wchar_t LAST_NAME[] = L"LAST_NAME";
inline constexpr wchar_t FIRST_NAME_YOMI[] = L"FIRST_NAME_YOMI";
inline constexpr wchar_t MIDDLE_NAME_YOMI[] = L"MIDDLE_NAME_YOMI";
inline constexpr wchar_t LAST_NAME_YOMI[] = L"LAST_NAME_YOMI";
inline constexpr wchar_t PREFIX[] = L"PREFIX";
inline constexpr wchar_t SUFFIX[] = L"SUFFIX";
inline constexpr wchar_t NICKNAME[] = L"NICKNAME";
inline constexpr wchar_t COMPANY_NAME[] = L"COMPANY_NAME";
inline constexpr wchar_t JOB_TITLE[] = L"JOB_TITLE";
inline constexpr wchar_t DEPARTMENT[] = L"DEPARTMENT";
inline constexpr wchar_t DISPLAY_AS_COMPANY[] = L"DISPLAY_AS_COMPANY";
inline constexpr wchar_t BIRTHDAY[] = L"BIRTHDAY";
inline constexpr wchar_t NOTES[] = L"NOTES";
inline constexpr wchar_t IMAGE[] = L"IMAGE";
inline constexpr wchar_t TYPE[] = L"TYPE";
inline constexpr wchar_t LABEL[] = L"LABEL";
inline constexpr wchar_t VALUE[] = L"VALUE";
inline constexpr wchar_t STREET[] = L"STREET";
inline constexpr wchar_t CITY[] = L"CITY";
inline constexpr wchar_t PROVINCE[] = L"PROVINCE";
inline constexpr wchar_t POSTAL_CODE[] = L"POSTAL_CODE";
inline constexpr wchar_t COUNTRY[] = L"COUNTRY";
inline constexpr wchar_t IDENTIFIER[] = L"IDENTIFIER";
inline constexpr wchar_t SENDER[] = L"SENDER";
inline constexpr wchar_t DATE[] = L"DATE";
inline constexpr wchar_t TEXT[] = L"TEXT";
inline constexpr wchar_t IS_FROM_ME[] = L"IS_FROM_ME";
inline constexpr wchar_t DURATION[] = L"DURATION";
inline constexpr wchar_t SUBJECT[] = L"SUBJECT";
inline constexpr wchar_t CONTENT[] = L"CONTENT";
inline constexpr wchar_t DATE_CREATED[] = L"DATE_CREATED";
inline constexpr wchar_t DATE_MODIFIED[] = L"DATE_MODIFIED";
inline constexpr wchar_t SUMMARY[] = L"SUMMARY";
inline constexpr wchar_t DESCRIPTION[] = L"DESCRIPTION";
inline constexpr wchar_t LOCATION[] = L"LOCATION";
inline constexpr wchar_t STARTDATE[] = L"STARTDATE";
inline constexpr wchar_t ENDDATE[] = L"ENDDATE";
inline constexpr wchar_t TITLE[] = L"TITLE";
inline constexpr wchar_t URL[] = L"URL";
inline constexpr wchar_t VISIT_TIME[] = L"VISIT_TIME";
} // namespace AttrKey

// Kinds of child objects (DevBridge_GetChildren, CountChildren, CreateChild).
namespace ObjectKind {
inline constexpr wchar_t Any[] = L"";
inline constexpr wchar_t PHONE_NUMBER[] = L"PHONE_NUMBER";
inline constexpr wchar_t EMAIL_ADDRESS[] = L"EMAIL_ADDRESS";
inline constexpr wchar_t MESSAGE[] = L"MESSAGE";
inline constexpr wchar_t ATTACHMENT[] = L"ATTACHMENT";
} // namespace ObjectKind

// Values of the device itself (DevBridge_GetDeviceValues, and
// DevBridge_GetAttributes on a device id).
namespace DeviceKey {
inline constexpr wchar_t DeviceName[] = L"DeviceName";
inline constexpr wchar_t DeviceGeneralType[] = L"DeviceGeneralType";
inline constexpr wchar_t DeviceID[] = L"DeviceID";
inline constexpr wchar_t DeviceColor[] = L"DeviceColor";
inline constexpr wchar_t ProductType[] = L"ProductType";
inline constexpr wchar_t ProductVersion[] = L"ProductVersion";
inline constexpr wchar_t ModelNumber[] = L"ModelNumber";
inline constexpr wchar_t HardwareModel[] = L"HardwareModel";
inline constexpr wchar_t RegionInfo[] = L"RegionInfo";
inline constexpr wchar_t SerialNumber[] = L"SerialNumber";
inline constexpr wchar_t PhoneNumber[] = L"PhoneNumber";
inline constexpr wchar_t TimeZone[] = L"TimeZone";
inline constexpr wchar_t TimeZoneOffsetFromUTC[] = L"TimeZoneOffsetFromUTC";
inline constexpr wchar_t TotalDataCapacity[] = L"TotalDataCapacity";
inline constexpr wchar_t TotalDataAvailable[] = L"TotalDataAvailable";
inline constexpr wchar_t AmountDataAvailable[] = L"AmountDataAvailable";
inline constexpr wchar_t TotalSystemCapacity[] = L"TotalSystemCapacity";
inline constexpr wchar_t MobileApplicationUsage[] = L"MobileApplicationUsage";
inline constexpr wchar_t TotalPhotoUsage[] = L"TotalPhotoUsage";
inline constexpr wchar_t MusicUsage[] = L"MusicUsage";
inline constexpr wchar_t RingtoneUsage[] = L"RingtoneUsage";
inline constexpr wchar_t VoiceMemoUsage[] = L"VoiceMemoUsage";
inline constexpr wchar_t AudiobookUsage[] = L"AudiobookUsage";
inline constexpr wchar_t MovieUsage[] = L"MovieUsage";
inline constexpr wchar_t MusicVideoUsage[] = L"MusicVideoUsage";
inline constexpr wchar_t TVEpisodeUsage[] = L"TVEpisodeUsage";
} // namespace DeviceKey

// Values of a video download task (DevBridge_GetDownloadInfo).
namespace DownloadKey {
inline constexpr wchar_t VIDEO_FILESIZE[] = L"VIDEO_FILESIZE";
inline constexpr wchar_t VIDEO_FILENAME[] = L"VIDEO_FILENAME";
inline constexpr wchar_t VIDEO_THUMBNAIL[] = L"VIDEO_THUMBNAIL";
// Why a failed download failed, in the downloader's words; empty when it gave none.
inline constexpr wchar_t VIDEO_FAILURE[] = L"VIDEO_FAILURE";
} // namespace DownloadKey

// True when the 8-bit text spells the key (keys are ASCII); for the library's
// UTF-8 tables.
constexpr bool spellsKey(std::string_view text, std::wstring_view key)
{
    if (text.size() != key.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<wchar_t>(static_cast<unsigned char>(text[i])) != key[i])
            return false;
    }
    return true;
}

// 0 success; otherwise the high 16 bits name the place, the low 16 bits the code.
using DevBridgeStatus = uint32_t;

constexpr uint32_t statusCode(DevBridgeStatus status)
{
    return status & 0xFFFFu;
}

constexpr uint32_t statusPlace(DevBridgeStatus status)
{
    return status >> 16;
}

constexpr DevBridgeStatus makeStatus(uint32_t place, uint32_t code)
{
    return (place << 16) | (code & 0xFFFFu);
}

// Codes and statuses of the library that callers test.
enum DevBridgeCode : uint32_t
{
    DevCodeAppleSupportMissing = 0x150, // from Init: Apple support software missing
    DevCodeAppleSupportMissingAlt = 0x151, // from Init: the same
    DevCodeMustTrust = 0x25, // from OpenDevice: the device must trust this PC
    DevCodeSoftwareTooOld = 0x29, // from OpenDevice: Apple software on the PC too old
    DevCodeNoDevice = 0x42, // no such device, or it is not connected
    DevCodeDeviceGone = 0x48, // a device the call worked on was unplugged during it
};
constexpr DevBridgeStatus DevStatusStillMissing = 0x2100015; // whole status from Init after a driver install
constexpr DevBridgeStatus DevStatusCancelled = 2; // whole status of a cancelled import, export or copy

// Statuses of the program itself, in the same form.
constexpr DevBridgeStatus StatusTrustRefused = 0x1350001;
constexpr DevBridgeStatus StatusDeviceOpenFailed = 0x13e0001;
constexpr DevBridgeStatus TRUST_E_APPLE_SOFTWARE_TOO_OLD = 0x2db0029; // the trust wait: PC software too old
constexpr DevBridgeStatus StatusDeviceGone = 0xE1F0001; // the device left while a refresh waited for it
constexpr DevBridgeStatus StatusRefreshCancelled = 0xE5A0001; // a refresh cancelled by its owner
constexpr DevBridgeStatus StatusItemJobCancelled = 0xE7D0001; // an item job (delete, new folder) cancelled
constexpr DevBridgeStatus StatusBadFolderPath = 0x580001;
constexpr DevBridgeStatus StatusNoDestinationId = 0x890001; // PC to device without a destination
constexpr DevBridgeStatus StatusNoDestinationFolder = 0xC20001; // device to PC without a folder
constexpr DevBridgeStatus StatusNoNewItem = 0x9100001; // a create returned no new item
constexpr DevBridgeStatus StatusSaveStopped = 0x9100002; // an editor save stopped by its owner
constexpr DevBridgeStatus StatusClosedDuringCopy = 0xF2000C; // the transfer window closed during its copy
