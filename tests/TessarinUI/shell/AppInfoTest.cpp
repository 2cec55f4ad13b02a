// CAppInfo: the stored language is applied at first use, language switches
// swap both catalogues and persist through the registry when its key exists,
// and the identity texts come from the configuration.

#include "ShellTestFolder.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/UiLanguage.h"
#include "shell/AppInfo.h"

#include <QApplication>
#include <QFile>
#include <QObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

QString programText(const char* source)
{
    // The lookup happens at each call in the QObject context, so the result follows whichever
    // catalogues are installed at that moment.
    return QObject::tr(source);
}

// A text of Qt's own catalogue.
QString qtText()
{
    // The QPlatformTheme context belongs to Qt's catalogue, so this text shows that catalogue's
    // state separately from the program's own. Without a translation the source text "Open" comes
    // back.
    return QCoreApplication::translate("QPlatformTheme", "Open");
}

} // namespace

TEST(AppInfo, StoredLanguageIsAppliedAndSwitchingChangesTextsAndBack)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    folder.addLanguage(QStringLiteral("en"));
    folder.addLanguage(QStringLiteral("de"));
    // The catalogues and the stored name must be in place before instance() is first called,
    // because that call reads the name and loads the files.
    storeLanguageName(L"German");

    CAppInfo& info = CAppInfo::instance();
    EXPECT_EQ(info.languageId(), 2);
    EXPECT_EQ(appLanguageId(), 2);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(programText("Launching, please wait..."), QStringLiteral("Wird gestartet, bitte warten..."));
    EXPECT_EQ(qtText(), QStringLiteral("Öffnen"));

    info.setLanguage(0);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(qtText(), QStringLiteral("Open"));
    EXPECT_EQ(storedLanguageName(), std::wstring(L"English"));
    EXPECT_EQ(appLanguageId(), 0);

    // Switching back shows that the English catalogues were really replaced and that German can be
    // loaded a second time.
    info.setLanguage(2);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));
    EXPECT_EQ(storedLanguageName(), std::wstring(L"German"));
    // The registry holds the language's name, and reading it maps the name back to an id: "German"
    // gives 2.
    EXPECT_EQ(readRegistryLanguage(), 2);
}

TEST(AppInfo, WithoutTheRegistryKeyTheChoiceHoldsOnlyForTheProcess)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    folder.addLanguage(QStringLiteral("de"));

    CAppInfo& info = CAppInfo::instance();
    // Nothing was stored, so the language starts as id 0, English.
    EXPECT_EQ(info.languageId(), 0);
    info.setLanguage(2);
    EXPECT_EQ(info.languageId(), 2);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));

    // setLanguage must not create the key itself. The registry therefore still reads as 0 while
    // the running process uses 2.
    EXPECT_FALSE(kvregistry::Registry().keyExists(kvregistry::Root::CurrentUser, kLanguageKey));
    EXPECT_EQ(readRegistryLanguage(), 0);
}

TEST(AppInfo, MissingProgramCatalogueFallsBackToEnglishTexts)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    folder.addLanguage(QStringLiteral("de"));
    // Dutch gets only Qt's catalogue, so the two lookups below must give different languages.
    folder.addQtCatalogue(QStringLiteral("nl"));
    storeLanguageName(L"German");

    CAppInfo& info = CAppInfo::instance();
    // German has to be active first; otherwise the English "Cancel" below would not prove that the
    // German catalogue was removed.
    ASSERT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));

    info.setLanguage(8);
    EXPECT_EQ(qtText(), QStringLiteral("Openen"));
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Cancel"));
    // The choice is stored even though the program's catalogue for it is absent.
    EXPECT_EQ(storedLanguageName(), std::wstring(L"Dutch"));
}

TEST(AppInfo, NoCatalogueAtAllKeepsEveryTextEnglish)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    storeLanguageName(L"Japanese");

    // The id follows the stored name, not the files found: it is 1 although no Japanese catalogue
    // was added and the texts stay in English.
    EXPECT_EQ(CAppInfo::instance().languageId(), 1);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Cancel"));
    EXPECT_EQ(qtText(), QStringLiteral("Open"));
}

