/*
 * Checks CWinFile on real files and over an attached CWinFileStream: opening, positions,
 * little-endian numbers, truncation, and zlib data in both directions. Helpers call zlib directly,
 * so the class is compared with an independent packer and unpacker. Each fixture has its own
 * temporary folder. MemoryStream stands in for a stream and writes what happens to it into a Trace
 * that the test can still read after the stream is gone.
 */
#include "core/files/WinFile.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using testsupport::readFileBytes;
using testsupport::writeFileBytes;

// Widens byte by byte, which is right only for ASCII paths.
std::wstring widePath(const std::filesystem::path& path)
{
    const std::string text = path.string();
    return std::wstring(text.begin(), text.end());
}

std::string compress(const std::string& plain)
{
    // The worst-case size goes in as the capacity; compress2 replaces it with the real length, to
    // which the text is then cut.
    uLongf size = compressBound(plain.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.data()),
                        plain.size(), 6),
              Z_OK);
    out.resize(size);
    return out;
}

// plainSize must be at least the unpacked length, or zlib reports a full buffer and the check
// fails.
std::string uncompress(const std::vector<unsigned char>& packed, std::size_t plainSize)
{
    std::string out(plainSize, '\0');
    uLongf size = plainSize;
    // The leading :: picks zlib's function instead of this helper of the same name.
    EXPECT_EQ(::uncompress(reinterpret_cast<Bytef*>(out.data()), &size, packed.data(), packed.size()), Z_OK);
    out.resize(size);
    return out;
}

// Text that compresses but not to nothing, larger than the 1 MiB chunks.
std::string sampleText(std::size_t size)
{
    // A fixed seed gives the same text on each run.
    std::mt19937 random(7);
    std::string text;
    while (text.size() < size)
        text += "line " + std::to_string(random() % 1000) + " of the sample\n";
    text.resize(size);
    return text;
}

class WinFileTest : public testing::Test
{
protected:
    std::filesystem::path dir = testsupport::makeTempDir("winfile");
};

TEST_F(WinFileTest, OpeningTwiceKeepsTheFirstFile)
{
    writeFileBytes(dir / "a", "first");
    writeFileBytes(dir / "b", "second");
    CWinFile file;
    EXPECT_FALSE(file.openRead(nullptr));
    ASSERT_TRUE(file.openRead(widePath(dir / "a").c_str()));
    EXPECT_FALSE(file.openRead(widePath(dir / "b").c_str()));
    // A refused create must not touch the disk either, which the check for "c" at the end
    // confirms.
    EXPECT_FALSE(file.create(widePath(dir / "c").c_str(), false));
    char buffer[5];
    EXPECT_TRUE(file.readExact(buffer, 5));
    EXPECT_EQ(std::string(buffer, 5), "first");
    EXPECT_FALSE(std::filesystem::exists(dir / "c"));
}

TEST_F(WinFileTest, TemporaryFilesLeaveNothingBehind)
{
    writeFileBytes(dir / "tmp", "old contents");
    CWinFile file;
    // With true the file is temporary: closing it removes it, even though a file of that name was
    // there before.
    ASSERT_TRUE(file.create(widePath(dir / "tmp").c_str(), true));
    EXPECT_TRUE(file.write("scratch", 7));
    EXPECT_TRUE(file.seekTo(0));
    char buffer[7];
    EXPECT_TRUE(file.readExact(buffer, 7));
    file.close();
    EXPECT_FALSE(std::filesystem::exists(dir / "tmp"));

    ASSERT_TRUE(file.create(widePath(dir / "kept").c_str(), false));
    file.close();
    EXPECT_TRUE(std::filesystem::exists(dir / "kept"));
}

TEST_F(WinFileTest, ReadsSeeksAndShortReads)
{
    // The length is given explicitly, as the constructor would otherwise stop at a zero byte.
    writeFileBytes(dir / "n", std::string("\x01\x02\x03\x04\x05\x06", 6));
    CWinFile file;
    ASSERT_TRUE(file.openRead(widePath(dir / "n").c_str()));
    EXPECT_EQ(file.size(), 6);
    EXPECT_EQ(file.readByte(), 1);
    // The bytes 02 03 at offset 1 are read low byte first, giving 0x0302 and leaving the position
    // at 3.
    EXPECT_EQ(file.readInt16(), 0x0302);
    EXPECT_EQ(file.tell(), 3);
    EXPECT_TRUE(file.skip(1));
    // After the skip the position is 4 of 6, too few bytes for an int32, so the result is 0 and
    // not a partial number.
    EXPECT_EQ(file.readInt32(), 0) << "two bytes before the end";
    EXPECT_TRUE(file.seekToEnd());
    EXPECT_EQ(file.tell(), 6);
    EXPECT_TRUE(file.seekBy(-6));
    EXPECT_EQ(file.readInt32(), 0x04030201);
    EXPECT_EQ(file.read(nullptr, 4), 0u);
    EXPECT_FALSE(file.seekTo(-1));
}

TEST_F(WinFileTest, WriteAndTruncate)
{
    writeFileBytes(dir / "w", "0123456789");
    CWinFile file;
    ASSERT_TRUE(file.openReadWrite(widePath(dir / "w").c_str(), true));
    EXPECT_TRUE(file.seekTo(4));
    // Stored low byte first, the number is the text "abcd". It covers offsets 4 to 7, so
    // truncate() cuts at 8 and drops "89".
    EXPECT_TRUE(file.writeInt32(0x64636261));
    EXPECT_TRUE(file.truncate());
    file.close();
    EXPECT_EQ(readFileBytes(dir / "w"), "0123abcd");
    // Without an open file there is nothing to cut, and the call reports failure.
    EXPECT_FALSE(file.truncate());
}

TEST_F(WinFileTest, InflatesCompressedData)
{
    // Three full chunks of 1 MiB and a rest of 17 bytes, so both whole and partial chunks are
    // written.
    const std::string plain = sampleText(3 * 1024 * 1024 + 17);
    const std::string packed = compress(plain);
    CWinFile file;
    ASSERT_TRUE(file.create(widePath(dir / "out").c_str(), false));
    EXPECT_TRUE(file.writeInflated(packed.data(), static_cast<uint32_t>(packed.size())));
    file.close();
    EXPECT_EQ(readFileBytes(dir / "out"), plain);
}

TEST_F(WinFileTest, PlainDataIsWrittenUnchangedButBrokenStreamsFail)
{
    const std::string plain = "plain text that was never compressed";
    CWinFile file;
    ASSERT_TRUE(file.create(widePath(dir / "plain").c_str(), false));
    EXPECT_TRUE(file.writeInflated(plain.data(), static_cast<uint32_t>(plain.size())));
    file.close();
    EXPECT_EQ(readFileBytes(dir / "plain"), plain);

    std::string truncated = compress(sampleText(5000));
    // Half a stream still begins like valid zlib data, so it must fail rather than be written
    // unchanged as the plain text was.
    truncated.resize(truncated.size() / 2);
    ASSERT_TRUE(file.create(widePath(dir / "broken").c_str(), false));
    EXPECT_FALSE(file.writeInflated(truncated.data(), static_cast<uint32_t>(truncated.size())));
}

TEST_F(WinFileTest, DeflatesTheWholeFile)
{
    const std::string plain = sampleText(2 * 1024 * 1024 + 5);
    writeFileBytes(dir / "big", plain);
    CWinFile file;
    ASSERT_TRUE(file.openRead(widePath(dir / "big").c_str()));
    // The position must not matter: the result has to unpack to the whole file, including the
    // first 100 bytes.
    ASSERT_TRUE(file.seekTo(100));
    std::vector<unsigned char> out(plain.size());
    // Goes in as the capacity of the buffer and comes back as the packed length.
    auto length = static_cast<uint32_t>(out.size());
    ASSERT_TRUE(file.readDeflated(out.data(), &length));
    ASSERT_LT(length, plain.size());
    out.resize(length);
    EXPECT_EQ(uncompress(out, plain.size()), plain);
}

