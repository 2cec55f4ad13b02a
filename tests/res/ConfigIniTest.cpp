// The shipped config.ini next to the executable: every key the program
// reads, values that parse, and names that match the shipped images.

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Both directories are fixed at build time, so the tests do not depend on the working directory.
const QString configPath = QStringLiteral(TESSARIN_BIN_DIR "/config.ini");
const QDir resDir(QStringLiteral(TESSARIN_RES_DIR));

// Each code is also the name of a section in config.ini and is passed to lookup as its language.
const QStringList languageCodes = {"en", "ja", "de", "fr", "pt", "es", "it", "zh_TW", "nl"};

// A value as the program reads it: the language section, then "main", then
// "en"; list values joined again with commas.
QString lookup(const QSettings& config, const QString& key, const QString& language = QStringLiteral("en"))
{
    // The first value that is not empty wins, so an empty entry in a language section falls back
    // just like a missing one. With the default language, "en" is asked before "main".
    for (const QString& section : {language, QStringLiteral("main"), QStringLiteral("en")}) {
        // QSettings splits an unquoted value at its commas, and toString would give an empty text
        // for such a list. Joining the parts restores the commas, and a single value passes
        // through unchanged.
        const QString value = config.value(section + QLatin1Char('/') + key).toStringList().join(QLatin1Char(','));
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

} // namespace

TEST(ConfigIni, HoldsEveryKeyTheProgramReads)
{
    const QSettings config(configPath, QSettings::IniFormat);
    ASSERT_EQ(config.status(), QSettings::NoError);
    // Keys with a value in every language.
    const QStringList filled = {"aboutName",
                                "versionNo",
                                "buildNo",
                                "multiLang",
                                "isBetaVersion",
                                "aboutUrl",
                                "copyright",
                                "supportUrl",
                                "onlineHelpUrl",
                                "helpUsTranslateUrl",
                                "checkNewVersionUrl",
                                "downloadItunesModule",
                                "ituneLowVerion32",
                                "solution_kb_url",
                                "fontFamily",
                                "needRate",
                                "categoryGroup",
                                "videoSites",
                                "videoSitesStatistics"};
    for (const QString& language : languageCodes) {
        for (const QString& key : filled)
            EXPECT_FALSE(lookup(config, key, language).isEmpty())
                << key.toStdString() << " in " << language.toStdString();
    }
    // Keys shipped empty so that the program's own default applies.
    for (const char* key : {"viewMode", "srcDefaultDir", "dstDefaultDir", "downloadVideoDir"}) {
        // contains is needed besides lookup, which returns an empty text for a missing key as well
        // as for an empty one. The second check also fails if "en" gives the key a value.
        EXPECT_TRUE(config.contains(QStringLiteral("main/%1").arg(QLatin1String(key)))) << key;
        EXPECT_TRUE(lookup(config, QLatin1String(key)).isEmpty()) << key;
    }
    EXPECT_EQ(config.value(QStringLiteral("TRANSCODING/type")).toString(), QStringLiteral("1"));
}

TEST(ConfigIni, ValuesHaveTheFormsTheirReadersExpect)
{
    const QSettings config(configPath, QSettings::IniFormat);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(lookup(config, "versionNo"))
                    .hasMatch());
    // toInt returns 0 for text that is not a number, so such a value fails here too.
    EXPECT_EQ(lookup(config, "multiLang").toInt(), 1);
    EXPECT_EQ(lookup(config, "needRate"), QStringLiteral("NO"));
    // Any text other than YES passes, whereas needRate above must be exactly NO.
    EXPECT_NE(lookup(config, "isBetaVersion"), QStringLiteral("YES"));
    for (const char* key : {"aboutUrl", "supportUrl", "onlineHelpUrl", "helpUsTranslateUrl", "checkNewVersionUrl",
                            "downloadItunesModule", "ituneLowVerion32", "solution_kb_url"})
        EXPECT_TRUE(lookup(config, QLatin1String(key)).startsWith(QLatin1String("https://"))) << key;
    // The language section is asked first, which lets "ja" name a font of its own.
    EXPECT_EQ(lookup(config, "fontFamily", "ja"), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(lookup(config, "fontFamily", "de"), QStringLiteral("DejaVu Sans"));
}

TEST(ConfigIni, VideoSitesHaveAddressesStatisticsAndIcons)
{
    const QSettings config(configPath, QSettings::IniFormat);
    // trimmed cleans only the two ends of the whole list. A blank beside an inner comma stays in
    // its entry, which the comparison with entry.trimmed() below catches.
    const QStringList sites = lookup(config, "videoSites").trimmed().split(QLatin1Char(','));
    const QStringList statistics = lookup(config, "videoSitesStatistics").trimmed().split(QLatin1Char(','));
    ASSERT_GE(sites.size(), 3);
    for (const QString& entry : sites) {
        // The lower-case name links three places: an entry Abc needs the key abcUrl, the item abc
        // in the statistics list and the image downloadVideo/abc.png. The statistics entries are
        // compared as they stand, so they must be in lower case already.
        const QString site = entry.toLower();
        EXPECT_EQ(entry, entry.trimmed()) << "a blank would become part of the name";
        EXPECT_TRUE(lookup(config, site + QStringLiteral("Url")).startsWith(QLatin1String("https://")))
            << site.toStdString();
        EXPECT_TRUE(statistics.contains(site)) << site.toStdString();
        EXPECT_TRUE(resDir.exists(QStringLiteral("downloadVideo/%1.png").arg(site))) << site.toStdString();
    }
}

TEST(ConfigIni, CategoryMenuNamesKnownCategoriesAndTypesWithImages)
{
    const QSettings config(configPath, QSettings::IniFormat);
    // These are the names a group may have, and config.ini may use fewer. The comparison is exact,
    // including upper case and blanks.
    const QStringList categories = {"More",    "Audio", "Video",      "Picture", "Bookmark", "Book",    "App",
                                    "Podcast", "Note",  "Voice Mail", "Message", "Contact",  "Calendar"};
    const QStringList types = {"Contact",   "Message",    "Note",    "Voice Mail",  "Book",  "Photo",
                               "Album",     "Movie",      "TV Show", "Music Video", "Music", "Ringtone",
                               "Audiobook", "Voice Memo", "App",     "Podcast"};
    const QStringList groups = lookup(config, "categoryGroup").split(QLatin1Char(','));
    ASSERT_FALSE(groups.isEmpty());
    for (const QString& group : groups) {
        EXPECT_TRUE(categories.contains(group)) << group.toStdString();
        EXPECT_TRUE(resDir.exists(QStringLiteral("categoryIcon/%1.png").arg(group))) << group.toStdString();
        // A group's name is itself a key, and its value lists the types shown under that group.
        const QString members = lookup(config, group);
        // A group without members is checked by name and icon only. Splitting its empty text would
        // give one empty type name, which the checks below would reject.
        if (members.isEmpty())
            continue;
        for (const QString& type : members.split(QLatin1Char(','))) {
            EXPECT_TRUE(types.contains(type)) << type.toStdString();
            // The type's name is used unchanged as the file name, blanks included, as in
            // typeIcon/Voice Memo.png. Renaming a type therefore means renaming its image.
            EXPECT_TRUE(resDir.exists(QStringLiteral("typeIcon/%1.png").arg(type))) << type.toStdString();
        }
    }
}
