// A language change with six devices, as the program makes it from the
// Settings window: the texts change in the call and no device is read on
// the GUI thread meanwhile. The style sheet stays as it is, so nothing is
// re-polished (every widget of six devices' pages, seconds); a language of
// another font (Japanese) makes it the application font, which every
// widget of the window shows once the call returns. Offscreen, and on Xvfb
// with the xcb platform.

#include "ShownProgram.h"

#include "core/controller/UIController.h"
#include "core/settings/UiLanguage.h"
#include "core/text/DisplayText.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/SwitchBar.h"
#include "shell/AppInfo.h"
#include "shell/MainWin.h"
#include "widgets/PushButton.h"

#include "DevBridgeTestControl.h"
#include "support/QtWait.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using looktest::ShownProgram;

namespace {

constexpr int DeviceCount = 6;

// What reaches the widgets while it watches: how many of the frames given
// (the window, the device page, each device's grid; nothing else restyles
// them) were told their style changed, as a re-polish of the whole window
// tells every widget, and whether the button painted the text wanted.
class StyleWatch : public QObject
{
public:
    StyleWatch(QList<QObject*> frames, QPushButton* button, QString wanted)
        : m_frames(std::move(frames)), m_button(button), m_wanted(std::move(wanted))
    {
        qApp->installEventFilter(this);
    }
    ~StyleWatch() override { qApp->removeEventFilter(this); }

    int restyled() const { return m_restyled; }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange && m_frames.contains(watched)) {
            ++m_restyled;
        } else if (event->type() == QEvent::Paint && watched == m_button) {
            m_painted = m_painted || m_button->text() == m_wanted;
        }
        return false;
    }

private:
    QList<QObject*> m_frames;
    QPushButton* m_button;
    QString m_wanted;
    int m_restyled = 0;
    bool m_painted = false;
};

// What read gives while the language is the one of that id (the
// catalogues swapped, the style sheet kept).
QString inLanguage(int id, const std::function<QString()>& read)
{
    const int current = CAppInfo::instance().languageId();
    CAppInfo::instance().setLanguage(id, false, CAppInfo::Restyle::Keep);
    const QString value = read();
    CAppInfo::instance().setLanguage(current, false, CAppInfo::Restyle::Keep);
    return value;
}

uint64_t thisThread()
{
    return static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id()));
}

} // namespace

// The parameter is the language changed to, from English.
class LanguageChangeLook : public ::testing::TestWithParam<int>
{
};

TEST_P(LanguageChangeLook, SixDevicesChangeTheirTextsAtOnce)
{
    ShownProgram program(0);
    for (int i = 1; i <= DeviceCount; ++i)
        program.addDemoDevice("Demo " + std::to_string(i), {"--index", std::to_string(i), "--name",
                                                            "Demo Phone " + std::to_string(i), "--photos", "12"});
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return CUIController::instance()->getDevList(-1).size() == static_cast<std::size_t>(DeviceCount); },
        120000));
    // Every device's pages made, as a person opens each.
    QList<QObject*> frames{&program.window(), &program.devicePage()};
    for (int dev = 1; dev <= DeviceCount; ++dev) {
        CCategoryPage* grid = program.showGridOf(dev);
        ASSERT_NE(grid, nullptr) << dev;
        frames << grid;
    }
    program.save(program.picture(), QStringLiteral("language-change-before"));

    const QString oldSheet = qApp->styleSheet();
    CPushButton* oneClick = program.devicePage().switchBar()->oneClickButton();
    ASSERT_EQ(oneClick->text(), QStringLiteral("1-Click Transfer"));
    const int language = GetParam();
    devbridgetest::clearCalls();
    // The translation the button must show and the font of the language.
    const QString wanted = inLanguage(language, [] { return QObject::tr("1-Click Transfer"); });
    const QString font = inLanguage(language, readFontFamily);
    ASSERT_NE(wanted, QStringLiteral("1-Click Transfer"));
    const int size = oneClick->font().pixelSize();
    StyleWatch watch(frames, oneClick, wanted);

    program.window().runCommand(0x10000 | language); // as the Settings window's OK does

    // In the call: every text changed and no device read here.
    EXPECT_EQ(oneClick->text(), wanted);
    for (const devbridgetest::Call& call : devbridgetest::calls()) {
        EXPECT_NE(call.thread, thisThread()) << call.function << " on the GUI thread during the language change";
    }

    // The sheet kept, the language's font shown by every widget.
    EXPECT_EQ(qApp->styleSheet(), oldSheet);
    EXPECT_EQ(watch.restyled(), 0) << "the window was re-polished";
    EXPECT_EQ(QApplication::font().family(), font);
    int otherFont = 0;
    for (const QWidget* widget : program.window().findChildren<QWidget*>())
        otherFont += widget->font().family() != font;
    EXPECT_EQ(otherFont, 0) << "widgets of the window not in " << font.toStdString();
    EXPECT_EQ(oneClick->font().pixelSize(), size) << "the sheet's size kept";
    QApplication::processEvents();
    EXPECT_TRUE(watch.painted()) << "the new text on the screen";
    program.save(program.picture(), QStringLiteral("language-change-after"));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageChangeLook, ::testing::Values(2, 1),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });
