/*
 * Checks the file helpers on ordinary, limiting and failing input: sizes by name, upper-case
 * copies, HTML markup replacement and base64. The size cases use files in a temporary folder; the
 * others work in memory and compare exact results. The base64 round trips feed the encoder's
 * output to the decoder, and one fixed pair ties the encoding to known text.
 */
#include "core/files/FileHelpers.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

TEST(FileHelpers, FileSizeByName)
{
    const auto dir = testsupport::makeTempDir("size");
    testsupport::writeFileBytes(dir / "f", std::string(1234, 'x'));
    EXPECT_EQ(fileSizeByName((dir / "f").c_str()), 1234);
    EXPECT_EQ(fileSizeByName((dir / "missing").c_str()), 0);
    EXPECT_EQ(fileSizeByName(nullptr), 0);
    EXPECT_EQ(fileSizeByName("."), 0);
    EXPECT_EQ(fileSizeByName(".."), 0);
    if (::geteuid() != 0) {
        ::chmod((dir / "f").c_str(), 0);
        EXPECT_EQ(fileSizeByName((dir / "f").c_str()), 25);
    }
}

TEST(FileHelpers, UpperCopyLimitsAndThreads)
{
    EXPECT_EQ(toUpperCopy("abc-1z", 6), "ABC-1Z");
    EXPECT_EQ(toUpperCopy("abc", 2), "AB");
    EXPECT_EQ(toUpperCopy("abc", 0), "");
    EXPECT_EQ(toUpperCopy(nullptr, 3), "");
    // A length of 1024 is still served; 1025 gives an empty string, not a copy cut to 1024.
    const std::string big(1025, 'a');
    EXPECT_EQ(toUpperCopy(big.c_str(), 1025), "");
    EXPECT_EQ(toUpperCopy(big.c_str(), 1024), std::string(1024, 'A'));

    std::vector<std::thread> threads;
    // One slot per thread avoids a data race on the counts. Each thread uses its own letter, so a
    // buffer shared between calls would show up as foreign text.
    std::vector<int> wrong(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &wrong] {
            const std::string text(100, static_cast<char>('a' + t));
            const std::string expected(100, static_cast<char>('A' + t));
            for (int i = 0; i < 500; ++i)
                wrong[static_cast<std::size_t>(t)] += toUpperCopy(text.c_str(), 100) != expected;
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

TEST(FileHelpers, HtmlMarkup)
{
    // In the third case, taking out the inner tag joins the pieces around it into another opening
    // div, which must go as well.
    const std::pair<std::string, std::string> cases[] = {
        {"a<br>b<div>c</div>", "a\r\nbc\r\n"},
        {"x&nbs;y&nbsp;", "x y&nbsp;"},
        {"<di<div>v>", ""},
        {"plain", "plain"},
    };
    for (auto [text, expected] : cases) {
        EXPECT_EQ(replaceHtmlMarkup(text), 0);
        EXPECT_EQ(text, expected);
    }
}

TEST(FileHelpers, Base64RoundTrips)
{
    for (std::size_t size : {0u, 1u, 2u, 3u, 4u, 5u, 57u, 58u, 1000u}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char> data(size);
        for (std::size_t i = 0; i < size; ++i)
            data[i] = static_cast<unsigned char>(i * 37 + 11);
        // Four characters for each started group of three bytes, plus the terminator: 58 bytes
        // give 4 * 20 + 1 = 81.
        std::vector<char> encoded(4 * ((size + 2) / 3) + 1, '#');
        // Starting at -1 proves that the length is written even for size 0, where the return value
        // is 0 as in a failed call.
        int encodedLength = -1;
        EXPECT_EQ(base64Encode(data.data(), static_cast<int>(size), encoded.data(), &encodedLength),
                  static_cast<int>(encoded.size() - 1));
        EXPECT_EQ(encodedLength, static_cast<int>(encoded.size() - 1));
        EXPECT_EQ(encoded.back(), '\0');
        EXPECT_EQ(std::string(encoded.data()).find('\n'), std::string::npos);

        // The extra byte is a guard: a single byte is encoded with two padding characters, and
        // decoding these must not write past decoded[0].
        std::vector<unsigned char> decoded(size + 1, 0xEE);
        int decodedLength = -1;
        EXPECT_EQ(base64Decode(encoded.data(), encodedLength, decoded.data(), &decodedLength), static_cast<int>(size));
        EXPECT_EQ(decodedLength, static_cast<int>(size));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), decoded.begin()));
        EXPECT_EQ(decoded[size], 0xEE);
    }
    char text[8];
    int length = 0;
    EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>("Man"), 3, text, &length), 4);
    EXPECT_STREQ(text, "TWFu");
    EXPECT_EQ(base64Encode(reinterpret_cast<const unsigned char*>("Man"), 3, text, nullptr), 0);
}

TEST(FileHelpers, Base64RejectsInvalidText)
{
    unsigned char out[16] = {};
    int length = -1;
    EXPECT_EQ(base64Decode("TW*u", 4, out, &length), 0);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(base64Decode("TWFuTWFu", 4, nullptr, &length), 3) << "reads at most length characters";
}

} // namespace
