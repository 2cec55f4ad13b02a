#pragma once

// The days pictures were taken, read from the device for views that were
// handed items without them:
//  - readDays reads a few items at once, one library call per item;
//  - CReadDaysExec reads a batch on a worker of the task framework
//    (DO_EXEC_ASYNC) in one library call.
// A day is the dateKey of the item's "A_CTIME" on its device; an item whose
// time cannot be read (removed meanwhile, say) has the day of time 0.

#include "core/tasks/BaseExec.h"

#include "DevBridgeTypes.h"

#include <QVector>

// The day of each item, in order. Any thread.
QVector<int> readDays(const QVector<CKvID>& ids);

class CReadDaysExec : public CBaseExecClass
{
public:
    explicit CReadDaysExec(QVector<CKvID> ids);

    // Reads the day of every item; always 0. Cancelled first, reads nothing
    // and leaves days() empty.
    quint64 run();
    // One per item once run() has returned uncancelled.
    const QVector<int>& days() const { return m_days; }

private:
    const QVector<CKvID> m_ids;
    QVector<int> m_days;
};
