#pragma once

// A file over a descriptor with zlib helpers: write the inflated form of a
// compressed buffer, read the whole file deflated into a buffer.

#include <cstdint>

class CWinFile
{
public:
    enum Origin { Begin, Current, End };

    CWinFile() = default;
    ~CWinFile();
    CWinFile(const CWinFile&) = delete;
    CWinFile& operator=(const CWinFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    void close();

    // Each fails for a null path or an object that is already open.
    bool openRead(const wchar_t* path);
    bool openReadWrite(const wchar_t* path, bool shared);
    // Replaces any existing file. A temporary file has no name once created
    // and is gone when closed.
    bool create(const wchar_t* path, bool temporary);

    bool seek(int64_t offset, Origin origin);
    bool seekTo(int64_t offset) { return seek(offset, Begin); }
    bool seekBy(int64_t offset) { return seek(offset, Current); }
    bool seekToEnd() { return seek(0, End); }
    bool skip(uint32_t distance) { return seek(distance, Current); }
    int64_t tell();
    // The low 32 bits of the file size.
    int size() const;

    // Bytes read; 0 for a null buffer, a zero count, a closed file or an error.
    uint32_t read(void* buffer, uint32_t count);
    bool readExact(void* buffer, uint32_t count);
    // In the machine's byte order; 0 on a short read.
    uint8_t readByte();
    int16_t readInt16();
    int32_t readInt32();

    bool write(const void* buffer, uint32_t count);
    bool writeInt32(int32_t value);
    // Flushes and ends the file at the current position.
    bool truncate();

    // Writes the inflated form of a zlib stream. Data that is not a zlib
    // stream and does not begin with 0x78 is written unchanged.
    bool writeInflated(const void* data, uint32_t count);
    // Deflates the whole file (level 1) into out; *length holds the buffer's
    // size and receives the compressed size. Fails when out is too small.
    bool readDeflated(void* out, uint32_t* length);

private:
    bool open(const wchar_t* path, int flags);

    int m_fd = -1;
    int64_t m_position = 0;
};
