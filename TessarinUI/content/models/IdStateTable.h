#pragma once

// IdStateTable: an int state per id in one flat table (open addressing with
// linear probing, each entry's hash kept), for the check states of a list:
// filling and checking a million rows allocate once instead of once per
// row. Keys need qHash and ==.

#include <QtGlobal>

#include <utility>
#include <vector>

template <typename T>
class IdStateTable
{
public:
    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Room for count entries without growing.
    void reserve(int count)
    {
        if (count > 0 && static_cast<size_t>(count) * 2 > m_buckets.size())
            rehash(capacityFor(count));
    }
    void clear()
    {
        m_buckets.clear();
        m_size = 0;
    }

    // The state of id, or fallback when it has none.
    int value(const T& id, int fallback = 0) const
    {
        const Bucket* bucket = findBucket(id);
        return bucket ? bucket->state : fallback;
    }
    // The state of id, or null when it has none.
    int* find(const T& id)
    {
        const Bucket* bucket = findBucket(id);
        return bucket ? const_cast<int*>(&bucket->state) : nullptr;
    }
    // Records id with state; false (nothing changed) when it is there.
    bool insert(const T& id, int state)
    {
        reserve(m_size + 1);
        const uint hash = hashOf(id);
        Bucket& bucket = m_buckets[probe(id, hash)];
        if (bucket.hash)
            return false;
        bucket = Bucket{id, state, hash};
        ++m_size;
        return true;
    }
    // Forgets id; its state, or fallback when it had none.
    int take(const T& id, int fallback = 0)
    {
        Bucket* bucket = const_cast<Bucket*>(findBucket(id));
        if (!bucket)
            return fallback;
        const int state = bucket->state;
        erase(static_cast<size_t>(bucket - m_buckets.data()));
        return state;
    }
    // Calls visit(id, state) for every entry, in no particular order; the
    // state may be changed through a table that is not const.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (const Bucket& bucket : m_buckets) {
            if (bucket.hash)
                visit(bucket.id, bucket.state);
        }
    }
    template <typename Visit>
    void forEach(Visit visit)
    {
        for (Bucket& bucket : m_buckets) {
            if (bucket.hash)
                visit(std::as_const(bucket.id), bucket.state);
        }
    }

private:
    // hash is 0 for a free bucket; the hash of an entry has its top bit set.
    struct Bucket
    {
        T id;
        int state = 0;
        uint hash = 0;
    };

    static size_t capacityFor(int count)
    {
        size_t capacity = 16;
        while (capacity < static_cast<size_t>(count) * 2)
            capacity *= 2;
        return capacity;
    }
    static uint hashOf(const T& id) { return qHash(id, 0) | 0x80000000u; }
    // Where id is, or the free bucket where it would go.
    size_t probe(const T& id, uint hash) const
    {
        const size_t mask = m_buckets.size() - 1;
        size_t i = hash & mask;
        while (m_buckets[i].hash && !(m_buckets[i].hash == hash && m_buckets[i].id == id))
            i = (i + 1) & mask;
        return i;
    }
    const Bucket* findBucket(const T& id) const
    {
        if (m_size == 0)
            return nullptr;
        const Bucket& bucket = m_buckets[probe(id, hashOf(id))];
        return bucket.hash ? &bucket : nullptr;
    }
    void rehash(size_t capacity)
    {
        std::vector<Bucket> old = std::exchange(m_buckets, std::vector<Bucket>(capacity));
        const size_t mask = capacity - 1;
        for (Bucket& bucket : old) {
            if (!bucket.hash)
                continue;
            size_t i = bucket.hash & mask;
            while (m_buckets[i].hash)
                i = (i + 1) & mask;
            m_buckets[i] = std::move(bucket);
        }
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
                m_buckets[i] = std::move(m_buckets[j]);
                i = j;
            }
        }
        m_buckets[i] = Bucket();
        --m_size;
    }

    std::vector<Bucket> m_buckets;
    int m_size = 0;
};
