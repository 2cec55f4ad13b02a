/*
 * Checks the table of view modes, kept as one text of "id-flag" pairs in the configuration.
 * setViewMode stores the whole table, viewModeTable parses it, and viewModeOf looks up one id.
 * ProgramFolder gives each test its own folder, so the first test starts from the defaults.
 */
#include "ProgramFolder.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ViewMode.h"

#include <gtest/gtest.h>

namespace {

QString storedText()
{
    return CConfigFile::readIni(QStringLiteral("en"), QStringLiteral("viewMode"),
                                dataFilePath(QStringLiteral("tsdata")));
}

class ViewModeTest : public testing::Test
{
protected:
    ProgramFolder program;
};

TEST_F(ViewModeTest, DefaultsAndTheStoredText)
{
    const QMap<int, bool> defaults{{0, true},  {1, true},  {2, true},  {3, true},  {4, true},
                                   {5, false}, {7, false}, {8, false}, {24, false}};
    EXPECT_EQ(viewModeTable(), defaults);
    // 11 is not in the default table, and an id without an entry counts as true.
    EXPECT_TRUE(viewModeOf(11));

    setViewMode(11, false);
    // The first change writes the defaults too, in ascending order of id, so 11 lands between 8
    // and 24.
    EXPECT_EQ(storedText(), QStringLiteral("0-1,1-1,2-1,3-1,4-1,5-0,7-0,8-0,11-0,24-0,"));
    EXPECT_FALSE(viewModeOf(11));
    EXPECT_FALSE(viewModeOf(5));

    setViewMode(5, true);
    EXPECT_TRUE(viewModeOf(5));
    EXPECT_FALSE(viewModeOf(11));

    const QString before = storedText();
    setViewMode(33, true);
    setViewMode(-1, false);
    EXPECT_EQ(storedText(), before);
}

TEST_F(ViewModeTest, ParsesStoredTexts)
{
    struct Case
    {
        const char* stored;
        QMap<int, bool> expected;
    };
    // The first entry for an id wins, so "3-0,3-1" keeps 3 as false. Entries that are not exactly
    // two parts with a numeric id are dropped, such as "2-1-1", "x-1" and "5".
    const Case cases[] = {
        {"3-0,", {{3, false}}},
        {"3-0,3-1,4-1", {{3, false}, {4, true}}},
        {"1-2,2-1-1,x-1,5,,6-0", {{1, false}, {6, false}}},
        {"garbage", {}},
        {"\"7-1,8-0\"", {{7, true}, {8, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        program.write(QStringLiteral("config.ini"), QByteArray("[en]\nviewMode=") + c.stored + "\n");
        EXPECT_EQ(viewModeTable(), c.expected);
    }
    program.write(QStringLiteral("config.ini"), "[en]\nviewMode=garbage\n");
    EXPECT_TRUE(viewModeOf(0));
    // An unreadable text does not bring the defaults back: the table is empty, so even 5, false by
    // default, reads as true.
    EXPECT_TRUE(viewModeOf(5));
}

} // namespace
