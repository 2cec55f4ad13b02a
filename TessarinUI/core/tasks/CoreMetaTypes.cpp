#include "core/tasks/CoreMetaTypes.h"

#include "ThreadHandOver.h"

void registerCoreMetaTypes()
{
    registerQueuedMetaType<CKvID>("CKvID");
    registerQueuedMetaType<QVector<CKvID>>("QVector<CKvID>");
    registerQueuedMetaType<DevInfo>("DevInfo");
}
