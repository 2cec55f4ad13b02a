// The INI files of the library (device facts, download history): every
// value reads back exactly as it was written, and names that could not are
// refused.

#include "IniFile.h"

#include <gtest/gtest.h>

#include <string>

using devbridge::IniDocument;

// Values are filed under Key0, Key1 and so on in list order, taken through two rounds of format
// and parse, then looked up by the same numbering.
TEST(IniDocument, EveryValueReadsBackExactlyAfterASave)
{
    // The entry with a zero byte needs its explicit length, 3 + 1 + 4 = 8; built from the bare
    // literal it would end at "nul".
    const std::string values[] = {
        "Anna's iPhone",
        "\"Anna\"", // lost a pair of quotes at every save
        "line one\n[State]\nConnected=0", // moved facts into another section
        "\r\n",
        "  surrounded by blanks\t",
        "C:\\Users\\anna\\n", // backslashes of a plain value stay as they are
        "\"\\n\"",
        "tab\tinside",
        std::string("nul\0byte", 8),
        "\x01\x1F\x7F",
        "ü日本 😀",
        "; not a comment",
        "# not a comment either",
        "[not a section]",
        "a=b=c",
        "",
        "\"",
        "ends with a quote\"",
    };
    IniDocument doc;
    int i = 0;
    for (const std::string& v : values)
        ASSERT_TRUE(doc.set("Device", "Key" + std::to_string(i++), v));
    // The third value spells out a [State] section with Connected=0, so the real key holds 1: if
    // that text won over it, the flag read at the end would be false.
    ASSERT_TRUE(doc.set("State", "Connected", "1"));
    // Twice: what is read back is saved again and must not drift.
    const IniDocument once = IniDocument::parse(doc.format());
    std::vector<std::string> problems;
    const IniDocument twice = IniDocument::parse(once.format(), &problems);
    EXPECT_TRUE(problems.empty());
    i = 0;
    for (const std::string& v : values) {
        const std::string key = "Key" + std::to_string(i++);
        EXPECT_EQ(twice.value("Device", key), v) << key;
    }
    EXPECT_EQ(twice.entries("Device").size(), std::size(values)) << "no value made a key of its own";
    EXPECT_TRUE(twice.flag("State", "Connected"));
    EXPECT_EQ(twice.entries("State").size(), 1u);
}

TEST(IniDocument, HandWrittenFilesReadAsBefore)
{
    std::vector<std::string> problems;
    const IniDocument doc = IniDocument::parse("; comment\n"
                                               "[Device]\r\n"
                                               "  DeviceName = Anna's iPhone  \r\n"
                                               "Quoted=\"Anna\"\n"
                                               "Path=C:\\temp\\new\n"
                                               "Index=1\n"
                                               "Index=2\n"
                                               "no equals sign\n"
                                               "[broken\n"
                                               "Orphan=1\n",
                                               &problems);
    // Blanks around the key and the value are dropped, and so is the carriage return before the
    // line feed.
    EXPECT_EQ(doc.text("Device", "DeviceName"), "Anna's iPhone");
    EXPECT_EQ(doc.text("Device", "Quoted"), "Anna");
    // Without quotes, \t and \n in a path are a backslash and a letter, not escapes.
    EXPECT_EQ(doc.text("Device", "Path"), "C:\\temp\\new");
    EXPECT_EQ(doc.number("Device", "Index"), 2) << "the later of two equal keys";
    // DeviceName, Quoted, Path and Index: the repeated Index counts once, and Orphan is not added.
    EXPECT_EQ(doc.entries("Device").size(), 4u);
    // Lines count from 1, the comment included. A bad header also ends the section before it, so
    // the well-formed Orphan=1 is reported instead of landing in Device.
    EXPECT_EQ(problems,
              (std::vector<std::string>{"line 8: not a key=value line in a section", "line 9: bad section header",
                                        "line 10: not a key=value line in a section"}));
}

TEST(IniDocument, NamesThatWouldNotReadBackAreRefused)
{
    IniDocument doc;
    for (const char* bad : {"", "a=b", "new\nline", "[x]", " padded", "#comment", ";comment"}) {
        EXPECT_FALSE(doc.set(bad, "Key", "v")) << bad;
        EXPECT_FALSE(doc.set("Device", bad, "v")) << bad;
    }
    // A refused name leaves nothing behind, not even an empty Device section from the calls where
    // only the key was bad.
    EXPECT_TRUE(doc.format().empty());
}

TEST(IniDocument, ManySectionsAndKeysAreAllFound)
{
    std::string text;
    for (int s = 0; s < 2000; ++s) {
        text += "[Task" + std::to_string(s) + "]\n";
        // Since k stays below 100, s * 100 + k is unique to its section and key: K7 of Task37
        // holds 3707, so a hit in the wrong section shows.
        for (int k = 0; k < 50; ++k)
            text += "K" + std::to_string(k) + "=" + std::to_string(s * 100 + k) + "\n";
    }
    const IniDocument doc = IniDocument::parse(text);
    for (int s = 0; s < 2000; s += 37)
        for (int k = 0; k < 50; k += 7)
            ASSERT_EQ(doc.number("Task" + std::to_string(s), "K" + std::to_string(k)), s * 100 + k);
    // The lookups above only sample the entries; this compares the whole saved text after another
    // parse and save.
    EXPECT_EQ(IniDocument::parse(doc.format()).format(), doc.format());
}
