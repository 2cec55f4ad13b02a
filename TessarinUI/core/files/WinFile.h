#pragma once

// A file over a descriptor with zlib helpers: write the inflated form of a
// compressed buffer, read the whole file deflated into a buffer. In stream
// mode the same operations go to an attached CWinFileStream instead.

#include <cstdint>
#include <memory>

// What a CWinFile in stream mode reads and writes through. Destroying it
// releases it.
class CWinFileStream
{
public:
    enum Origin
    {
        Begin,
        Current,
        End
    };
    virtual ~CWinFileStream() = default;
    virtual void close() = 0;
    // Bytes read.
    virtual uint32_t read(void* buffer, uint32_t count) = 0;
    // 0 when every byte was written.
    virtual int write(const void* buffer, uint32_t count) = 0;
    virtual void seek(int32_t offset, Origin origin) = 0;
    virtual int size() = 0;
};

class CWinFile
{
public:
    enum Origin
    {
        Begin,
        Current,
        End
    };

    CWinFile() = default;
    ~CWinFile();
    CWinFile(const CWinFile&) = delete;
    CWinFile& operator=(const CWinFile&) = delete;

    bool isOpen() const { return m_fd >= 0 || m_stream; }
    bool isStreamMode() const { return m_stream != nullptr; }
    // Enters stream mode over stream; false when already open or for null.
    bool attachStream(std::unique_ptr<CWinFileStream> stream);
    // Stream mode: closes and releases the stream.
    void close();

    // Each fails for a null path or an object that is already open.
    bool openRead(const wchar_t* path);
    bool openReadWrite(const wchar_t* path, bool shared);
    // Replaces any existing file. A temporary file has no name once created
    // and is gone when closed.
    bool create(const wchar_t* path, bool temporary);

    // Stream mode: moves by the low 32 bits of offset and always succeeds.
    bool seek(int64_t offset, Origin origin);
    bool seekTo(int64_t offset) { return seek(offset, Begin); }
    bool seekBy(int64_t offset) { return seek(offset, Current); }
    bool seekToEnd() { return seek(0, End); }
    // False in stream mode.
    bool skip(uint32_t distance);
    // 0 in stream mode.
    int64_t tell();
    // The low 32 bits of the file size; the stream's size in stream mode.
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
    // Flushes and ends the file at the current position; false in stream mode.
    bool truncate();

    // Writes the inflated form of a zlib stream. Data that is not a zlib
    // stream and does not begin with 0x78 is written unchanged.
    bool writeInflated(const void* data, uint32_t count);
    // Deflates the whole file (level 1) into out; *length holds the buffer's
    // size and receives the compressed size. Fails when out is too small.
    bool readDeflated(void* out, uint32_t* length);

private:
    bool open(const wchar_t* path, int flags);
    void flushToDisk();

    int m_fd = -1;
    std::unique_ptr<CWinFileStream> m_stream;
    int64_t m_position = 0;
};
