/*
 * Reads the second segment of longer ids, otherwise the first.
 */
#include "ObjectIds.h"

int typeOfId(const CKvID& id)
{
    return id.size() > sizeof(int32_t) ? id.tail().toInt() : id.toInt();
}
