#pragma once

// IKvRef: base of reference-counted objects that travel inside attribute
// values. One reference after construction; the last Release deletes it.

#include <atomic>
#include <cstdint>

class IKvRef
{
public:
    IKvRef() = default;
    IKvRef(const IKvRef&) = delete;
    IKvRef& operator=(const IKvRef&) = delete;
    virtual ~IKvRef() = default;

    // Returns the new count.
    virtual int32_t AddRef() { return m_refs.fetch_add(1, std::memory_order_relaxed) + 1; }
    // Returns the new count; deletes the object at 0.
    virtual int32_t Release()
    {
        const int32_t left = m_refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::atomic<int32_t> m_refs{1};
};
