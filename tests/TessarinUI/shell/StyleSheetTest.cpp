// The application style sheet: the font line, the appended StyleSheet.css
// with its resource paths made absolute, and the rebuild on a language switch.

#include "shell/AppInfo.h"
#include "core/settings/ProgramPaths.h"
#include "ShellTestFolder.h"
#include "shell/StyleSheet.h"

#include "support/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

QString firstLine(const QString& sheet)
{
    return sheet.left(sheet.indexOf(QLatin1Char('\n')) + 1);
}

} // namespace

TEST(StyleSheet, FontLineAndResolvedResourcePaths)
{
    const QDir root(QString::fromStdString(testsupport::makeTempDir("tree").string()));
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("res"));
    overrideProgramDir(root.filePath(QStringLiteral("bin")));

    EXPECT_EQ(buildStyleSheet(QString()), QStringLiteral("*{font-size: 13px;font-family:\"\";}\r\n"))
        << "without StyleSheet.css only the font line";

    QFile css(root.filePath(QStringLiteral("res/StyleSheet.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write("QLabel { image: url(../res/a/b.png); }\nQWidget#X { border-image: url(../res/c.png); } /* ../RES stays */\n");
    css.close();

    const QString sheet = buildStyleSheet(QStringLiteral("DejaVu Sans"));
    const QString res = root.absolutePath() + QStringLiteral("/res");
    EXPECT_EQ(sheet, QStringLiteral("*{font-size: 13px;font-family:\"DejaVu Sans\";}\r\n"
                                    "QLabel { image: url(%1/a/b.png); }\nQWidget#X { border-image: url(%1/c.png); } /* ../RES stays */\n")
                         .arg(res));
    overrideProgramDir(QString());
}

TEST(StyleSheet, AppliedSheetPointsAtExistingImages)
{
    overrideProgramDir(QStringLiteral(TESSARIN_BIN_DIR));
    CAppInfo::instance();
    const QString sheet = qApp->styleSheet();
    EXPECT_EQ(firstLine(sheet), QStringLiteral("*{font-size: 13px;font-family:\"DejaVu Sans\";}\r\n"));
    EXPECT_FALSE(sheet.contains(QLatin1String("../res")));
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext(); ++count) {
        const QString path = it.next().captured(1);
        EXPECT_TRUE(QFileInfo(path).isAbsolute()) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    }
    EXPECT_GT(count, 5);
}

TEST(StyleSheet, LanguageSwitchRebuildsTheSheetWithThatLanguagesFont)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    createLanguageKey();
    CAppInfo& info = CAppInfo::instance();
    EXPECT_EQ(firstLine(qApp->styleSheet()), QStringLiteral("*{font-size: 13px;font-family:\"DejaVu Sans\";}\r\n"));
    info.setLanguage(1);
    EXPECT_EQ(firstLine(qApp->styleSheet()), QStringLiteral("*{font-size: 13px;font-family:\"Noto Sans CJK JP\";}\r\n"));
    EXPECT_TRUE(qApp->styleSheet().contains(folder.root() + QStringLiteral("/res/widgets/Selected.png")));
    info.setLanguage(2);
    EXPECT_EQ(firstLine(qApp->styleSheet()), QStringLiteral("*{font-size: 13px;font-family:\"DejaVu Sans\";}\r\n"));
}
