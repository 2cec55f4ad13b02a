#pragma once

// Two questions asked of the device before a category is shown or
// transferred. Both answer false when the device cannot be asked.

#include "KvID.h"

// Whether the device keeps the notes or contacts of an id (type 26 or 29)
// in sync with iCloud: the attribute "A_DATASYNC" of the category (device,
// type). False for every other type, without asking the device.
bool isDataSyncOn(const CKvID& id);

// Whether the device backup that the category of an id is read from is
// encrypted: the attribute "A_BACKUP_WILL_ENCRYPT" of the category.
bool isBackupEncrypted(const CKvID& id);
