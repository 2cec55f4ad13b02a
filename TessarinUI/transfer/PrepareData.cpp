/*
 * Empties a transfer side, leaving it offline unlike a new one, and registers its type.
 */
#include "transfer/PrepareData.h"

#include "ThreadHandOver.h"

void CPrepareData::clear()
{
    mode = TRANS_NONE;
    ids.clear();
    paths.clear();
    soundAlone.clear();
    online = false;
    deviceName.clear();
}

void registerTransferMetaTypes()
{
    registerQueuedMetaType<CPrepareData>("CPrepareData");
}
