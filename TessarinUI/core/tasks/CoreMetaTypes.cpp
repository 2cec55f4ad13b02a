#include "core/tasks/CoreMetaTypes.h"

void registerCoreMetaTypes()
{
    qRegisterMetaType<CKvID>("CKvID");
    qRegisterMetaType<QVector<CKvID>>("QVector<CKvID>");
    qRegisterMetaType<DevInfo>("DevInfo");
}
