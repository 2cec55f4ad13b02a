/*
 * Checks popup windows from outside: result codes, title bar, placement, dragging, and how an open
 * message box holds back a device's offline notice. Because exec() blocks, a test first queues an
 * answer with PopupAnswerer, which acts on the popup while it is open. The offline tests add a
 * second thread that emits the notice through the fixture's own notifier; the atomic
 * offlineDelivered flag tells the test's thread that the emit has returned, and the thread must be
 * joined before the next one starts.
 */
#include "PopupFixture.h"
#include "core/controller/DevStateNotify.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "widgets/IconButton.h"
#include "widgets/PopupWindow.h"
#include "widgets/TipWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <thread>

using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

class PopupWindowTest : public PopupFixture
{
};

QAbstractButton* closeButtonOf(QWidget* popup)
{
    return popup->findChild<QAbstractButton*>(QStringLiteral("PopupWindow_CloseButton"));
}

// The title bar's close button yields -1, which lets a caller tell it from Esc, a close request or
// reject(), all 0. done(7) shows that another code passes through exec() unchanged.
TEST_F(PopupWindowTest, ResultCodesTellHowThePopupWasClosed)
{
    struct Case
    {
        const char* how;
        PopupAnswer answer;
        int result;
    };
    const Case cases[] = {
        {"accept", PopupAnswer::run([](QWidget* p) { static_cast<PopupWindow*>(p)->accept(); }), 1},
        {"reject", PopupAnswer::run([](QWidget* p) { static_cast<PopupWindow*>(p)->reject(); }), 0},
        {"Esc", PopupAnswer::escape(), 0},
        {"close request", PopupAnswer::closeRequest(), 0},
        {"title bar close button", PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")), -1},
        {"own code", PopupAnswer::run([](QWidget* p) { static_cast<PopupWindow*>(p)->done(7); }), 7},
    };
    for (const Case& c : cases) {
        PopupAnswerer answerer;
        // exec() does not return until the popup closes, so the answer has to be queued before it.
        answerer.answerNext(c.answer);
        PopupWindow popup(&window);
        EXPECT_EQ(popup.exec(), c.result) << c.how;
        EXPECT_FALSE(popup.isVisible()) << c.how;
        ASSERT_EQ(answerer.count(), 1) << c.how;
        EXPECT_EQ(answerer.seen()[0].className, "PopupWindow");
        EXPECT_EQ(answerer.seen()[0].title, "Tessarin");
    }
}

TEST_F(PopupWindowTest, IsAFramelessModalDialogOfTheParentsWindow)
{
    // The nesting is two deep, so the popup has to climb to the top window and not take the widget
    // it was given as parent.
    auto* page = new QWidget(&window);
    auto* inner = new QWidget(page);
    PopupWindow popup(inner);
    EXPECT_EQ(popup.parentWidget(), &window);
    EXPECT_TRUE(popup.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(popup.windowModality(), Qt::ApplicationModal);

    PopupWindow orphan;
    EXPECT_EQ(orphan.parentWidget(), nullptr);
}

TEST_F(PopupWindowTest, TitleBarShowsTheButtonsOfItsMaskAtAFixedHeight)
{
    struct Case
    {
        int mask;
        int visibleButtons; // logo included
        bool closeVisible;
    };
    // Bit 4 is the close button, and each set bit adds one button to the logo: 2 | 4 has two bits,
    // hence three buttons, and 7 has three, hence four.
    for (const Case& c : {Case{4, 2, true}, Case{1, 2, false}, Case{2 | 4, 3, true}, Case{7, 4, true}}) {
        PopupWindow popup(&window, {}, c.mask);
        // Children report themselves as visible only while their window is shown.
        popup.show();
        auto* title = popup.findChild<PopupWindowTitle*>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->height(), 33) << c.mask;
        int visible = 0;
        for (QAbstractButton* b : title->findChildren<QAbstractButton*>())
            visible += b->isVisible() ? 1 : 0;
        EXPECT_EQ(visible, c.visibleButtons) << c.mask;
        EXPECT_EQ(closeButtonOf(&popup)->isVisible(), c.closeVisible) << c.mask;
        popup.hide();
    }
}

TEST_F(PopupWindowTest, CloseButtonFollowsEnableCloseButton)
{
    PopupWindow popup(&window);
    popup.enableCloseButton(false);
    EXPECT_FALSE(closeButtonOf(&popup)->isEnabled());
    popup.enableCloseButton(true);
    EXPECT_TRUE(closeButtonOf(&popup)->isEnabled());
}

// Each MaxWin() call flips the maximised state and reports the new one, so the two signals carry
// true and then false.
TEST_F(PopupWindowTest, MaximiseButtonTogglesAndReports)
{
    PopupWindow popup(&window, {}, 7);
    popup.show();
    auto* title = popup.findChild<PopupWindowTitle*>();
    QSignalSpy spy(title, &PopupWindowTitle::sigMaxWin);
    title->MaxWin();
    EXPECT_TRUE(popup.windowState() & Qt::WindowMaximized);
    title->MaxWin();
    EXPECT_FALSE(popup.windowState() & Qt::WindowMaximized);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    EXPECT_FALSE(spy.at(1).at(0).toBool());
}

// A popup is centred when the part of it on the screen is narrower or lower than the threshold;
// exactly the threshold is still enough. At x = 770 on a screen 800 wide, 30 px show, less than
// 45, so it is centred, while x = 755 shows 45 and stays. For the odd sizes at the end, (800 -
// 301) / 2 gives 249 and (600 - 201) / 2 gives 199.
TEST(PopupPlacement, CentresOnlyPopupsThatAreAlmostOffTheScreen)
{
    const QRect screen(0, 0, 800, 600);
    struct Case
    {
        QRect frame;
        int threshold;
        QPoint expected;
    };
    const QPoint centred(250, 200); // (800 - 300) / 2, (600 - 200) / 2
    const Case cases[] = {
        {QRect(100, 100, 300, 200), 5, QPoint(100, 100)}, // on screen
        {QRect(795, 100, 300, 200), 5, QPoint(795, 100)}, // 5 px visible: stays
        {QRect(796, 100, 300, 200), 5, centred}, // 4 px visible
        {QRect(100, -196, 300, 200), 5, centred}, // 4 px high visible
        {QRect(-295, 100, 300, 200), 5, QPoint(-295, 100)}, // 5 px at the left
        {QRect(770, 100, 300, 200), 45, centred}, // below a task bar's 40 + 5
        {QRect(755, 100, 300, 200), 45, QPoint(755, 100)},
        {QRect(2000, 2000, 300, 200), 5, centred}, // entirely off
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupPlacement(c.frame, screen, c.threshold), c.expected) << c.frame.x() << "," << c.frame.y();
    // Truncation toward zero for odd remainders, relative to the screen's origin.
    EXPECT_EQ(popupPlacement(QRect(5000, 0, 301, 201), QRect(10, 20, 800, 600), 5), QPoint(10 + 249, 20 + 199));
}

TEST_F(PopupWindowTest, ShownOffTheScreenItOpensCentred)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    PopupWindow popup;
    popup.resize(200, 100);
    // right() and bottom() name the last pixels inside the screen, so just 3 x 3 pixels of the
    // popup would show, too few to leave it there.
    popup.move(screen.right() - 2, screen.bottom() - 2);
    popup.show();
    EXPECT_EQ(popup.pos(), QPoint(screen.x() + (screen.width() - popup.width()) / 2,
                                  screen.y() + (screen.height() - popup.height()) / 2));
    popup.hide();
    // The opposite case: a position well on the screen is kept, even after an earlier centring.
    popup.move(screen.x() + 10, screen.y() + 20);
    popup.show();
    EXPECT_EQ(popup.pos(), QPoint(screen.x() + 10, screen.y() + 20));
}

