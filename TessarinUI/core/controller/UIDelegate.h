#pragma once

// CUIDelegate: what the device controller asks of the main window.

#include <cstdint>

class CUIDelegate
{
public:
    virtual ~CUIDelegate() = default;

    // Asks the user to let the device trust this PC; true when trusted.
    // direct: called on the GUI thread; otherwise from another thread, and
    // the implementation reaches the GUI thread itself.
    virtual bool askTrust(int device, bool direct) = 0;
    // The Apple software on the PC is too old for the device.
    virtual void notifyLowiTunesVersion(int device) = 0;
    // The item counts of a data type changed; id -1: a connect has ended,
    // iItems 1 when the device runs a system older than iOS 8.
    virtual void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems) = 0;
    virtual int64_t refreshBackupItems(int device) = 0;
    virtual void startPollTimer() = 0;
    virtual void stopPollTimer() = 0;
};
