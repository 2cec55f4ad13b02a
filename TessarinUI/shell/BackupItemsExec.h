#pragma once

// CRefreshBackupItemsExec: the main window's reload of the backup-based
// categories of a device (messages, then voice mails), whose counts go to
// the device page.

#include "core/tasks/BaseExec.h"

#include <QtGlobal>

class CRefreshBackupItemsExec : public CDeviceBaseExec
{
    Q_OBJECT

public:
    CRefreshBackupItemsExec();
    quint64 work(int device);
};
