/*
 * Checks the notice that announceDeviceDisconnect() shows when an armed device goes away: how
 * often it appears, what it says and where it lands. A device has to be armed with
 * armDisconnectNotice() first, and one announcement uses that arming up. The tests set up a
 * PopupAnswerer before the announcement, because it is what answers the popup, and afterwards read
 * what it saw through count() and seen(). The fixture supplies a running harness that knows device
 * 1, and the parameterised suite at the end repeats the placement check for different reporting
 * widgets.
 */
#include "MainWinDouble.h"
#include "PopupFixture.h"
#include "TessarinUI/core/ControllerHarness.h"
#include "core/tasks/BaseExec.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/TipWindow.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

const QString namedNotice = QStringLiteral("Device \"Test iPhone\" disconnected. Please reconnect and try again.");

// Device 1 ("Test iPhone") is plugged in; device 7 is unknown to the library.
class DisconnectNotice : public PopupFixture
{
protected:
    DisconnectNotice()
    {
        // The device is added before the harness starts and takes its first step, so its name is
        // known by the time a test announces its removal.
        device = &harness.addDevice(1);
        harness.start();
        harness.step();
    }

    controllertest::ControllerHarness harness;
    // Not owned here: it points at what addDevice() returned by reference, and a test uses it to
    // change the device's state.
    testsupport::FixtureDevice* device = nullptr;
};

TEST_F(DisconnectNotice, ShownOnceForAnArmedDevice)
{
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    armDisconnectNotice(1);
    announceDeviceDisconnect(1, &window);
    // The first announcement has used up the arming, so this one shows nothing and the count stays
    // at 1.
    announceDeviceDisconnect(1, &window);
    // Stops the test here if no popup came, because seen()[0] below needs at least one entry.
    ASSERT_EQ(answerer.count(), 1);
    const testsupport::SeenPopup seen = answerer.seen()[0];
    EXPECT_EQ(seen.className, "TipWindow");
    EXPECT_EQ(seen.title, "Tessarin");
    EXPECT_EQ(seen.text, namedNotice);
    EXPECT_EQ(seen.buttons, QStringList({"PopupWindow_CloseButton", "OK"}));

    // Ready again: armed again.
    armDisconnectNotice(1);
    // Arming twice does not double the notice: the one announcement that follows takes the count
    // from 1 to 2, not to 3.
    armDisconnectNotice(1);
    announceDeviceDisconnect(1, &window);
    EXPECT_EQ(answerer.count(), 2);
}

TEST_F(DisconnectNotice, ShowsTheInformationPicture)
{
    QColor shown;
    PopupAnswerer answerer(PopupAnswer::run([&](QWidget* popup) {
        // Labels without a picture are skipped. If none has one, shown stays an invalid colour and
        // the final comparison fails.
        for (QLabel* label : popup->findChildren<QLabel*>()) {
            if (!label->pixmap(Qt::ReturnByValue).isNull())
                shown = pictureColour(label);
        }
        // The cast is unchecked and relies on the notice being a TipWindow. OnOK() comes last
        // because it ends the popup whose labels were just read.
        static_cast<TipWindow*>(popup)->OnOK();
    }));
    armDisconnectNotice(1);
    announceDeviceDisconnect(1, &window);
    EXPECT_EQ(shown, infoColour);
}

TEST_F(DisconnectNotice, NothingForDevicesThatAreNotArmed)
{
    PopupAnswerer answerer;
    announceDeviceDisconnect(1, &window);
    // A report without a window disarms silently.
    armDisconnectNotice(1);
    announceDeviceDisconnect(1, nullptr);
    // The window is given this time, but the report without one has already used up the arming, so
    // the count remains 0.
    announceDeviceDisconnect(1, &window);
    EXPECT_EQ(answerer.count(), 0);
}

TEST_F(DisconnectNotice, ADeviceWithoutANameIsNotNamed)
{
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    // Arming works for an id the library does not know; only the name is missing, and the text
    // falls back to the form without it.
    armDisconnectNotice(7);
    announceDeviceDisconnect(7, &window);
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text, "Device disconnected. Please reconnect and try again.");
}

// Work objects bound to the device report its removal; the user hears of it once.
class DeviceWork : public CDeviceBaseExec
{
public:
    using CDeviceBaseExec::CDeviceBaseExec;
};

