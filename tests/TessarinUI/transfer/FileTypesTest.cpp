// PC file names and the importable data types: which type a file becomes,
// which patterns the Add dialog offers, and how chosen files are filtered.

#include "transfer/TransferFileTypes.h"

#include "transfer/ScannedFile.h"

#include "content/views/ToolBarOp.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/DataCategory.h"

#include "DataType.h"
#include "DataTypeTable.h"

#include "support/MediaFiles.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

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

QString extText(std::string_view ext)
{
    return QString::fromLatin1(ext.data(), static_cast<int>(ext.size()));
}

// A file of the extension taken from the PC is offered by the dialog of the
// type the device library gives it and put into that type's category by the
// 1-Click scan.
void expectOfferedAndScannedAs(const QString& ext, int type)
{
    SCOPED_TRACE(ext.toStdString());
    ASSERT_NE(type, DT_None);
    EXPECT_TRUE(filterHasExtension(fileTypeInfoByType(type).fileFilter, ext)) << "not offered";
    const FileTypeInfo scanned = fileTypeOfPath(QStringLiteral("/pc/File.") + ext.toUpper());
    EXPECT_EQ(scanned.category, categoryOfType(type)) << "scanned as " << scanned.dataType;
}

// The dialogs, the 1-Click scan and the device library read one table. Each
// file the library takes from the PC (records come from the program's own
// pages and are left aside) is offered by its category's dialog and
// scanned into that category; each pattern a dialog offers is a file its
// type takes as it is, converts after the question, or refuses as one that
// cannot be converted. Files PCs and phones commonly hold come first.
TEST(TransferFileTypes, TheDialogsOneClickAndTheLibraryReadOneTable)
{
    struct Common
    {
        const char* ext;
        int category;
    };
    for (const Common& c :
         {Common{"heic", CT_Picture}, Common{"webp", CT_Picture}, Common{"webm", CT_Video}, Common{"3gp", CT_Video},
          Common{"mpg", CT_Video}, Common{"mpeg", CT_Video}, Common{"rmvb", CT_Video}, Common{"oga", CT_Audio},
          Common{"opus", CT_Audio}, Common{"flac", CT_Audio}, Common{"jpg", CT_Picture}, Common{"mkv", CT_Video}}) {
        const int type = kvcore::typeOfExtension(c.ext);
        EXPECT_EQ(categoryOfType(type), c.category) << c.ext << " is no file of the table";
        if (type != DT_None)
            expectOfferedAndScannedAs(QLatin1String(c.ext), type);
    }
    for (const kvcore::FileExtension& file : kvcore::kFileExtensions) {
        const int type = kvcore::typeOfExtension(file.ext);
        if (file.import != kvcore::Import::Unconvertible && file.kind != kvcore::FK_Page && !isRecordFileType(type))
            expectOfferedAndScannedAs(extText(file.ext), type);
    }
    for (const FileTypeInfo& info : fileTypeTable()) {
        if (isRecordFileType(info.dataType) || !(toolBarMask(info.dataType, false) & TBO_PC_TO_DEVICE))
            continue;
        for (const QString& pattern : info.fileFilter.split(QLatin1Char(';'))) {
            SCOPED_TRACE(info.name.toStdString() + " " + pattern.toStdString());
            const std::string ext = pattern.mid(2).toStdString();
            const QString path = QStringLiteral("/pc/File.") + pattern.mid(2);
            ASSERT_TRUE(pattern.startsWith(QLatin1String("*.")) && kvcore::fileExtension(ext)) << "unknown";
            EXPECT_NE(kvcore::typeTakesExtension(info.dataType, ext), unconvertibleOnImport(path));
        }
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

// A file of any video container is a song once its scan read it as sound
// alone: the songs' row; a song converted first where the device does not
// play its container, while an MP4 of sound alone is stored as it is. A
// video, a file of neither sound nor pictures (subtitles alone) and one
// whose content cannot be read (no media, a FIFO, which is never waited
// for) are of their extension's kind, as is any file not scanned.
TEST(TransferFileTypes, AVideoContainerOfSoundAloneIsASongOnceScanned)
{
    struct Case
    {
        std::string name;
        bool soundAlone; // made so, and read so
        int type; // once scanned
    };
    const fs::path pc = testsupport::makeTempDir("pc");
    std::vector<Case> cases;
    for (const kvcore::FileExtension& row : kvcore::kFileExtensions) {
        if (row.kind != kvcore::FK_Video)
            continue;
        const std::string name = "Tone." + std::string(row.ext);
        ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / name)) << name;
        cases.push_back({name, true, DT_MusicAllSong});
    }
    ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / "Voice.WEBM"));
    ASSERT_TRUE(testsupport::makeSoundOnlyVideoFile(pc / "Memo.MP4"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mkv"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.mp4"));
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "clip.avi"));
    ASSERT_TRUE(testsupport::makeSubtitlesOnlyMatroska(pc / "subtitles.mkv"));
    testsupport::writeFileBytes(pc / "text.mkv", "no media here");
    testsupport::writeFileBytes(pc / "text.mp4", "no media here");
    ASSERT_EQ(::mkfifo((pc / "pipe.mkv").c_str(), 0600), 0);
    ASSERT_TRUE(testsupport::makeFileOfItsKind(pc / "song.mp3"));
    for (const Case& c : {Case{"Voice.WEBM", true, DT_MusicAllSong}, Case{"Memo.MP4", true, DT_MusicAllSong},
                          Case{"clip.mkv", false, DT_Movies}, Case{"clip.mp4", false, DT_Movies},
                          Case{"clip.avi", false, DT_Movies}, Case{"subtitles.mkv", false, DT_Movies},
                          Case{"text.mkv", false, DT_Movies}, Case{"text.mp4", false, DT_Movies},
                          Case{"pipe.mkv", false, DT_Movies}, Case{"song.mp3", false, DT_MusicAllSong}})
        cases.push_back(c);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = qpath(pc / c.name);
        const bool video = kvcore::kindToldByStreams(QFileInfo(path).suffix().toLower().toStdString());
        EXPECT_EQ(fileTypeOfPath(path).dataType, video ? DT_Movies : DT_MusicAllSong) << "not scanned";
        const ScannedFile scanned = scanFile(path, [] { return false; });
        EXPECT_EQ(scanned.path, path);
        EXPECT_EQ(scanned.soundAlone, c.soundAlone);
        EXPECT_EQ(fileTypeOfPath(path, scanned.soundAlone), fileTypeInfoByType(c.type)) << "the whole row";
        EXPECT_EQ(isSongConvertedOnImport(path, scanned.soundAlone), c.soundAlone && convertedOnImport(path));
    }
    EXPECT_FALSE(convertedOnImport(qpath(pc / "Memo.MP4"))) << "an MP4 of sound alone is stored as it is";
}

TEST(TransferFileTypes, RecordTypesAreThoseOfNotesMessagesContactsAndCalendars)
{
    for (int type = -1; type <= 33; ++type) {
        const bool record = type == DT_Note || type == DT_Message || type == DT_Contact || type == DT_Calendar;
        EXPECT_EQ(isRecordFileType(type), record) << type;
    }
}

} // namespace
