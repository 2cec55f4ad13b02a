#pragma once

// The times and days pictures were taken, read from the device:
//  - readTimes reads the times of many items on a worker, one library call
//    per TimesPerCall items, in parts side by side, for the listing that
//    sorts them;
//  - readDays reads a few items at once, one library call per item, for
//    views that were handed items without their days;
//  - CReadDaysExec reads a batch of days on a worker of the task framework
//    (DO_EXEC_ASYNC) in one library call.
// A day is the dateKey of the item's "A_CTIME" on its device; an item whose
// time cannot be read (removed meanwhile, say) has the day of time 0.

#include "core/tasks/BaseExec.h"

#include "DevBridgeTypes.h"

#include <QVector>

#include <cstdint>
#include <functional>
#include <vector>

// The "A_CTIME" of each of many items, in their order.
struct ItemTimes
{
    std::vector<int64_t> times; // 0 where none was read
    std::vector<char> read; // whether the item's time was read (a byte each: parts write side by side)
};

// Items whose times one library call reads: what a call hands back (about
// 150 bytes an item) is given back before the next call.
constexpr int TimesPerCall = 512;

// Reads the time of every item. Worker. False, with out incomplete, when
// stopped() held before one of the calls.
bool readTimes(const QVector<CKvID>& ids, ItemTimes& out, const std::function<bool()>& stopped);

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
