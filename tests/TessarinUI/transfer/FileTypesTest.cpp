// PC file names and the importable data types: which type a file becomes,
// which patterns the Add dialog offers, and how chosen files are filtered.

#include "transfer/TransferFileTypes.h"

#include "DataType.h"

#include <gtest/gtest.h>

namespace {

TEST(TransferFileTypes, FileBecomesTheFirstImportableTypeTakingItsExtension)
{
    struct Case
    {
        const char* path;
        int type;
    };
    for (const Case& c :
         {Case{"/pc/IMG_0001.JPG", DT_Photo}, Case{"song.m4a", DT_MusicAllSong}, Case{"/pc/clip.mov", DT_Movies},
          Case{"/pc/contact.html", DT_Contact}, Case{"game.ipa", DT_App}, Case{"book.epub", DT_Book},
          // Voice mail takes .amr but cannot be imported; no dot: the whole name is the extension.
          Case{"/pc/message.amr", DT_None}, Case{"mp3", DT_MusicAllSong}, Case{"/pc/README", DT_None},
          Case{"/pc/archive.tar.gz", DT_None}, Case{"", DT_None}}) {
        EXPECT_EQ(fileTypeOfPath(QString::fromUtf8(c.path)).dataType, c.type) << c.path;
    }
    EXPECT_EQ(fileTypeOfPath(QStringLiteral("x.jpg")), fileTypeInfoByType(DT_Photo)) << "the whole row";
}

TEST(TransferFileTypes, PatternsOfTheAddDialogAreSortedAndEachOnce)
{
    const QString importable = importFilePatterns(true, true);
    EXPECT_TRUE(importable.endsWith(QLatin1Char(';')));
    QStringList patterns = importable.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    EXPECT_EQ(patterns.count(QStringLiteral("*.mp3")), 1);
    for (const char* present : {"*.html", "*.jpg", "*.mp4", "*.m4r", "*.epub"})
        EXPECT_TRUE(patterns.contains(QLatin1String(present))) << present;
    EXPECT_FALSE(patterns.contains(QStringLiteral("*.ipa"))) << "without apps";
    EXPECT_FALSE(patterns.contains(QStringLiteral("*.amr"))) << "voice mail is not imported";
    QStringList sorted = patterns;
    sorted.sort();
    EXPECT_EQ(patterns, sorted);
    EXPECT_EQ(patterns.removeDuplicates(), 0);

    EXPECT_TRUE(importFilePatterns(true, false).contains(QStringLiteral("*.ipa;")));
    // Types that go to another device: apps too, voice mail still not.
    const QString copyable = importFilePatterns(false, false);
    EXPECT_TRUE(copyable.contains(QStringLiteral("*.ipa;")));
    EXPECT_FALSE(copyable.contains(QStringLiteral("*.amr;")));
}

TEST(TransferFileTypes, ChosenFilesAreKeptByTheCategorysPatterns)
{
    QStringList files{QStringLiteral("/pc/a.MP3"), QStringLiteral("/pc/notes.txt"), QStringLiteral("/pc/b.mp3.bak"),
                      QStringLiteral("/pc/c.Mp3"), QStringLiteral("/pc/d.m4a")};
    EXPECT_TRUE(filterSupportedFiles(&files, QStringLiteral("*.mp3;*.wav")));
    EXPECT_EQ(files, (QStringList{QStringLiteral("/pc/a.MP3"), QStringLiteral("/pc/c.Mp3")}));

    QStringList none{QStringLiteral("/pc/notes.txt")};
    EXPECT_FALSE(filterSupportedFiles(&none, QStringLiteral("*.mp3")));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_FALSE(filterSupportedFiles(nullptr, QStringLiteral("*.mp3")));

    // The patterns of the add dialog end in ";": a name ending in "." is no match.
    QStringList dotted{QStringLiteral("/pc/e."), QStringLiteral("/pc/f.jpg")};
    EXPECT_TRUE(filterSupportedFiles(&dotted, importFilePatterns(true, true)));
    EXPECT_EQ(dotted, QStringList{QStringLiteral("/pc/f.jpg")});
    EXPECT_FALSE(filterHasExtension(QStringLiteral("*.jpg;"), QString()));

    EXPECT_TRUE(filterHasExtension(QStringLiteral("*.jpg;*.PNG"), QStringLiteral("png")));
    EXPECT_FALSE(filterHasExtension(QStringLiteral("*.jpg;*.png"), QStringLiteral("pn")));
}

TEST(TransferFileTypes, RecordTypesAreThoseOfNotesMessagesContactsAndCalendars)
{
    for (int type = -1; type <= 33; ++type) {
        const bool record = type == DT_Note || type == DT_Message || type == DT_Contact || type == DT_Calendar;
        EXPECT_EQ(isRecordFileType(type), record) << type;
    }
}

} // namespace
