#pragma once

// IdStateTable: an int state per id, for the check states of a list.
// The ids are kept in the order they came (their slots) in one implicitly
// shared vector, so that a list filled from a vector shares it instead of
// copying it. The states are a flat vector by slot, made when a state is
// first set (every state is 0 until then). An open-addressing index of
// (hash, slot) pairs, 8 bytes a bucket, finds an id's slot; it is made
// when an id is first looked up. Filling an empty table finds repeats
// without an index: ids told apart by one int each (IdInts: ints, and the
// items of one category, which differ in their last segment only) through
// a bit per int between the least and the greatest; other ids through two
// bit sets of their hashes (2 MB for a million), comparing only the ids
// whose hash bits meet. Keys need qHash and ==; each table hashes under a
// seed of its own, drawn at random, so that with a keyed qHash (that of
// CKvID) nobody can choose ids that share buckets.

#include "KvID.h"

#include <QRandomGenerator>
#include <QVector>
#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// Ids that one int each tells apart: span() is true when two of the ids
// given are equal exactly when their ints (intOf) are, and then gives the
// least and the greatest of those ints. Other key types have no ints.
template <typename T>
struct IdInts
{
    static bool span(const QVector<T>&, qint32&, qint32&) { return false; }
    static qint32 intOf(const T&) { return 0; }
};

template <>
struct IdInts<int>
{
    static bool span(const QVector<int>& ids, qint32& least, qint32& greatest)
    {
        const auto [low, high] = std::minmax_element(ids.cbegin(), ids.cend());
        least = *low;
        greatest = *high;
        return true;
    }
    static qint32 intOf(int id) { return id; }
};

// Ids of one length that differ in their last segment only.
template <>
struct IdInts<CKvID>
{
    static bool span(const QVector<CKvID>& ids, qint32& least, qint32& greatest)
    {
        const uint32_t length = ids.first().size();
        if (length < 4)
            return false;
        const unsigned char* first = ids.first().data();
        least = greatest = intOf(ids.first());
        for (const CKvID& id : ids) {
            if (id.size() != length || std::memcmp(id.data(), first, length - 4) != 0)
                return false;
            const qint32 value = intOf(id);
            least = std::min(least, value);
            greatest = std::max(greatest, value);
        }
        return true;
    }
    static qint32 intOf(const CKvID& id)
    {
        qint32 value;
        std::memcpy(&value, id.data() + id.size() - 4, sizeof value);
        return value;
    }
};

template <typename T>
class IdStateTable
{
public:
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The buckets the index has stepped over beyond the first one looked
    // at, to find ids and places for them: its cost, well under one a
    // lookup while ids hash apart.
    quint64 probeSteps() const { return m_probeSteps; }
    void clear()
    {
        m_ids = QVector<T>();
        m_states = std::vector<int>();
        m_buckets = std::vector<Bucket>();
        m_size = 0;
        m_removed = 0;
    }

    // Records the ids that are not there yet with state 0, each once;
    // returns them in their order (ids itself, shared, when all are new).
    QVector<T> insertAll(const QVector<T>& ids)
    {
        if (m_size == 0) {
            clear();
            m_ids = withoutRepeats(ids);
            m_size = m_ids.size();
            return m_ids;
        }
        makeIndex();
        reserve(m_size + ids.size());
        QVector<T> added;
        bool repeated = false;
        for (int i = 0; i < ids.size(); ++i) {
            const T& id = ids.at(i);
            const uint hash = hashOf(id);
            Bucket& bucket = m_buckets[probe(id, hash)];
            if (bucket.hash) {
                if (!repeated)
                    added = ids.mid(0, i);
                repeated = true;
                continue;
            }
            bucket = Bucket{hash, m_ids.size()};
            m_ids.append(id);
            ++m_size;
            if (repeated)
                added.append(id);
        }
        return repeated ? added : ids;
    }

