#include "content/jobs/DayReads.h"

#include "core/device/DeviceGateway.h"
#include "core/text/DisplayText.h"

#include <list>

QVector<int> readDays(const QVector<CKvID>& ids)
{
    QVector<int> days;
    days.reserve(ids.size());
    DateKeys keys;
    for (const CKvID& id : ids) {
        int64_t time = 0;
        getIntAttr(id, AttrKey::A_CTIME, &time);
        days.append(keys.keyOf(id.toInt(), time));
    }
    return days;
}

CReadDaysExec::CReadDaysExec(QVector<CKvID> ids) : m_ids(std::move(ids))
{
}

quint64 CReadDaysExec::run()
{
    if (isCanceled())
        return 0;
    const std::list<CKvID> ids(m_ids.cbegin(), m_ids.cend());
    std::list<ObjectValues> objects;
    // A call that failed as a whole leaves every item without a time.
    gateway::attributesOfMany(CKvID(), ids, {AttrKey::A_CTIME}, &objects);
    m_days.reserve(m_ids.size());
    DateKeys keys;
    auto object = objects.cbegin();
    for (const CKvID& id : m_ids) {
        int64_t time = 0;
        if (object != objects.cend()) {
            if (object->status == 0 && !object->values.empty())
                time = intOfValue(object->values.front());
            ++object;
        }
        m_days.append(keys.keyOf(id.toInt(), time));
    }
    return 0;
}
