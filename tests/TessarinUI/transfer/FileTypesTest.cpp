// PC file names and the importable data types: which type a file becomes,
// which patterns the Add dialog offers, and how chosen files are filtered.

#include "transfer/TransferFileTypes.h"

#include "core/controller/CategoryTraits.h"

#include "DataType.h"
#include "DataTypeTable.h"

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

// Every song the device library stores is offered by the Music page's
// dialog and becomes a song when 1-Click finds it in a PC folder; what the
// dialog offers beyond that is a song nothing here can convert, which the
// result names as such.
TEST(TransferFileTypes, TheMusicDialogOneClickAndTheLibraryAgreeOnSongs)
{
    const QString offered = QString::fromLatin1(categoryTraits(DT_MusicAllSong)->importFilter);
    for (const kvcore::FileExtension& file : kvcore::kFileExtensions) {
        if (file.kind != kvcore::FK_Audio)
            continue;
        const QString ext = QString::fromLatin1(file.ext.data(), static_cast<int>(file.ext.size()));
        SCOPED_TRACE(ext.toStdString());
        EXPECT_TRUE(filterHasExtension(offered, ext));
        EXPECT_EQ(fileTypeOfPath(QStringLiteral("/pc/Song.") + ext).dataType, DT_MusicAllSong);
        EXPECT_NE(kvcore::typeTakesExtension(DT_MusicAllSong, file.ext),
                  unconvertibleOnImport(QStringLiteral("S.") + ext));
    }
    for (const QString& pattern : offered.split(QLatin1Char(';'))) {
        const kvcore::FileExtension* file = kvcore::fileExtension(pattern.mid(2).toStdString());
        EXPECT_TRUE(file && file->kind == kvcore::FK_Audio) << pattern.toStdString() << " is no song the table knows";
    }
}

// Which PC files an import converts first, and which it cannot convert, by
// their extension in any case.
TEST(TransferFileTypes, ConversionsOnImport)
{
    struct Case
    {
        const char* path;
        bool converted;
        bool song;
        bool unconvertible;
    };
    for (const Case& c : {Case{"/pc/Old.WMA", true, true, false}, Case{"/pc/live.ape", true, true, false},
                          Case{"/pc/clip.avi", true, false, false}, Case{"/pc/Tune.mid", false, false, true},
                          Case{"/pc/Song.flac", false, false, false}, Case{"/pc/Song.ogg", false, false, false},
                          Case{"/pc/clip.mp4", false, false, false}, Case{"/pc/wma", false, false, false},
                          Case{"/pc/notes.txt", false, false, false}}) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(convertedOnImport(path), c.converted) << c.path;
        EXPECT_EQ(isSongConvertedOnImport(path), c.song) << c.path;
        EXPECT_EQ(unconvertibleOnImport(path), c.unconvertible) << c.path;
    }
}

TEST(TransferFileTypes, RecordTypesAreThoseOfNotesMessagesContactsAndCalendars)
{
    for (int type = -1; type <= 33; ++type) {
        const bool record = type == DT_Note || type == DT_Message || type == DT_Contact || type == DT_Calendar;
        EXPECT_EQ(isRecordFileType(type), record) << type;
    }
}

} // namespace