TEST_F(PopupWindowTest, DraggingTheTitleBarWithTheLeftButtonMovesThePopup)
{
    struct Case
    {
        Qt::MouseButton button;
        QPoint expectedShift;
    };
    for (const Case& c : {Case{Qt::LeftButton, QPoint(30, 20)}, Case{Qt::RightButton, QPoint(0, 0)}}) {
        PopupWindow popup(&window);
        popup.resize(300, 200);
        popup.move(100, 100);
        popup.show();
        auto* title = popup.findChild<PopupWindowTitle*>();
        // Positions are local to the title bar. Going from (40, 10) to (70, 30) is a shift of (30,
        // 20), which the left button must pass on to the popup; the right button must leave it at
        // (100, 100).
        const QPoint start(40, 10);
        QSignalSpy clicks(title, &CDrawLineWidget::clicked);
        QMouseEvent press(QEvent::MouseButtonPress, start, c.button, c.button, Qt::NoModifier);
        QApplication::sendEvent(title, &press);
        QMouseEvent move(QEvent::MouseMove, start + QPoint(30, 20), Qt::NoButton, c.button, Qt::NoModifier);
        QApplication::sendEvent(title, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, start + QPoint(30, 20), c.button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(title, &release);
        EXPECT_EQ(popup.pos(), QPoint(100, 100) + c.expectedShift) << c.button;
        EXPECT_EQ(clicks.count(), 0);
        // After the release, moving with the button held no longer drags.
        QMouseEvent later(QEvent::MouseMove, start + QPoint(60, 60), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(title, &later);
        EXPECT_EQ(popup.pos(), QPoint(100, 100) + c.expectedShift);
    }
}

// The offline hold of message boxes, with a notifier of its own standing in
// for the device controller's.
class OfflineHold : public PopupFixture
{
protected:
    // The notifier is in place before a test body builds its popups, and is taken out before the
    // member itself is destroyed.
    OfflineHold() { setDevStateNotifier(&notifier); }
    ~OfflineHold() override { setDevStateNotifier(nullptr); }

    // Emits the offline notice of device 5 on a thread of its own, as the
    // device library does; offlineDelivered is set once every receiver has run.
    void unplugFromDeviceThread()
    {
        // A std::thread that is still joinable may be neither assigned over nor destroyed, or the
        // process terminates, so each call needs joinDeviceThread() after it.
        deviceThread = std::thread([this] {
            emit notifier.sigDevOffLine(5);
            offlineDelivered = true;
        });
    }

    void joinDeviceThread()
    {
        if (!testsupport::waitUntil([this] { return offlineDelivered.load(); })) {
            // The device thread hangs in the notice: joining it would hang the test too.
            ADD_FAILURE() << "the offline notice was held by a popup that is not open";
            std::abort();
        }
        deviceThread.join();
    }

    CDevStateNotify notifier;
    std::thread deviceThread;
    std::atomic<bool> offlineDelivered{false};
};

// Receives the offline notice after the popups subscribed before it.
class LaterReceiver : public QObject
{
    Q_OBJECT
public:
    std::atomic<int> received{0};
public slots:
    void onDevOffline(int) { ++received; }
};

TEST_F(OfflineHold, AnOpenMessageBoxHoldsTheNoticeUntilItIsClosed)
{
    struct Case
    {
        const char* how;
        PopupAnswer close;
        int result;
    };
    const Case cases[] = {
        {"OK", PopupAnswer::press(QStringLiteral("OkButton")), 1},
        {"Esc", PopupAnswer::escape(), 0},
        {"title bar close button", PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")), -1},
        {"hidden", PopupAnswer::run([](QWidget* p) { p->hide(); }), 0},
    };
    for (const Case& c : cases) {
        // Cleared before the thread starts, or joinDeviceThread() would take the previous round's
        // notice for this one.
        offlineDelivered = false;
        // The box has to exist before later is connected: Qt calls slots in connection order, so
        // later is reached once the box lets go.
        TipWindow box(QStringLiteral("Working..."), &window);
        LaterReceiver later;
        connectDevSignal(&later, DevOffLine, SLOT(onDevOffline(int)), true);
        int laterDuringHold = -1;
        bool usableDuringHold = false;
        PopupAnswerer answerer;
        answerer.answerNext(PopupAnswer::run([&](QWidget* popup) {
            unplugFromDeviceThread();
            // The hold handles events, so only an event can close the box:
            // a few ticks later the later receiver has still not been reached.
            auto* ticker = new QTimer(popup);
            // ticker and popup are copied because they are locals of the outer lambda, which has
            // returned by the time the timer fires. The captured references stay valid until
            // exec() ends.
            QObject::connect(ticker, &QTimer::timeout, popup, [&, ticker, popup, ticks = 0]() mutable {
                // 30 ticks of 10 ms give the notice about 300 ms to slip past a box that fails to
                // hold it. The readings are taken before the close, since closing ends the hold.
                if (++ticks < 30)
                    return;
                ticker->stop();
                laterDuringHold = later.received;
                usableDuringHold = popup->isVisible() && popup->isEnabled();
                c.close.apply(popup);
            });
            ticker->start(10);
        }));
        EXPECT_EQ(box.exec(), c.result) << c.how;
        joinDeviceThread();
        EXPECT_EQ(laterDuringHold, 0) << c.how;
        EXPECT_TRUE(usableDuringHold) << c.how;
        EXPECT_EQ(later.received, 1) << c.how;
        QObject::disconnect(&notifier, nullptr, &later, nullptr);
    }
}

// Covers both ends of a popup's life: one that is built but not yet run, and one whose exec() has
// returned while the object lives on. If either held the notice, joinDeviceThread() would run out
// of patience and abort.
TEST_F(OfflineHold, APopupThatIsNotOpenHoldsNothing)
{
    TipWindow notYetRun(QStringLiteral("Later"), &window);
    unplugFromDeviceThread();
    joinDeviceThread();

    TipWindow finished(QStringLiteral("Done"), &window);
    PopupAnswerer answerer;
    // No answer is queued here, and exec() is still expected to end, with 0.
    EXPECT_EQ(finished.exec(), 0);
    offlineDelivered = false;
    unplugFromDeviceThread();
    joinDeviceThread();
}

} // namespace

#include "PopupWindowTest.moc"
