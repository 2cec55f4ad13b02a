/*
 * Tests how settings are looked up across the user's file and the program's config.ini, how they
 * are written, and how the folders that hold them are found and made. The fixture gives each
 * settings test a program folder of its own; config.ini lies there and the user's values in tsdata
 * in the data folder. The tests write one or both files, call the settings functions and then look
 * at the returned value or at the files themselves. The folder tests at the end choose the data
 * folder through the environment variable TESSARIN_DATA_DIR or use fresh temporary folders.
 */
#include "ProgramFolder.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/UiLanguage.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ConfigFileTest : public testing::Test
{
protected:
    void writeConfig(const QByteArray& text) { program.write(QStringLiteral("config.ini"), text); }
    // Truncating matters because one test writes this file many times, and an empty text must
    // leave no value from the case before.
    void writeUserFile(const QByteArray& text)
    {
        QFile file(dataFilePath(QStringLiteral("tsdata")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    ProgramFolder program;
};

// An empty group means a plain setting, which the user's file keeps under [en] whatever the
// language is.
struct LookupCase
{
    const char* what;
    QByteArray userFile;
    QByteArray config;
    int languageId;
    const char* key;
    const char* group;
    const char* expected;
};

// A plain key is looked for in the user's [en], then in config.ini under the language, [main] and
// [en]. With a group, that section replaces both the user's [en] and the language section: without
// [TRANSCODING] the key "type" gives 4 from [main], although [ja] has 6. An empty value counts as
// missing, and a comma list loses the blanks around its commas.
TEST_F(ConfigFileTest, LooksUpUserFileThenLanguageThenMainThenEnglish)
{
    const QByteArray fonts = "[ja]\nfontFamily=B\n[main]\nfontFamily=C\n[en]\nfontFamily=D\n";
    const QByteArray transcoding = "[TRANSCODING]\ntype=3\n[main]\ntype=4\n[en]\ntype=5\n[ja]\ntype=6\n";
    const LookupCase cases[] = {
        {"user value wins (Japanese)", "[en]\nfontFamily=A\n", fonts, 1, "fontFamily", "", "A"},
        {"user value wins (German)", "[en]\nfontFamily=A\n", fonts, 2, "fontFamily", "", "A"},
        {"language section", "", fonts, 1, "fontFamily", "", "B"},
        {"main without a language section", "", fonts, 2, "fontFamily", "", "C"},
        {"English last", "", "[en]\nfontFamily=D\n", 2, "fontFamily", "", "D"},
        {"user value in another section is not read", "[de]\nfontFamily=A\n", fonts, 2, "fontFamily", "", "C"},
        {"empty user value does not hide config", "[en]\nfontFamily=\n", fonts, 1, "fontFamily", "", "B"},
        {"nothing anywhere", "", fonts, 1, "aboutName", "", ""},
        {"group in the user file", "[TRANSCODING]\ntype=2\n", transcoding, 1, "type", "TRANSCODING", "2"},
        {"group in config", "", transcoding, 1, "type", "TRANSCODING", "3"},
        {"group falls to main, not to the language", "", "[main]\ntype=4\n[ja]\ntype=6\n", 1, "type", "TRANSCODING",
         "4"},
        {"group falls to English", "", "[en]\ntype=5\n[ja]\ntype=6\n", 1, "type", "TRANSCODING", "5"},
        {"comma list comes back whole", "", "[main]\nvideoSites=one, two,three\n", 0, "videoSites", "",
         "one,two,three"},
        {"quoted commas", "", "[main]\nvideoSites=\"one,two\"\n", 0, "videoSites", "", "one,two"},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The files and the language change on each pass within one process, so the lookup has to
        // notice new content without a restart.
        writeUserFile(c.userFile);
        writeConfig(c.config);
        setAppLanguageId(c.languageId);
        EXPECT_EQ(CConfigFile::value(QLatin1String(c.key), QLatin1String(c.group)), QLatin1String(c.expected));
    }
}

TEST_F(ConfigFileTest, SetValueWritesTheUserFileOnly)
{
    writeConfig("[en]\nneedRate=NO\n");
    const QByteArray configBefore = readAll(program.bin() + QStringLiteral("/config.ini"));

    setNeedRate(true);
    EXPECT_TRUE(CConfigFile::setValue(QStringLiteral("type"), QStringLiteral("2"), QStringLiteral("TRANSCODING")));

    // Reads the section directly from the user's file, because value() alone would not show which
    // file the answer came from.
    EXPECT_EQ(
        CConfigFile::readIni(QStringLiteral("en"), QStringLiteral("needRate"), dataFilePath(QStringLiteral("tsdata"))),
        QStringLiteral("YES"));
    EXPECT_EQ(CConfigFile::value(QStringLiteral("type"), QStringLiteral("TRANSCODING")), QStringLiteral("2"));
    EXPECT_EQ(readAll(program.bin() + QStringLiteral("/config.ini")), configBefore);
}

// The file is replaced by each write: a value it holds already leaves it as it was.
TEST_F(ConfigFileTest, AValueStoredAlreadyLeavesTheFileAsItWas)
{
    const QByteArray path = QFile::encodeName(dataFilePath(QStringLiteral("tsdata")));
    // The inode number identifies the file itself. A rewrite with the same bytes would go
    // unnoticed in a comparison of contents but shows here. 0 stands for a failed stat, which is
    // ruled out before the number is used.
    const auto inode = [&] {
        struct stat info = {};
        return ::stat(path.constData(), &info) == 0 ? info.st_ino : ino_t(0);
    };
    setNeedRate(true);
    const ino_t written = inode();
    ASSERT_NE(written, ino_t(0));

    setNeedRate(true);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(CConfigFile::value(QStringLiteral("needRate")), QStringLiteral("YES"));

    setNeedRate(false);
    EXPECT_NE(inode(), written);
    EXPECT_EQ(CConfigFile::value(QStringLiteral("needRate")), QStringLiteral("NO"));
}

TEST_F(ConfigFileTest, NonAsciiTextRoundTripsAsEscapes)
{
    const QString name = QStringLiteral("Ünïcode 中文");
    ASSERT_TRUE(CConfigFile::setValue(QStringLiteral("downloadVideoDir"), name));
    EXPECT_EQ(CConfigFile::value(QStringLiteral("downloadVideoDir")), name);
    const QByteArray stored = readAll(dataFilePath(QStringLiteral("tsdata")));
    EXPECT_FALSE(stored.contains(name.toUtf8()));
    // The cast is needed where char is signed: a byte such as 0xC3 would be negative there and
    // pass as less than 0x80.
    for (char c : stored)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST_F(ConfigFileTest, DamagedOrWrongFilesGiveEmptyValues)
{
    // The length is given because the first byte is zero, where a plain C string would end at
    // once.
    const QByteArray garbage("\x00\xff\xfe[[[\n=\n\x01\x02", 12);
    writeConfig(garbage);
    // QSettings writes a QPoint in this form. Such a value has no text, so it counts as empty, and
    // the damaged config.ini has nothing to offer in its place.
    writeUserFile("[en]\nfontFamily=@Point(1 2)\n");
    setAppLanguageId(0);
    EXPECT_EQ(CConfigFile::value(QStringLiteral("fontFamily")), QString());
    EXPECT_EQ(CConfigFile::readIni(QStringLiteral("en"), QStringLiteral("x"), QStringLiteral("/no/such/file.ini")),
              QString());
    // Writing a file below it makes folder.ini a folder, so the path exists but cannot be read as
    // a file.
    program.write(QStringLiteral("folder.ini/placeholder"), "x");
    EXPECT_EQ(CConfigFile::readIni(QStringLiteral("en"), QStringLiteral("x"), program.bin() + "/folder.ini"),
              QString());
}

TEST_F(ConfigFileTest, WritesThatCannotLandReportFailure)
{
    // A folder where the file should be: no user can write it, root included.
    const QString blocked = program.bin() + QStringLiteral("/blocked.ini");
    program.write(QStringLiteral("blocked.ini/inside"), "x");
    EXPECT_FALSE(CConfigFile::writeIni(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("new"), blocked));
    EXPECT_EQ(CConfigFile::readIni(QStringLiteral("a"), QStringLiteral("b"), blocked), QString());

    // A data folder that cannot exist, below a plain file.
    program.write(QStringLiteral("plain"), "x");
    // No folder can be made below a plain file, whatever rights the user has. The write must
    // report that, and reading must give an empty value.
    qputenv("TESSARIN_DATA_DIR", (program.bin() + QStringLiteral("/plain/KVT")).toUtf8());
    EXPECT_FALSE(CConfigFile::setValue(QStringLiteral("needRate"), QStringLiteral("YES")));
    EXPECT_EQ(CConfigFile::value(QStringLiteral("needRate")), QString());
}

TEST(DataDir, ComesFromTheEnvironmentAndIsCreatedOnTheFirstCall)
{
    const QString folder = QString::fromStdString((testsupport::makeTempDir("env") / "deep/er/KVT").string());
    // The slash added at the end must not appear in the result, or the paths built from it would
    // contain two in a row.
    qputenv("TESSARIN_DATA_DIR", folder.toUtf8() + "/");
    EXPECT_EQ(dataDir(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(dataFilePath(QStringLiteral("update.ini")), folder + QStringLiteral("/update.ini"));

    // Removed while running: the next call makes it again.
    QDir(folder).removeRecursively();
    EXPECT_EQ(dataDir(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(DataDir, DefaultsToTheUsersDataFolder)
{
    qunsetenv("TESSARIN_DATA_DIR");
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             + QStringLiteral("/KVT");
    // Confirms that the test environment has moved the user's data location below its own root,
    // where the folder and the file are then created.
    EXPECT_TRUE(expected.startsWith(QString::fromStdString(testsupport::TestEnv::current().root().string())));
    EXPECT_EQ(dataDir(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_TRUE(CConfigFile::setValue(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_TRUE(QFile::exists(expected + QStringLiteral("/tsdata")));
}

TEST(DataDir, IsNeverLeftWritableForEveryone)
{
    const std::string folder = (testsupport::makeTempDir("open") / "KVT").string();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    // The mode given to mkdir is reduced by the umask, so chmod is needed to really open the
    // folder. dataDir() then has to take write access from others on a folder that exists already,
    // and leave the owner's.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    qputenv("TESSARIN_DATA_DIR", QByteArray::fromStdString(folder));
    dataDir();
    struct stat info = {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & S_IWOTH, 0u);
    EXPECT_NE(info.st_mode & S_IWUSR, 0u);
}

TEST(MakePath, CreatesEveryLevelUpToTheLengthLimit)
{
    const std::string base = testsupport::makeTempDir("mk").string();
    // Builds a path of exactly the wanted length from many short levels. The loop stops when no
    // further "/b" fits, which leaves at most one character to fill; a 'c' lengthens the last name
    // there, so the path never ends in a slash.
    auto pathOfLength = [&](std::size_t length) {
        std::string path = base + "/a";
        while (path.size() + 2 <= length)
            path += "/b";
        path.resize(length, 'c');
        return std::wstring(path.begin(), path.end());
    };

    const std::wstring fits = pathOfLength(258);
    ASSERT_EQ(fits.size(), 258u);
    EXPECT_EQ(makePath(fits.c_str()), 0u);
    EXPECT_TRUE(QFileInfo(QString::fromStdWString(fits)).isDir());

    // Clears the levels made for the accepted path. Only then does the check below prove that a
    // path of 259 characters is refused before its first level is created.
    QDir(QString::fromStdString(base + "/a")).removeRecursively();
    const std::wstring tooLong = pathOfLength(259);
    EXPECT_EQ(makePath(tooLong.c_str()), StatusBadFolderPath);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(base + "/a")));

    EXPECT_EQ(makePath(nullptr), StatusBadFolderPath);
    EXPECT_EQ(makePath(L""), StatusBadFolderPath);
}

TEST(MakePath, HandlesRelativeAndRepeatedSeparators)
{
    const std::string base = testsupport::makeTempDir("rel").string();
    // Relative paths start at the process's working directory, so that is moved into the temporary
    // folder first.
    ASSERT_EQ(::chdir(base.c_str()), 0);
    EXPECT_EQ(makePath(L"x//y/z/"), 0u);
    EXPECT_TRUE(QFileInfo(QString::fromStdString(base + "/x/y/z")).isDir());
    // Existing levels are no error.
    EXPECT_EQ(makePath(L"x/y"), 0u);
}

TEST(GrantFullControl, IsADocumentedNoOpThatSucceeds)
{
    const QString folder = QString::fromStdString(testsupport::makeTempDir("grant").string());
    const auto before = QFileInfo(folder).permissions();
    // Success is 1 here, whereas makePath() reports it as 0. The permissions are compared before
    // and after to show that nothing is changed.
    EXPECT_EQ(grantFullControl(folder, QStringLiteral("everyone")), 1);
    EXPECT_EQ(QFileInfo(folder).permissions(), before);
}

} // namespace
