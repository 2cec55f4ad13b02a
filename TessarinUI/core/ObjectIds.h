#pragma once

// Reading the parts of device object ids: [device][data type][item]...

#include "KvID.h"

// The data type of a category or item id (its second segment); the only
// segment of a one-segment id; -1 for an empty id.
int typeOfId(const CKvID& id);
