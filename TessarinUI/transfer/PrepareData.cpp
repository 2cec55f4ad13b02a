#include "transfer/PrepareData.h"

void CPrepareData::clear()
{
    mode = TRANS_NONE;
    ids.clear();
    paths.clear();
    online = false;
    deviceName.clear();
}

void registerTransferMetaTypes()
{
    qRegisterMetaType<CPrepareData>("CPrepareData");
}
