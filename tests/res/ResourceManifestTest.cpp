// Reading the image list: expansion of alternatives and frame ranges, the
// state of each image, options that follow the alternatives, and errors.

#include "ResourceManifest.h"

#include <gtest/gtest.h>

using resgen::parseManifest;

namespace {

// Keeps the order of the entries, which FrameRangesKeepTheirWidth relies on when it looks up paths
// by index.
QStringList pathsOf(const resgen::ManifestResult& result)
{
    QStringList paths;
    for (const auto& entry : result.entries)
        paths << entry.path;
    return paths;
}

} // namespace

TEST(ResourceManifest, AlternativesExpandWithTheirStates)
{
    // The comment and blank line give no entries; the three patterns give 4 + 2 + 3 = 9. An empty
    // alternative and "_normal" both mean the state "normal", and "Hover" without an underscore
    // counts as "hover".
    const auto result = parseManifest(
        QStringLiteral("# comment\n\n"
                       "titleBar/close{,_hover,_press,_disable}.png 30x30 icon close ink=white\n"
                       "transfer/tr_openPath{,Hover}.png 16x16 icon folder\n"
                       "topicons/add{_normal,_active,_selected}.png 28x28 icon plus\n"));
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    // Fatal, because the loop and the checks below index entries up to 8.
    ASSERT_EQ(result.entries.size(), 9);
    const QStringList states = {"normal", "hover",  "press",  "disable", "normal",
                                "hover",  "normal", "active", "selected"};
    for (int i = 0; i < states.size(); ++i)
        EXPECT_EQ(result.entries.at(i).state, states.at(i)) << result.entries.at(i).path.toStdString();
    EXPECT_EQ(result.entries.at(1).path, QStringLiteral("titleBar/close_hover.png"));
    EXPECT_EQ(result.entries.at(1).size, QSize(30, 30));
    // An option with a single value applies to all alternatives of its line, here also to the
    // hover image.
    EXPECT_EQ(result.entries.at(1).option(QStringLiteral("ink")), QStringLiteral("white"));
    EXPECT_EQ(result.entries.at(5).path, QStringLiteral("transfer/tr_openPathHover.png"));
}

TEST(ResourceManifest, OptionsAndSourcesFollowTheAlternatives)
{
    // Lists are paired with the path alternatives by position: "useractive" is second, so it takes
    // "tablet" and "white", while pad=1 is shared. In the second line "%20" stands for a blank
    // within the path, since plain blanks separate the fields.
    const auto result = parseManifest(
        QStringLiteral("main/{user,useractive}.png 20x20 icon {phone,tablet} ink={lavender,white} pad=1 state=press\n"
                       "typeIcon/{Voice%20Memo,App}.png 24x24 icon {mic,apps} fill={a,b,c}\n"));
    ASSERT_TRUE(result.error.isEmpty());
    ASSERT_EQ(result.entries.size(), 4);
    EXPECT_EQ(result.entries.at(1).path, QStringLiteral("main/useractive.png"));
    EXPECT_EQ(result.entries.at(1).source, QStringLiteral("tablet"));
    EXPECT_EQ(result.entries.at(1).option(QStringLiteral("ink")), QStringLiteral("white"));
    // The fallback 0 differs from the expected 1, so a lost option cannot go unnoticed.
    EXPECT_EQ(result.entries.at(1).intOption(QStringLiteral("pad"), 0), 1);
    EXPECT_EQ(result.entries.at(1).state, QStringLiteral("press")) << "an explicit state wins";
    EXPECT_EQ(result.entries.at(2).path, QStringLiteral("typeIcon/Voice Memo.png"));
    // A list whose length differs from the alternatives is taken whole.
    EXPECT_EQ(result.entries.at(2).option(QStringLiteral("fill")), QStringLiteral("{a,b,c}"));
}

TEST(ResourceManifest, FrameRangesKeepTheirWidth)
{
    // Numbers are padded to the width of the range's start: [00-23] begins at "00", while [8-10]
    // runs 8, 9, 10. In "video00[00-07]" the first "00" is fixed text, so the last frame is
    // video0007.
    const auto result = parseManifest(QStringLiteral("loading/loading[00-23].png 32x32 spin spinner\n"
                                                     "transfer/vide_complete/video00[00-07].png 28x28 pulse film\n"
                                                     "icons/{a,b}[8-10].png 8x8 icon x\n"));
    ASSERT_TRUE(result.error.isEmpty());
    const QStringList paths = pathsOf(result);
    // Indices 0 to 23 are the spinner, 24 to 31 the video frames and 32 to 37 the icons. For the
    // icons the alternatives form the outer loop and the range the inner one, so all of "a" comes
    // before "b".
    ASSERT_EQ(paths.size(), 24 + 8 + 6);
    EXPECT_EQ(paths.at(0), QStringLiteral("loading/loading00.png"));
    EXPECT_EQ(paths.at(23), QStringLiteral("loading/loading23.png"));
    EXPECT_EQ(paths.at(31), QStringLiteral("transfer/vide_complete/video0007.png"));
    EXPECT_EQ(paths.mid(32), QStringList({"icons/a8.png", "icons/a9.png", "icons/a10.png", "icons/b8.png",
                                          "icons/b9.png", "icons/b10.png"}));
    // This range starts at 0, so the index of the entry and its frame number coincide.
    EXPECT_EQ(result.entries.at(5).frame, 5);
    EXPECT_EQ(result.entries.at(5).frameCount, 24);
    // expandPath must agree with the parser, because the tests expand the program's names with it
    // and look them up among the manifest's paths.
    EXPECT_EQ(resgen::expandPath(QStringLiteral("loading/loading[00-23].png")), paths.mid(0, 24));
}

TEST(ResourceManifest, BadLinesAreReportedWithTheirNumber)
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"a.png 16x16 icon\n", "line 1: expected path, size, recipe and source"},
        {"\na.png 16 icon x\n", "line 2: bad size '16'"},
        {"a.png 0x16 icon x\n", "line 1: bad size '0x16'"},
        {"a.png 16x16 icon x pad\n", "line 1: bad option 'pad'"},
        {"a[9-2].png 16x16 icon x\n", "line 1: empty frame range"},
    };
    for (const auto& c : cases) {
        const auto result = parseManifest(QString::fromLatin1(c.text));
        EXPECT_EQ(result.error, QString::fromLatin1(c.error)) << c.text;
    }
}