TEST(AppInfo, SameLanguageWithoutForceChangesNothing)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    folder.addLanguage(QStringLiteral("de"));
    storeLanguageName(L"German");
    CAppInfo& info = CAppInfo::instance();
    ASSERT_EQ(info.languageId(), 2);

    // The French name and the small style sheet are markers. If setLanguage(2) did its work again,
    // it would overwrite both; their survival shows that it returned early.
    storeLanguageName(L"French");
    qApp->setStyleSheet(QStringLiteral("QLabel{}"));
    info.setLanguage(2);
    EXPECT_EQ(storedLanguageName(), std::wstring(L"French"));
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QLabel{}"));
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));

    // With force set, the same id goes through the whole switch: the name is written again and the
    // style sheet is replaced.
    info.setLanguage(2, true);
    EXPECT_EQ(storedLanguageName(), std::wstring(L"German"));
    EXPECT_NE(qApp->styleSheet(), QStringLiteral("QLabel{}"));
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));
}

TEST(AppInfo, UnknownIdIsStoredAsEnglishAndUsesTheEnglishCatalogues)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    // The key must exist, or the name checked below would not be written.
    createLanguageKey();
    CAppInfo& info = CAppInfo::instance();

    info.setLanguage(9);
    // The id is kept as given, while the stored name and the catalogue files fall back to English.
    EXPECT_EQ(info.languageId(), 9);
    EXPECT_EQ(storedLanguageName(), std::wstring(L"English"));
    // The order matters to callers that index the list: Qt's catalogue comes first and the
    // program's second, which is why at(1) below is the kv file.
    EXPECT_EQ(info.translationFiles(), QStringList({folder.bin() + QStringLiteral("/language/qt_en.qm"),
                                                    folder.bin() + QStringLiteral("/language/kv_en.qm")}));
    info.setLanguage(7);
    EXPECT_EQ(info.translationFiles().at(1), folder.bin() + QStringLiteral("/language/kv_zh_TW.qm"));
}

TEST(AppInfo, IdentityComesFromTheShippedConfiguration)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    CAppInfo& info = CAppInfo::instance();
    EXPECT_EQ(info.aboutName(), QStringLiteral("Tessarin"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(info.versionNo()).hasMatch())
        << info.versionNo().toStdString();
    EXPECT_FALSE(info.buildNo().isEmpty());
    EXPECT_TRUE(info.isMultiLang());
}

TEST(AppInfo, DisplayNameIsReadUntilItIsNotEmpty)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    const QString config = folder.bin() + QStringLiteral("/config.ini");
    // The file is removed before the first use, so the name starts out empty.
    QFile::remove(config);
    CAppInfo& info = CAppInfo::instance();
    EXPECT_EQ(info.aboutName(), QString());

    CConfigFile::writeIni(QStringLiteral("main"), QStringLiteral("aboutName"), QStringLiteral("Tessarin Test"), config);
    // An empty name is not kept, so this call reads the file again and finds the new value. From
    // then on the value is held, and the later change to "Changed" has no effect.
    EXPECT_EQ(info.aboutName(), QStringLiteral("Tessarin Test"));
    CConfigFile::writeIni(QStringLiteral("main"), QStringLiteral("aboutName"), QStringLiteral("Changed"), config);
    EXPECT_EQ(info.aboutName(), QStringLiteral("Tessarin Test")) << "kept once read";
    // The recreated file holds just the aboutName entry, so there is no version to read.
    EXPECT_EQ(info.versionNo(), QString());
}

TEST(AppInfo, FirstSettingsReadBuildsTheApplicationInformation)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    folder.addLanguage(QStringLiteral("de"));
    storeLanguageName(L"German");
    // This must come before the first settings read, since that read is what triggers the
    // construction. The test never calls CAppInfo::instance() itself.
    useAppInfoAsLanguageSource();

    // A settings read asks for the language section and so builds CAppInfo.
    EXPECT_EQ(CConfigFile::value(QStringLiteral("aboutName")), QStringLiteral("Tessarin"));
    EXPECT_EQ(appLanguageId(), 2);
    EXPECT_EQ(programText("Cancel"), QStringLiteral("Abbrechen"));
    // The style sheet and font are checked too, because building CAppInfo sets up the
    // application's appearance along with its language.
    EXPECT_TRUE(qApp->styleSheet().startsWith(QLatin1String("*{font-size: 13px;}")));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
}