TEST_F(WinFileTest, DeflateIntoAFullBufferFailsInsteadOfLooping)
{
    const std::string plain = sampleText(200000);
    writeFileBytes(dir / "f", plain);
    CWinFile file;
    ASSERT_TRUE(file.openRead(widePath(dir / "f").c_str()));
    // The packed text needs well over 4096 bytes: its roughly 8700 lines each hold a random number
    // worth about 10 bits.
    for (uint32_t size : {0u, 1u, 64u, 4096u}) {
        // One byte more than the call is told about, as a guard that shows any write past the end.
        std::vector<unsigned char> out(size + 1, 0xEE);
        uint32_t length = size;
        EXPECT_FALSE(file.readDeflated(out.data(), &length)) << size;
        EXPECT_EQ(length, size);
        EXPECT_EQ(out[size], 0xEE) << "nothing written past the buffer";
    }
}

// A stream over a string that records whether it was closed and released.
class MemoryStream : public CWinFileStream
{
public:
    // Kept outside the stream, because CWinFile owns and destroys the stream while the test still
    // needs the record.
    struct Trace
    {
        bool closed = false;
        bool released = false;
        std::string bytes;
    };
    explicit MemoryStream(Trace& trace) : m_trace(trace) { }
    ~MemoryStream() override { m_trace.released = true; }

    void close() override { m_trace.closed = true; }
    uint32_t read(void* buffer, uint32_t count) override
    {
        // Cut to what is left, so a read at the end returns 0. The subtraction cannot wrap, since
        // m_at never passes the size.
        const auto n = static_cast<uint32_t>(std::min<std::size_t>(count, m_trace.bytes.size() - m_at));
        std::copy_n(m_trace.bytes.data() + m_at, n, static_cast<char*>(buffer));
        m_at += n;
        return n;
    }
    int write(const void* buffer, uint32_t count) override
    {
        // Overwrites what lies at the position and lengthens the string where the data runs past
        // its end.
        m_trace.bytes.replace(m_at, count, static_cast<const char*>(buffer), count);
        m_at += count;
        return 0;
    }
    void seek(int32_t offset, Origin origin) override
    {
        const std::size_t base = origin == Begin ? 0 : origin == Current ? m_at : m_trace.bytes.size();
        // A negative offset wraps in the unsigned sum and comes out right: 10 and -6 give 4. A
        // target before the start becomes huge and ends up at the end.
        m_at = std::min(base + static_cast<std::size_t>(offset), m_trace.bytes.size());
    }
    int size() override { return static_cast<int>(m_trace.bytes.size()); }

private:
    Trace& m_trace;
    std::size_t m_at = 0;
};

TEST_F(WinFileTest, StreamModeGoesThroughTheStream)
{
    // Declared before the file, so it outlives the stream that refers to it.
    MemoryStream::Trace trace;
    CWinFile file;
    ASSERT_TRUE(file.attachStream(std::make_unique<MemoryStream>(trace)));
    EXPECT_FALSE(file.attachStream(std::make_unique<MemoryStream>(trace)));
    EXPECT_FALSE(file.openRead(widePath(dir / "any").c_str()));
    EXPECT_TRUE(file.isStreamMode());

    const std::string plain = sampleText(200000);
    const std::string packed = compress(plain);
    EXPECT_TRUE(file.writeInflated(packed.data(), static_cast<uint32_t>(packed.size())));
    EXPECT_EQ(trace.bytes, plain);
    EXPECT_EQ(file.size(), static_cast<int>(plain.size()));
    // In stream mode the position is reported as 0 even after 200000 bytes were written, and skip
    // and truncate are refused.
    EXPECT_EQ(file.tell(), 0);
    EXPECT_FALSE(file.skip(1));
    EXPECT_FALSE(file.truncate());

    std::vector<unsigned char> out(plain.size());
    uint32_t length = static_cast<uint32_t>(out.size());
    // The writes ended at the end of the data, yet the whole text must come back packed, so the
    // read has to begin at the start.
    ASSERT_TRUE(file.readDeflated(out.data(), &length));
    out.resize(length);
    EXPECT_EQ(uncompress(out, plain.size()), plain);

    EXPECT_TRUE(file.seekTo(5));
    EXPECT_EQ(file.readByte(), static_cast<uint8_t>(plain[5]));
    file.close();
    EXPECT_TRUE(trace.closed);
    EXPECT_TRUE(trace.released);
    EXPECT_FALSE(file.isOpen());
}

} // namespace
