// The grouped type check list as a transfer window will show it: the
// program's style sheet and translations set up as main sets them up, the
// build's images, filled through the source view with the sources of a
// device. Pictures in English and German go to the test's temporary folder
// and to $TESSARIN_SCREENSHOT_DIR; the same run is repeated on Xvfb with
// the xcb platform.

#include "transfer/GroupTypeView.h"
#include "transfer/SrcSelectedView.h"

#include "shell/AppInfo.h"
#include "shell/StyleSheet.h"
#include "widgets/CheckBox.h"
#include "widgets/PushButton.h"

#include "TessarinUI/shell/ShellTestFolder.h"

#include "DataType.h"

#include "support/Screenshot.h"
#include "support/TestEnv.h"
#include "support/XvfbRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace {

struct Language
{
    const char* code;
    const wchar_t* name; // as the registry stores it
    const char* selectAll;
    const char* photos; // the photos box with its count
};

void PrintTo(const Language& language, std::ostream* out)
{
    *out << language.code;
}

CKvID id(std::initializer_list<int32_t> segments)
{
    CKvID out;
    for (int32_t s : segments)
        out.append(CKvID(s));
    return out;
}

// A device-source window's view: a two-segment id stands for its whole category.
class DeviceSources : public CSrcSelectedView<CKvID>
{
public:
    bool isContainer(const CKvID& item) const override { return item.size() == 8; }
};

QList<CKvID> items(int type, int count)
{
    QList<CKvID> out;
    for (int i = 1; i <= count; ++i)
        out << id({1, type, i});
    return out;
}

class TypeCheckListLook : public ::testing::TestWithParam<Language>
{
protected:
    void SetUp() override
    {
        program.copySuiteFile("config.ini");
        const QString res = program.root() + QStringLiteral("/res");
        QDir(res).removeRecursively();
        ASSERT_TRUE(QFile::link(QStringLiteral(TESSARIN_TEST_RES_DIR), res));
        program.addLanguage(QString::fromLatin1(GetParam().code));
        shelltest::storeLanguageName(GetParam().name);
        // As main: the language from the settings, then the style sheet.
        useAppInfoAsLanguageSource();
        CAppInfo::instance();
        applyStyleSheet();
    }

    QString shotName(const char* look) const
    {
        return QStringLiteral("type-check-list-%1-%2%3.png")
            .arg(QLatin1String(GetParam().code), QGuiApplication::platformName(), QLatin1String(look));
    }

    ProgramFolder program;
};

TEST_P(TypeCheckListLook, GroupsOfADevicesSourcesAsTheProgramShowsThem)
{
    QWidget window;
    window.resize(960, 470);
    auto* layout = new QVBoxLayout(&window);
    auto* view = new CGroupTypeView(&window);
    layout->addWidget(view);
    DeviceSources sources;
    sources.setTypeView(view);
    sources.setMode(TRANS_DEVICE2PC);
    sources.addItems(DT_Contact, items(DT_Contact, 12));
    sources.addItems(DT_Note, items(DT_Note, 3));
    sources.addItems(DT_Message, {id({1, DT_Message})});
    sources.addItems(DT_Photo, items(DT_Photo, 140));
    sources.addItems(DT_Album, items(DT_Album, 4));
    sources.addItems(DT_Cameraroll, items(DT_Cameraroll, 37));
    sources.addItems(DT_Movies, items(DT_Movies, 3));
    sources.addItems(DT_HomeVideo, items(DT_HomeVideo, 9));
    sources.addItems(DT_MusicAllSong, items(DT_MusicAllSong, 25));
    sources.addItems(DT_Ringtone, items(DT_Ringtone, 2));
    sources.addItems(DT_AudioBook, items(DT_AudioBook, 1));
    sources.addItems(DT_VoiceMemo, items(DT_VoiceMemo, 6));
    sources.addItems(DT_PodCast, items(DT_PodCast, 5));
    sources.refreshTypeTexts();
    window.show();
    QApplication::processEvents();

    EXPECT_EQ(view->selectAllBox()->text(), QString::fromUtf8(GetParam().selectAll));
    EXPECT_EQ(view->boxOfType(DT_Photo)->text(), QString::fromUtf8(GetParam().photos));
    EXPECT_EQ(sources.selectedCount(), 12 + 3 + 140 + 4 + 37 + 3 + 9 + 25 + 2 + 1 + 6 + 5);
    // Every box shows its whole text beside its icon inside the panel.
    for (int key : view->checkedTypes()) {
        CCheckBox* box = view->boxOfType(key);
        SCOPED_TRACE(box->text().toStdString());
        EXPECT_EQ(box->paintedText(box->width() - box->iconSize().width() - 40), box->text());
        EXPECT_TRUE(view->rect().contains(box->geometry().translated(box->parentWidget()->mapTo(view, QPoint()))));
    }
    const QImage shot = testsupport::saveScreenshot(&window, shotName(""));
    EXPECT_GE(testsupport::distinctColours(shot, 40), 40) << "the panel looks blank";

    // Two types unticked and one emptied: "Select all" partly checked.
    view->boxOfType(DT_Movies)->setCheckState(Qt::Unchecked);
    view->boxOfType(DT_Note)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(view->selectAllBox()->checkState(), Qt::PartiallyChecked);
    QApplication::processEvents();
    testsupport::saveScreenshot(&window, shotName("-partly"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TypeCheckListLook,
                         ::testing::Values(Language{"en", L"English", "Select all", "Photo(140)"},
                                           Language{"de", L"German", "Alle auswählen", "Foto(140)"}),
                         [](const auto& info) { return std::string(info.param.code); });

// The same runs with the xcb platform on a virtual X server, one process per
// language; their pictures are kept with this test's (and in
// $TESSARIN_SCREENSHOT_DIR).
class TypeCheckListLookOnXvfb : public ::testing::TestWithParam<const char*>
{
};

TEST_P(TypeCheckListLookOnXvfb, WithTheXcbPlatform)
{
    testsupport::expectLooksOnXvfb("Languages/TypeCheckListLook.GroupsOfADevicesSourcesAsTheProgramShowsThem/",
                                   "type-check-list", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Languages, TypeCheckListLookOnXvfb, ::testing::Values("en", "de"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
