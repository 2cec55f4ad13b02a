// The application style sheet: the font line, the appended StyleSheet.css
// with its resource paths made absolute, and the rebuild on a language switch.

#include "ShellTestFolder.h"
#include "core/settings/ProgramPaths.h"
#include "shell/AppInfo.h"
#include "shell/StyleSheet.h"
#include "widgets/PushButton.h"

#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <functional>
#include <ostream>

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

    EXPECT_EQ(buildStyleSheet(), QStringLiteral("*{font-size: 13px;}\r\n"))
        << "without StyleSheet.css only the font line";

    QFile css(root.filePath(QStringLiteral("res/StyleSheet.css")));
    ASSERT_TRUE(css.open(QIODevice::WriteOnly));
    css.write(
        "QLabel { image: url(../res/a/b.png); }\nQWidget#X { border-image: url(../res/c.png); } /* ../RES stays */\n");
    css.close();

    const QString sheet = buildStyleSheet();
    const QString res = root.absolutePath() + QStringLiteral("/res");
    EXPECT_EQ(sheet,
              QStringLiteral(
                  "*{font-size: 13px;}\r\n"
                  "QLabel { image: url(%1/a/b.png); }\nQWidget#X { border-image: url(%1/c.png); } /* ../RES stays */\n")
                  .arg(res));
    overrideProgramDir(QString());
}

TEST(StyleSheet, AppliedSheetPointsAtExistingImages)
{
    overrideProgramDir(QStringLiteral(TESSARIN_BIN_DIR));
    CAppInfo::instance();
    const QString sheet = qApp->styleSheet();
    EXPECT_EQ(firstLine(sheet), QStringLiteral("*{font-size: 13px;}\r\n"));
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("DejaVu Sans"));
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

// The language's font is the application font: a widget under the sheet
// shows it at the sheet's size, and the sheet stays as it is (a new sheet
// would re-polish every widget).
TEST(StyleSheet, LanguageSwitchGivesTheWidgetsThatLanguagesFont)
{
    ProgramFolder folder(ProgramFolder::Contents::Shipped);
    createLanguageKey();
    CAppInfo& info = CAppInfo::instance();
    const QString sheet = qApp->styleSheet();
    EXPECT_EQ(firstLine(sheet), QStringLiteral("*{font-size: 13px;}\r\n"));
    EXPECT_TRUE(sheet.contains(folder.root() + QStringLiteral("/res/widgets/Selected.png")));
    QWidget window;
    auto* label = new QLabel(QStringLiteral("text"), &window);
    auto* sized = new QLabel(QStringLiteral("text"), &window);
    sized->setStyleSheet(QStringLiteral("QLabel{font-size: 16px;}"));
    window.show();
    const auto expectFont = [&](const char* family) {
        EXPECT_EQ(label->font().family(), QLatin1String(family));
        EXPECT_EQ(label->font().pixelSize(), 13);
        EXPECT_EQ(sized->font().family(), QLatin1String(family));
        EXPECT_EQ(sized->font().pixelSize(), 16);
        EXPECT_EQ(qApp->styleSheet(), sheet);
    };
    expectFont("DejaVu Sans");
    info.setLanguage(1);
    expectFont("Noto Sans CJK JP");
    info.setLanguage(2);
    expectFont("DejaVu Sans");
}

namespace {

// A widget that sets its own size in code, and the size it must keep (a
// width of -1: any).
struct OwnSize
{
    const char* name;
    std::function<QWidget*(QWidget* parent)> make;
    QSize size;
};

void PrintTo(const OwnSize& c, std::ostream* out)
{
    *out << c.name;
}

class SheetKeepsOwnSizes : public ::testing::TestWithParam<OwnSize>
{
};

// The application's sheet, as start-up applies it, on widgets laid out in a
// window: a size from the sheet would replace the one set in code.
TEST_P(SheetKeepsOwnSizes, UnderTheApplicationsSheet)
{
    overrideProgramDir(QStringLiteral(TESSARIN_BIN_DIR));
    applyStyleSheet();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    QWidget* widget = GetParam().make(&window);
    layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
    window.resize(800, 600);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(widget->height(), GetParam().size.height());
    if (GetParam().size.width() >= 0) {
        EXPECT_EQ(widget->width(), GetParam().size.width());
    }
    qApp->setStyleSheet(QString());
    overrideProgramDir(QString());
}

QWidget* sizedButton(QWidget* parent, const QSize& size, const QString& sheet = {})
{
    auto* button = new CIdBtn(parent);
    button->setMinimumSize(size);
    button->setIconSize(size);
    if (!sheet.isEmpty())
        button->setStyleSheet(sheet);
    return button;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SheetKeepsOwnSizes,
    ::testing::Values(
        OwnSize{"LargeCategoryTile", [](QWidget* p) { return sizedButton(p, QSize(280, 280)); }, QSize(280, 280)},
        OwnSize{"SmallCategoryTile", [](QWidget* p) { return sizedButton(p, QSize(110, 150)); }, QSize(110, 150)},
        OwnSize{"DeviceRowIconButton",
                [](QWidget* p) {
                    auto* button = new CPushButton(p);
                    button->setFixedSize(14, 14);
                    button->setStyleSheet(QStringLiteral("QPushButton{background-color:transparent;}"));
                    return button;
                },
                QSize(14, 14)},
        OwnSize{"FixedTextButton",
                [](QWidget* p) {
                    auto* button = new CPushButton(QStringLiteral("Abbrechen"), p);
                    button->setFixedSize(88, 28);
                    return button;
                },
                QSize(88, 28)},
        OwnSize{"StorageBar",
                [](QWidget* p) {
                    auto* bar = new QProgressBar(p);
                    bar->setFixedSize(500, 8);
                    return bar;
                },
                QSize(500, 8)},
        OwnSize{"LowComboBox",
                [](QWidget* p) {
                    auto* box = new QComboBox(p);
                    box->setFixedSize(120, 20);
                    return box;
                },
                QSize(120, 20)},
        // Qt's own buttons (file dialogs) get the sheet's height: 26 inside a 1 px border.
        OwnSize{"PlainQtButton", [](QWidget* p) { return new QPushButton(QStringLiteral("Open"), p); }, QSize(-1, 28)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// A size in a rule for every widget of a type replaces the sizes that
// widgets of that type set in code; such rules must leave sizes alone.
TEST(StyleSheet, RulesForWholeTypesSetNoMinimumOrMaximumSize)
{
    QFile css(QStringLiteral(TESSARIN_BIN_DIR "/../res/StyleSheet.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(css.readAll());
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    static const QRegularExpression rule(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    static const QRegularExpression size(QStringLiteral("\\b(min|max)-(width|height)\\s*:"));
    int rules = 0;
    for (auto it = rule.globalMatch(text); it.hasNext(); ++rules) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(2).contains(size))
            continue;
        for (QString selector : m.captured(1).split(QLatin1Char(','))) {
            selector = selector.trimmed();
            // Named widgets, sub-controls and exact classes (".QPushButton") are scoped.
            const bool scoped = selector.contains(QLatin1Char('#')) || selector.contains(QLatin1String("::"))
                                || selector.startsWith(QLatin1Char('.'));
            EXPECT_TRUE(scoped) << selector.toStdString();
        }
    }
    EXPECT_GT(rules, 30);
}
