#pragma once

// DevInfo: the facts of one device as the device library reports them
// (attribute key of each field in the comment).

#include <QMetaType>

#include <cstdint>
#include <string>

struct DevInfo
{
    int devID = -1;                     // device index
    std::wstring deviceName;            // "DeviceName"
    std::wstring generalType;           // "DeviceGeneralType"
    std::wstring productType;           // "ProductType", the model id
    std::wstring productVersion;        // "ProductVersion", numbers joined by points
    std::wstring deviceColor;           // "DeviceColor"
    std::wstring phoneNumber;           // "PhoneNumber"
    std::wstring timeZone;              // "TimeZone"
    std::wstring serialNumber;          // "SerialNumber"
    int64_t totalDataCapacity = 0;      // "TotalDataCapacity", bytes
    int64_t amountDataAvailable = 0;    // "AmountDataAvailable", bytes
    int64_t totalSystemCapacity = 0;    // "TotalSystemCapacity", bytes
    int64_t mobileApplicationUsage = 0; // "MobileApplicationUsage", bytes
    int64_t timeZoneOffsetFromUTC = 0;  // "TimeZoneOffsetFromUTC", seconds
    bool isIOS8OrLater = false;
};

Q_DECLARE_METATYPE(DevInfo)