TEST_F(DisconnectNotice, UnpluggingADeviceInUseShowsTheNoticeOnce)
{
    window.activateWindow();
    // This test hands no window to the notice, unlike the direct announcements, so the fixture's
    // window is made active and the test goes on only once Qt reports it as such.
    ASSERT_TRUE(testsupport::waitUntil([this] { return QApplication::activeWindow() == &window; }));
    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    armDisconnectNotice(1);
    // Both work objects are bound to device 1 while it is still connected, so one removal cancels
    // both, yet a single arming allows a single notice.
    DeviceWork first(CKvID(1));
    DeviceWork second(CKvID(1));
    device->setConnected(false);
    device->writeFacts();
    // The removal takes effect in order: the flag changes, the facts are written out, and this
    // step lets the harness act on them. The expectations below hold only after it.
    harness.step();
    EXPECT_TRUE(first.isCanceled());
    EXPECT_TRUE(second.isCanceled());
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.seen()[0].text, namedNotice);
}

// Whatever widget reports the removal, the notice shows over the main
// window: also when that widget is no longer in the window (a page or
// question taken out of it when its device left) or was never shown.
struct ReporterCase
{
    // Also becomes the last part of the test's name, so it has to be unique and limited to
    // characters that GoogleTest accepts there.
    const char* name;
    // The reporting widget; widgets made go into made.
    std::function<QWidget*(QWidget& main, std::vector<std::unique_ptr<QWidget>>& made)> reporter;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would fall back to dumping the bytes of the struct.
void PrintTo(const ReporterCase& c, std::ostream* out)
{
    *out << c.name;
}

class NoticePlace : public DisconnectNotice, public ::testing::WithParamInterface<ReporterCase>
{
};

TEST_P(NoticePlace, IsOverTheMainWindow)
{
    MainWindowDouble main;
    // Away from the screen's origin, so a notice left at (0, 0) falls outside the window and fails
    // the check.
    main.setGeometry(240, 160, 700, 480);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    // Declared after main so that it is destroyed first. A dialog in it is still a child of main,
    // and would be deleted twice if main went before it.
    std::vector<std::unique_ptr<QWidget>> made;
    QWidget* reporter = GetParam().reporter(main, made);

    PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    armDisconnectNotice(1);
    announceDeviceDisconnect(1, reporter);
    ASSERT_EQ(answerer.count(), 1);
    const QRect notice = answerer.seen()[0].frame;
    // Frame geometry of a top-level window is in screen coordinates, title bar and borders
    // included, which is why the window has to be exposed before it is read.
    const QRect area = main.frameGeometry();
    EXPECT_TRUE(area.contains(notice)) << "notice at " << notice.x() << "," << notice.y();
    // Its middle in the middle third of the window.
    const QRect middle(area.x() + area.width() / 3, area.y() + area.height() / 3, area.width() / 3, area.height() / 3);
    // For a window without borders the middle third starts at 240 + 700 / 3 = 473 and 160 + 480 /
    // 3 = 320, and measures 233 by 160 pixels.
    EXPECT_TRUE(middle.contains(notice.center())) << "notice at " << notice.x() << "," << notice.y();
}

// Hands the widget over to made, which deletes it at the end of the test, and returns the plain
// pointer so the caller can go on setting it up.
QWidget* keep(std::vector<std::unique_ptr<QWidget>>& made, QWidget* widget)
{
    made.emplace_back(widget);
    return widget;
}

INSTANTIATE_TEST_SUITE_P(Reporters, NoticePlace,
                         ::testing::Values(ReporterCase{"TheMainWindow", [](QWidget& main, auto&) { return &main; }},
                                           ReporterCase{"APageInIt",
                                                        [](QWidget& main, auto&) {
                                                            // Not put into made: the page stays a child of main,
                                                            // which deletes it.
                                                            auto* page = new QWidget(&main);
                                                            page->setGeometry(20, 60, 400, 300);
                                                            page->show();
                                                            return page;
                                                        }},
                                           ReporterCase{"ADialogOverIt",
                                                        [](QWidget& main, auto& made) {
                                                            QWidget* dialog = keep(made, new QDialog(&main));
                                                            // Centred on the window: 275 and 75 are half of the
                                                            // dialog's 550 by 150 pixels.
                                                            dialog->setGeometry(main.geometry().center().x() - 275,
                                                                                main.geometry().center().y() - 75, 550,
                                                                                150);
                                                            dialog->show();
                                                            return dialog;
                                                        }},
                                           ReporterCase{"APageTakenOutOfIt",
                                                        [](QWidget& main, auto& made) {
                                                            QWidget* page = keep(made, new QWidget(&main));
                                                            // Without a parent the page is a hidden top-level
                                                            // widget with no link back to main, so the notice
                                                            // cannot find the window by walking up from it. Main
                                                            // no longer deletes it either; made does.
                                                            page->setParent(nullptr);
                                                            return page;
                                                        }},
                                           ReporterCase{"AWindowNeverShown",
                                                        [](QWidget&, auto& made) { return keep(made, new QWidget); }}),
                         [](const ::testing::TestParamInfo<ReporterCase>& info) { return info.param.name; });

} // namespace
