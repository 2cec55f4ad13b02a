#include "content/jobs/DayReads.h"

#include "core/device/DeviceGateway.h"
#include "core/text/DisplayText.h"

#include <algorithm>
#include <list>

bool readTimes(const QVector<CKvID>& ids, ItemTimes& out, const std::function<bool()>& stopped)
{
    const auto count = static_cast<size_t>(ids.size());
    out.times.assign(count, 0);
    out.read.assign(count, false);
    for (int first = 0; first < ids.size(); first += TimesPerCall) {
        if (stopped())
            return false;
        const int end = std::min(first + TimesPerCall, ids.size());
        const std::list<CKvID> batch(ids.cbegin() + first, ids.cbegin() + end);
        std::list<ObjectValues> objects;
        // A call that failed as a whole leaves its items without a time.
        gateway::attributesOfMany(CKvID(), batch, {AttrKey::A_CTIME}, &objects);
        auto item = static_cast<size_t>(first);
        for (auto object = objects.cbegin(); object != objects.cend() && item < static_cast<size_t>(end);
             ++object, ++item) {
            if (object->status != 0)
                continue;
            out.read[item] = true;
            if (!object->values.empty())
                out.times[item] = intOfValue(object->values.front());
        }
    }
    return true;
}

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
    ItemTimes times;
    if (!readTimes(m_ids, times, [this] { return isCanceled(); }))
        return 0;
    m_days.reserve(m_ids.size());
    DateKeys keys;
    for (int i = 0; i < m_ids.size(); ++i)
        m_days.append(keys.keyOf(m_ids.at(i).toInt(), times.times[static_cast<size_t>(i)]));
    return 0;
}