    // The state of id; 0 for an id that is not there.
    int stateOf(const T& id) const
    {
        if (m_states.empty())
            return 0;
        const int slot = slotOf(id);
        return slot >= 0 && static_cast<size_t>(slot) < m_states.size() ? m_states[slot] : 0;
    }
    // The state of id, or null when it is not there; valid until the table changes.
    int* find(const T& id)
    {
        const int slot = slotOf(id);
        if (slot < 0)
            return nullptr;
        makeStates();
        return &m_states[slot];
    }
    // Forgets id; its state, or fallback when it was not there.
    int take(const T& id, int fallback = 0)
    {
        if (m_size == 0)
            return fallback;
        makeIndex();
        const size_t bucket = probe(id, hashOf(id));
        if (!m_buckets[bucket].hash)
            return fallback;
        const int slot = m_buckets[bucket].slot;
        makeStates();
        const int state = std::exchange(m_states[slot], Removed);
        erase(bucket);
        --m_size;
        if (++m_removed > m_size)
            compact();
        return state;
    }
    // Calls visit(id, state) for every entry in the order they came; the
    // state may be changed through a table that is not const.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (int slot = 0; slot < m_ids.size(); ++slot) {
            const int state = static_cast<size_t>(slot) < m_states.size() ? m_states[slot] : 0;
            if (state != Removed)
                visit(m_ids.at(slot), state);
        }
    }
    template <typename Visit>
    void forEach(Visit visit)
    {
        makeStates();
        for (int slot = 0; slot < m_ids.size(); ++slot) {
            if (m_states[slot] != Removed)
                visit(m_ids.at(slot), m_states[slot]);
        }
    }

