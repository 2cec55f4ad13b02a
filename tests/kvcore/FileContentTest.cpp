// Extensions told by a file's first bytes: a signature with a second part
// (RIFF and IFF forms, the BMP header's reserved fields, an EPUB's first
// entry) tells its kind only with both parts.

#include "FileContent.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;

struct Head
{
    const char* name;
    std::string bytes;
    std::string_view ext; // "" for none
};

constexpr unsigned Everything = ~0u;

// A BMP file header: "BM", the file's size, two reserved fields, the offset of the pixels.
std::string bmpHeader(const std::string& reserved)
{
    return "BM"s + "\x46\x00\x00\x00"s + reserved + "\x36\x00\x00\x00"s + std::string(40, '\x01');
}

class FileContent : public ::testing::TestWithParam<Head>
{
};

TEST_P(FileContent, TellsAKindOnlyByAllOfItsSignature)
{
    EXPECT_EQ(kvcore::extensionOfContent(GetParam().bytes, Everything), GetParam().ext);
}

INSTANTIATE_TEST_SUITE_P(Heads, FileContent,
                         ::testing::Values(Head{"Bitmap", bmpHeader("\0\0\0\0"s), "bmp"},
                                           Head{"TextStartingWithBM", "BMW service report, first page\n"s, ""},
                                           Head{"BMWithReservedBytesSet", bmpHeader("\0\x01\0\0"s), ""},
                                           Head{"Wave", "RIFF\x24\0\0\0WAVEfmt "s, "wav"},
                                           Head{"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, "webp"},
                                           Head{"RiffOfAnotherForm", "RIFF\x24\0\0\0AVI LIST"s, ""},
                                           Head{"Aiff",
                                                "FORM\0\0\0\x24"s
                                                "AIFFCOMM"s,
                                                "aiff"},
                                           Head{"IffOfAnotherForm", "FORM\0\0\0\x24ILBMBMHD"s, ""},
                                           Head{"TiffIntel", "II*\0\x08\0\0\0"s, "tif"},
                                           Head{"TiffMotorola", "MM\0*\0\0\0\x08"s, "tif"},
                                           Head{"TextStartingWithMM", "MMXXVI annual report\n"s, ""},
                                           Head{"TextStartingWithII", "II*: a footnote\n"s, ""}),
                         [](const ::testing::TestParamInfo<Head>& info) { return std::string(info.param.name); });

// An ISO media file ("ftyp" first) of a brand: what a type that takes
// these kinds names it. Sound alone among songs is an M4A whatever video
// brand its writer gave it; among videos it keeps its brand's extension.
TEST(IsoMediaContent, IsAnM4aWhereTheTypeTakesSongsAlone)
{
    struct Case
    {
        const char* brand;
        unsigned takes;
        std::string_view ext;
    };
    constexpr unsigned Songs = kvcore::FK_Audio;
    constexpr unsigned Videos = kvcore::FK_Video;
    constexpr unsigned Both = kvcore::FK_Audio | kvcore::FK_Video;
    for (const Case& c : {Case{"isom", Songs, "m4a"}, Case{"isom", Videos, "mp4"}, Case{"isom", Both, "mp4"},
                          Case{"mp42", Songs, "m4a"}, Case{"M4V ", Songs, "m4a"}, Case{"M4V ", Videos, "m4v"},
                          Case{"qt  ", Songs, "m4a"}, Case{"qt  ", Videos, "mov"}, Case{"M4A ", Songs, "m4a"},
                          Case{"M4A ", Videos, ""}, Case{"M4B ", Songs, "m4b"}, Case{"heic", Songs, ""}}) {
        const std::string head = "\0\0\0\x18"s + "ftyp" + c.brand + "\0\0\0\0isom";
        EXPECT_EQ(kvcore::extensionOfContent(head, c.takes), c.ext) << c.brand << " " << c.takes;
    }
}

} // namespace
