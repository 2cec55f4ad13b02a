#pragma once

// DevInfo: the facts of one device as the device library reports them
// (attribute key of each field in the comment), and the order in which
// device lists show devices.

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <string>

struct DevInfo
{
    int devID = -1; // device index
    std::wstring deviceName; // "DeviceName"
    std::wstring generalType; // "DeviceGeneralType"
    std::wstring productType; // "ProductType", the model id
    std::wstring productVersion; // "ProductVersion", numbers joined by points
    std::wstring deviceColor; // "DeviceColor"
    std::wstring phoneNumber; // "PhoneNumber"
    std::wstring timeZone; // "TimeZone"
    std::wstring serialNumber; // "SerialNumber"
    int64_t totalDataCapacity = 0; // "TotalDataCapacity", bytes
    int64_t amountDataAvailable = 0; // "AmountDataAvailable", bytes
    int64_t totalSystemCapacity = 0; // "TotalSystemCapacity", bytes
    int64_t mobileApplicationUsage = 0; // "MobileApplicationUsage", bytes
    int64_t timeZoneOffsetFromUTC = 0; // "TimeZoneOffsetFromUTC", seconds
    bool isIOS8OrLater = false;

    // List order: the same model (model id without ",", "iPhone", "iPad",
    // "iPod") by system version part by part; otherwise by the model number.
    bool isBefore(const DevInfo& other) const;
};

// The decimal number formed by the digits at the end of s; 0 when none.
int trailingNumber(const QString& s);
bool isTrailingNumberLess(const QString& a, const QString& b);
// The first part of a system version ("10.3.1") above 7.
bool isIOS8OrLaterVersion(const std::wstring& productVersion);

Q_DECLARE_METATYPE(DevInfo)
