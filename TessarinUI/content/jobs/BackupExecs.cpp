/*
 * Finds out whether a backup category can be read now and passes the user's backup password to the
 * device. The check answers twice: its return value says whether a backup is needed, while the
 * signal carries the encryption flag and the count to the result object, which stores them.
 */
#include "content/jobs/BackupExecs.h"

#include "DataType.h"
#include "content/views/ToolBarOp.h"
#include "core/device/DeviceGateway.h"

DevBridgeStatus setBackupPassword(const CKvID& id, const QString& password)
{
    const CKvVarValue value(password.toStdWString());
    DevBridgeStatus status = 0;
    for (int type : {DT_Message, DT_VoiceMail}) {
        status = gateway::setAttribute(CKvID(id.toInt()) + CKvID(type), AttrKey::A_BACKUP_PASSWORD, value);
        if (status != 0)
            break;
    }
    return status;
}

quint64 CCheckNeedBackupExec::run(CKvID category, bool backupRunning)
{
    int count = 0;
    bool encrypted = false;
    quint64 result = 0;
    // A running backup short-circuits the test, so nothing is counted and count goes out as 0.
    if (!backupRunning && !isBackupDataCountable(category, &count)) {
        getBoolAttr(category, AttrKey::A_BACKUP_WILL_ENCRYPT, &encrypted);
        result = 1;
    }
    if (!isCanceled())
        emit sigEmitResult(encrypted, count);
    return result;
}

void CCheckNeedBackupResult::onGetResult(bool encrypted, int count)
{
    m_encrypted = encrypted;
    m_count = count;
}

quint64 CCheckPasswordExec::run(CKvID category, const QString& password)
{
    return setBackupPassword(category, password);
}
