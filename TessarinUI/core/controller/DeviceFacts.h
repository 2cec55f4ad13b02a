#pragma once

// Questions pages ask most about a device, answered from the device
// controller's cached facts (CUIController::devInfo without reload).

#include <QPixmap>
#include <QString>

// Empty when the facts hold no name.
QString deviceName(int devID);
// iOS 8 or later; false when the facts cannot be read (also for -1).
bool isSupportedDev(int devID);
// From the model id, ignoring case: 1 "iPad", 2 "iPod", 3 "iTouch",
// otherwise (and without facts) 0, an iPhone.
int deviceType(int devID);
// The small picture of a device type (an iPad for 1, else an iPhone).
QPixmap deviceTypeIcon(int type);
QPixmap deviceIcon(int devID);
// List order of two devices (DevInfo::isBefore).
bool isDevBefore(int devA, int devB);
