/*
 * Reads A_CTIME for lists of items and turns the times into day keys, either in batches spread
 * over parallel parts or item by item. The batched reader fills arrays indexed like the ids, so an
 * answer belongs to an item by position alone. The work object then runs these times through one
 * DateKeys in list order.
 */
#include "content/jobs/DayReads.h"

#include "core/device/DeviceGateway.h"
#include "core/tasks/RunningWork.h"
#include "core/text/DisplayText.h"

#include <algorithm>
#include <atomic>
#include <list>

namespace {

// Items a part reads at least: fewer are not worth a thread.
constexpr int TimesPerPart = 16384;

} // namespace

bool readTimes(const QVector<CKvID>& ids, ItemTimes& out, const std::function<bool()>& stopped)
{
    const auto count = static_cast<size_t>(ids.size());
    // Both arrays get their full size before the parts start, since the parts write by index and
    // nothing may reallocate under them.
    out.times.assign(count, 0);
    out.read.assign(count, false);
    std::atomic<bool> halted{false};
    // Parts write the items of their own range only.
    runInParts(ids.size(), TimesPerPart, [&](int begin, int end) {
        // A part holding items 0 to 999 makes two calls, for 0 to 511 and 512 to 999.
        for (int first = begin; first < end; first += TimesPerCall) {
            if (halted || stopped()) {
                // Tells the other parts to end before their next call.
                halted = true;
                return;
            }
            const int last = std::min(first + TimesPerCall, end);
            const std::list<CKvID> batch(ids.cbegin() + first, ids.cbegin() + last);
            std::list<ObjectValues> objects;
            // A call that failed as a whole leaves its items without a time.
            gateway::attributesOfMany(CKvID(), batch, {AttrKey::A_CTIME}, &objects);
            auto item = static_cast<size_t>(first);
            // A refused object still advances item, or later times would land on the wrong ids;
            // the second bound keeps surplus answers out of the next batch.
            for (auto object = objects.cbegin(); object != objects.cend() && item < static_cast<size_t>(last);
                 ++object, ++item) {
                if (object->status != 0)
                    continue;
                out.read[item] = true;
                if (!object->values.empty())
                    out.times[item] = intOfValue(object->values.front());
            }
        }
    });
    return !halted;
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
