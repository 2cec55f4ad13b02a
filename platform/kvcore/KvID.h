#pragma once

// CKvID: the identifier of every device object, and a shared byte buffer.
//
// An id is an immutable byte string read as 4-byte little-endian signed
// segments: [device], [device][data type], [device][data type][item]...
// Copies share one reference-counted heap block; a block is never written
// after it has been shared, so every change builds a new block.
// Copying, assigning and destroying ids on several threads is safe as long
// as each CKvID object is used by one thread at a time (like std::shared_ptr).

#include <cstdint>

class CKvID
{
public:
    CKvID() noexcept = default;
    // One segment holding value.
    explicit CKvID(int32_t value);
    // A copy of length bytes; empty when the allocation fails.
    CKvID(const void* bytes, uint32_t length);
    // A buffer of length bytes to be filled through writableData().
    static CKvID withLength(uint32_t length);

    CKvID(const CKvID& other) noexcept;
    CKvID(CKvID&& other) noexcept;
    CKvID& operator=(const CKvID& other) noexcept;
    CKvID& operator=(CKvID&& other) noexcept;
    ~CKvID();

    uint32_t size() const { return m_length; }
    const unsigned char* data() const { return m_data; }
    // The bytes for filling a new buffer; null once the buffer is shared.
    unsigned char* writableData();
    bool isNull() const { return m_data == nullptr; }

    // First segment, -1 when shorter than one segment.
    int32_t toInt() const;
    // The last segment as an id; empty when shorter than one segment.
    CKvID last() const;
    // The id without its first segment; empty when 4 bytes or shorter.
    CKvID tail() const;

    // Shape. An id is made of whole segments when it is not empty and its
    // length is a multiple of 4; the kind tests below hold only for such ids.
    bool isWhole() const { return m_length != 0 && m_length % 4 == 0; }
    // Number of whole segments (stray bytes after the last are not counted).
    uint32_t segmentCount() const { return m_length / 4; }
    // Segment i, -1 when the id has fewer whole segments.
    int32_t segment(uint32_t i) const;
    // The device index, -1 when there is none.
    int32_t deviceOf() const { return segment(0); }
    // The data type, -1 when the id names no more than a device.
    int32_t typeOf() const { return segment(1); }
    // [device]
    bool isDevice() const { return isWhole() && segmentCount() == 1; }
    // [device][data type]
    bool isCategory() const { return isWhole() && segmentCount() == 2; }
    // [device][data type][item ...]: an item, an album or playlist, or one inside it.
    bool isItem() const { return isWhole() && segmentCount() > 2; }

    // Grows to newLength (new bytes undefined); a smaller or equal length
    // changes nothing. False when the allocation fails (id unchanged).
    bool resize(uint32_t newLength);
    // This id followed by other. On allocation failure the id becomes empty.
    void append(const CKvID& other);
    CKvID operator+(const CKvID& other) const;

    bool operator==(const CKvID& other) const;
    bool operator!=(const CKvID& other) const { return !(*this == other); }
    // Empty first; then segment by segment as signed integers; then shorter first.
    bool operator<(const CKvID& other) const;

private:
    void adopt(unsigned char* data, uint32_t length) noexcept;
    void release() noexcept;

    unsigned char* m_data = nullptr;
    uint32_t m_length = 0;
};
