/*
 * Checks the usage opt-in flag, stored as JOIN in the UserExperience section of statprobe.ini in
 * the program's bin folder. The tests write the file by hand or through setUsageJoined, then read
 * it back with isUsageJoined.
 */
#include "ProgramFolder.h"
#include "core/usage/UsageOptIn.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

class UsageOptInTest : public testing::Test
{
protected:
    ProgramFolder program;
};

TEST_F(UsageOptInTest, MissingFileMeansNotJoined)
{
    EXPECT_EQ(usageIniPath(), program.bin() + QStringLiteral("/statprobe.ini"));
    EXPECT_FALSE(isUsageJoined());
}

TEST_F(UsageOptInTest, FlagRoundTrip)
{
    ASSERT_TRUE(setUsageJoined(true));
    EXPECT_TRUE(isUsageJoined());
    ASSERT_TRUE(setUsageJoined(false));
    EXPECT_FALSE(isUsageJoined());

    // Only the exact value 1 under the upper-case key counts as joined; "11" and "join=1" do not.
    const char* notJoined[] = {"JOIN=0", "JOIN=yes", "JOIN=", "JOIN=11", "join=1"};
    for (const char* line : notJoined) {
        program.write(QStringLiteral("statprobe.ini"), QByteArray("[UserExperience]\n") + line + "\n");
        EXPECT_FALSE(isUsageJoined()) << line;
    }
    program.write(QStringLiteral("statprobe.ini"), "[UserExperience]\nJOIN=\"1\"\n");
    EXPECT_TRUE(isUsageJoined());
}

TEST_F(UsageOptInTest, WritingKeepsOtherSectionsAndLeavesNoQuotes)
{
    // Changing one flag rewrites the file without quotes, even around the comma and the semicolon,
    // while foreign sections and keys stay.
    program.write(QStringLiteral("statprobe.ini"),
                  "[Library]\nname=\"Kv, Tessarin\"\nserver=\"https://stats.example/a;b\"\n"
                  "[UserExperience]\nJOIN=\"1\"\nsince=2016\n");
    ASSERT_TRUE(setUsageJoined(false));

    const QByteArray text = readAll(usageIniPath());
    EXPECT_FALSE(text.contains('"')) << text.toStdString();
    EXPECT_FALSE(isUsageJoined());
    EXPECT_TRUE(text.contains("since=2016"));
    EXPECT_TRUE(text.contains("stats.example/a;b"));
    EXPECT_TRUE(text.contains("[Library]"));
}

} // namespace
