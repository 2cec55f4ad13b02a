/*
 * Keeps an id's bytes in a heap block that copies share, with the reference count stored just in
 * front of the address m_data holds. Copying raises the count, release() lowers it, and the last
 * holder frees the block. resize and append build a new block, copy into it and hand it to
 * adopt(), so other holders keep seeing the old bytes. The segment readers and the ordering decode
 * the block 4 bytes at a time.
 */
#include "KvID.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// A block is one heap allocation: this header, then the bytes. The header
// is as large as the strictest alignment so that the bytes can hold 64-bit
// payloads (CKvVarValue) at an aligned address.
struct alignas(std::max_align_t) BlockHeader
{
    std::atomic<int32_t> refs;
};

BlockHeader* headerOf(unsigned char* data)
{
    return reinterpret_cast<BlockHeader*>(data - sizeof(BlockHeader));
}

// Bytes of a new block with one reference; null when memory is short.
unsigned char* allocate(uint32_t length)
{
    auto* raw = new (std::nothrow) unsigned char[sizeof(BlockHeader) + length];
    if (!raw)
        return nullptr;
    new (raw) BlockHeader{1};
    return raw + sizeof(BlockHeader);
}

void addRef(unsigned char* data)
{
    // Relaxed order is enough because the caller already holds a reference, so the block cannot be
    // freed meanwhile. An empty id has null data and no count.
    if (data)
        headerOf(data)->refs.fetch_add(1, std::memory_order_relaxed);
}

void unref(unsigned char* data)
{
    if (!data)
        return;
    BlockHeader* header = headerOf(data);
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    // The acquire-release order makes the other holders' use of the block happen before it is
    // freed.
    if (header->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        // The header was built by placement new inside a char array, so it is destroyed by hand
        // and the memory is returned as that array.
        header->~BlockHeader();
        delete[] reinterpret_cast<unsigned char*>(header);
    }
}

int32_t readSegment(const unsigned char* bytes)
{
    // Put together byte by byte, so neither the host's byte order nor the alignment of the address
    // matters: 02 01 00 00 gives 258, FF FF FF FF gives -1.
    uint32_t v = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return static_cast<int32_t>(v);
}

} // namespace

CKvID::CKvID(int32_t value)
{
    auto v = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    *this = CKvID(bytes, 4);
}

CKvID::CKvID(const void* bytes, uint32_t length)
{
    if (length == 0)
        return;
    unsigned char* data = allocate(length);
    if (!data)
        return;
    std::memcpy(data, bytes, length);
    adopt(data, length);
}

CKvID CKvID::withLength(uint32_t length)
{
    CKvID id;
    if (length > 0) {
        if (unsigned char* data = allocate(length))
            id.adopt(data, length);
    }
    return id;
}

CKvID::CKvID(const CKvID& other) noexcept : m_data(other.m_data), m_length(other.m_length)
{
    addRef(m_data);
}

CKvID::CKvID(CKvID&& other) noexcept : m_data(other.m_data), m_length(other.m_length)
{
    other.m_data = nullptr;
    other.m_length = 0;
}

CKvID& CKvID::operator=(const CKvID& other) noexcept
{
    // Two ids on the same block, self-assignment included, leave its count alone.
    if (m_data != other.m_data) {
        addRef(other.m_data);
        release();
        m_data = other.m_data;
    }
    m_length = other.m_length;
    return *this;
}

CKvID& CKvID::operator=(CKvID&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = other.m_data;
        m_length = other.m_length;
        other.m_data = nullptr;
        other.m_length = 0;
    }
    return *this;
}

CKvID::~CKvID()
{
    release();
}

void CKvID::adopt(unsigned char* data, uint32_t length) noexcept
{
    // The new block arrives with its one reference, so none is added here. The old block may be
    // freed now, so callers copy what they need from it first.
    release();
    m_data = data;
    m_length = length;
}

void CKvID::release() noexcept
{
    unref(m_data);
    m_data = nullptr;
    m_length = 0;
}

unsigned char* CKvID::writableData()
{
    if (!m_data || headerOf(m_data)->refs.load(std::memory_order_acquire) != 1)
        return nullptr;
    return m_data;
}

int32_t CKvID::toInt() const
{
    return m_length >= 4 ? readSegment(m_data) : -1;
}

int32_t CKvID::segment(uint32_t i) const
{
    return i < segmentCount() ? readSegment(m_data + 4 * i) : -1;
}

CKvID CKvID::last() const
{
    return m_length >= 4 ? CKvID(m_data + m_length - 4, 4) : CKvID();
}

CKvID CKvID::tail() const
{
    return m_length > 4 ? CKvID(m_data + 4, m_length - 4) : CKvID();
}

bool CKvID::resize(uint32_t newLength)
{
    if (newLength <= m_length)
        return true;
    unsigned char* data = allocate(newLength);
    if (!data)
        return false;
    if (m_length)
        std::memcpy(data, m_data, m_length);
    adopt(data, newLength);
    return true;
}

void CKvID::append(const CKvID& other)
{
    if (&other == this || other.m_length == 0)
        return;
    // Summed in 64 bits, so a total past UINT32_MAX is handled like a failed allocation instead of
    // wrapping to a block too small for the copies.
    const uint64_t total = uint64_t(m_length) + other.m_length;
    unsigned char* data = total <= UINT32_MAX ? allocate(static_cast<uint32_t>(total)) : nullptr;
    if (!data) {
        release();
        return;
    }
    if (m_length)
        std::memcpy(data, m_data, m_length);
    std::memcpy(data + m_length, other.m_data, other.m_length);
    adopt(data, static_cast<uint32_t>(total));
}

CKvID CKvID::operator+(const CKvID& other) const
{
    CKvID sum(*this);
    sum.append(other);
    return sum;
}

bool CKvID::operator==(const CKvID& other) const
{
    return m_length == other.m_length && (m_length == 0 || std::memcmp(m_data, other.m_data, m_length) == 0);
}

bool CKvID::operator<(const CKvID& other) const
{
    if (isNull())
        return !other.isNull();
    if (other.isNull())
        return false;
    // Segments are compared as numbers, since raw little-endian bytes would put 256 (00 01 00 00)
    // before 1 (01 00 00 00). When the shared segments are equal the length decides: [1][-1] sorts
    // before [1][0], and so does [1].
    const uint32_t segments = std::min(m_length, other.m_length) / 4;
    for (uint32_t i = 0; i < segments; ++i) {
        const int32_t a = readSegment(m_data + 4 * i);
        const int32_t b = readSegment(other.m_data + 4 * i);
        if (a != b)
            return a < b;
    }
    return static_cast<int32_t>(m_length) < static_cast<int32_t>(other.m_length);
}
