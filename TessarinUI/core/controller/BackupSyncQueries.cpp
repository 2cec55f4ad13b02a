#include "core/controller/BackupSyncQueries.h"

#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"

namespace {

// The category id of an id: its device followed by its data type.
CKvID categoryIdOf(const CKvID& id)
{
    return CKvID(id.toInt()) + CKvID(typeOfId(id));
}

// One boolean attribute; false when it cannot be read or is not a boolean.
bool boolAttribute(const CKvID& id, const wchar_t* key)
{
    bool value = false;
    getBoolAttr(id, key, &value);
    return value;
}

} // namespace

bool isDataSyncOn(const CKvID& id)
{
    if (!isNoteOrContactType(typeOfId(id)))
        return false;
    return boolAttribute(categoryIdOf(id), AttrKey::A_DATASYNC);
}

bool isBackupEncrypted(const CKvID& id)
{
    return boolAttribute(categoryIdOf(id), AttrKey::A_BACKUP_WILL_ENCRYPT);
}
