#pragma once

// Work objects of the categories read from the device backup (messages and
// voice mails), run through DO_EXEC:
//  - CCheckNeedBackupExec: whether a backup has to be made before the
//    category can be read, and whether it will be encrypted;
//    CCheckNeedBackupResult keeps the answer for the caller.
//  - CCheckPasswordExec: hands the user's backup password to the device.

#include "DevBridgeTypes.h"
#include "core/tasks/BaseExec.h"

#include <QObject>
#include <QString>

// Sets "A_BACKUP_PASSWORD" on the device's messages, then its voice mails;
// stops at the first refusal and returns its status (0 when both took it).
DevBridgeStatus setBackupPassword(const CKvID& id, const QString& password);

class CCheckNeedBackupExec : public QObject, public CBaseExecClass
{
    Q_OBJECT

public:
    // 1 when a backup must be made first (sigEmitResult tells whether it
    // will be encrypted), 0 when the data can be read (with its count).
    // backupRunning: a backup of the device runs (read on the GUI thread),
    // so the data can be read without asking the device.
    quint64 run(CKvID category, bool backupRunning);

signals:
    // Not sent when cancelled.
    void sigEmitResult(bool encrypted, int count);
};

class CCheckNeedBackupResult : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool encrypted() const { return m_encrypted; }
    int count() const { return m_count; }

public slots:
    void onGetResult(bool encrypted, int count);

private:
    bool m_encrypted = false;
    int m_count = 0;
};

class CCheckPasswordExec : public CBaseExecClass
{
public:
    // setBackupPassword of the category's device: 0 when accepted.
    quint64 run(CKvID category, const QString& password);
};
