/*
 * Hands each positive device id to listeners through one lazily created object.
 */
#include "core/controller/ContentChanges.h"

CContentChanges& CContentChanges::instance()
{
    static CContentChanges changes;
    return changes;
}

void CContentChanges::announce(int device)
{
    if (device > 0)
        emit sigChanged(device);
}