private:
    // The state of a slot whose id was taken.
    static constexpr int Removed = -1;

    // hash is 0 for a free bucket; the hash of an entry has its top bit set.
    struct Bucket
    {
        uint hash = 0;
        int slot = 0;
    };

    uint hashOf(const T& id) const { return qHash(id, m_seed) | 0x80000000u; }

    // ids without the later occurrences of any id; ids itself when none repeats.
    QVector<T> withoutRepeats(const QVector<T>& ids) const
    {
        if (ids.size() < 2)
            return ids;
        if (std::vector<int> repeats; repeatsOfInts(ids, repeats))
            return without(ids, repeats);
        return withoutRepeatedHashes(ids);
    }

    // The positions of ids that repeat an id before them, found through
    // their ints, a bit per int between the least and the greatest; false
    // for ids without ints or whose ints span over 64 an id.
    static bool repeatsOfInts(const QVector<T>& ids, std::vector<int>& repeats)
    {
        qint32 least = 0;
        qint32 greatest = 0;
        if (!IdInts<T>::span(ids, least, greatest))
            return false;
        const quint64 span = quint64(qint64(greatest) - least) + 1;
        if (span > quint64(ids.size()) * 64)
            return false;
        std::vector<quint64> seen(static_cast<size_t>((span + 63) / 64));
        for (int i = 0; i < ids.size(); ++i) {
            const quint64 bit = quint64(qint64(IdInts<T>::intOf(ids.at(i))) - least);
            quint64& word = seen[static_cast<size_t>(bit / 64)];
            const quint64 flag = quint64(1) << (bit % 64);
            if (word & flag)
                repeats.push_back(i);
            word |= flag;
        }
        return true;
    }

    QVector<T> withoutRepeatedHashes(const QVector<T>& ids) const
    {
        // A bit per hash value (8 bits an id): ids whose bit another id set
        // too are the only ones that can repeat.
        size_t bits = 64;
        while (bits < static_cast<size_t>(ids.size()) * 8)
            bits *= 2;
        const size_t mask = bits - 1;
        std::vector<quint64> seen(bits / 64);
        std::vector<quint64> shared(bits / 64);
        bool any = false;
        for (const T& id : ids) {
            const size_t bit = hashOf(id) & mask;
            const quint64 flag = quint64(1) << (bit % 64);
            if (seen[bit / 64] & flag) {
                shared[bit / 64] |= flag;
                any = true;
            } else {
                seen[bit / 64] |= flag;
            }
        }
        if (!any)
            return ids;
        std::vector<std::pair<uint, int>> candidates; // hash, position
        for (int i = 0; i < ids.size(); ++i) {
            const uint hash = hashOf(ids.at(i));
            const size_t bit = hash & mask;
            if (shared[bit / 64] & (quint64(1) << (bit % 64)))
                candidates.emplace_back(hash, i);
        }
        std::sort(candidates.begin(), candidates.end());
        std::vector<int> repeats;
        for (size_t first = 0; first < candidates.size();) {
            size_t end = first + 1;
            while (end < candidates.size() && candidates[end].first == candidates[first].first)
                ++end;
            for (size_t j = first + 1; j < end; ++j) {
                const T& id = ids.at(candidates[j].second);
                for (size_t k = first; k < j; ++k) {
                    if (ids.at(candidates[k].second) == id) {
                        repeats.push_back(candidates[j].second);
                        break;
                    }
                }
            }
            first = end;
        }
        std::sort(repeats.begin(), repeats.end());
        return without(ids, repeats);
    }

    // ids without those at the positions given in ascending order; ids
    // itself when there are none.
    static QVector<T> without(const QVector<T>& ids, const std::vector<int>& repeats)
    {
        if (repeats.empty())
            return ids;
        QVector<T> kept;
        kept.reserve(ids.size() - static_cast<int>(repeats.size()));
        auto repeat = repeats.cbegin();
        for (int i = 0; i < ids.size(); ++i) {
            if (repeat != repeats.cend() && *repeat == i)
                ++repeat;
            else
                kept.append(ids.at(i));
        }
        return kept;
    }

    // The index of every entry, made when first needed.
    void makeIndex() const
    {
        if (!m_buckets.empty() || m_size == 0)
            return;
        m_buckets.resize(capacityFor(m_size));
        for (int slot = 0; slot < m_ids.size(); ++slot) {
            if (static_cast<size_t>(slot) >= m_states.size() || m_states[slot] != Removed)
                place(Bucket{hashOf(m_ids.at(slot)), slot});
        }
    }
    // Room in the index for count entries: at most half the buckets in use.
    void reserve(int count)
    {
        if (static_cast<size_t>(count) * 2 <= m_buckets.size())
            return;
        const std::vector<Bucket> old = std::exchange(m_buckets, std::vector<Bucket>(capacityFor(count)));
        for (const Bucket& bucket : old) {
            if (bucket.hash)
                place(bucket);
        }
    }
    // Buckets for count entries: a power of two, at most half of it in use.
    static size_t capacityFor(int count)
    {
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(count) * 2)
            capacity *= 2;
        return capacity;
    }
    // Puts bucket into the first free bucket of its run (its id is not in the index).
    void place(const Bucket& bucket) const
    {
        const size_t mask = m_buckets.size() - 1;
        size_t i = bucket.hash & mask;
        while (m_buckets[i].hash) {
            i = (i + 1) & mask;
            ++m_probeSteps;
        }
        m_buckets[i] = bucket;
    }
    void makeStates()
    {
        if (m_states.size() < static_cast<size_t>(m_ids.size()))
            m_states.resize(static_cast<size_t>(m_ids.size()), 0);
    }
    // Where id is in the index, or the free bucket where it would go.
    size_t probe(const T& id, uint hash) const
    {
        const size_t mask = m_buckets.size() - 1;
        size_t i = hash & mask;
        while (m_buckets[i].hash && !(m_buckets[i].hash == hash && m_ids.at(m_buckets[i].slot) == id)) {
            i = (i + 1) & mask;
            ++m_probeSteps;
        }
        return i;
    }
    int slotOf(const T& id) const
    {
        if (m_size == 0)
            return -1;
        makeIndex();
        const Bucket& bucket = m_buckets[probe(id, hashOf(id))];
        return bucket.hash ? bucket.slot : -1;
    }
    // Empties bucket i and moves later entries of its run back, so that
    // every entry stays reachable from its home.
    void erase(size_t i)
    {
        const size_t mask = m_buckets.size() - 1;
        for (size_t j = (i + 1) & mask; m_buckets[j].hash; j = (j + 1) & mask) {
            const size_t k = m_buckets[j].hash & mask;
            const bool between = i <= j ? (i < k && k <= j) : (i < k || k <= j);
            if (!between) {
                m_buckets[i] = m_buckets[j];
                i = j;
            }
        }
        m_buckets[i] = Bucket();
    }
    // Drops the slots of taken ids once they outnumber the entries; the
    // index is made again when next needed.
    void compact()
    {
        QVector<T> ids;
        std::vector<int> states;
        ids.reserve(m_size);
        states.reserve(static_cast<size_t>(m_size));
        for (int slot = 0; slot < m_ids.size(); ++slot) {
            if (m_states[slot] != Removed) {
                ids.append(m_ids.at(slot));
                states.push_back(m_states[slot]);
            }
        }
        m_ids = std::move(ids);
        m_states = std::move(states);
        m_buckets = std::vector<Bucket>();
        m_removed = 0;
    }

    // The ids by slot (a taken one stays until the slots are compacted),
    // the states by slot (shorter while every later one is 0), the index
    // (empty until made).
    QVector<T> m_ids;
    std::vector<int> m_states;
    mutable std::vector<Bucket> m_buckets;
    int m_size = 0;
    int m_removed = 0;
    uint m_seed = QRandomGenerator::global()->generate();
    mutable quint64 m_probeSteps = 0;
};
