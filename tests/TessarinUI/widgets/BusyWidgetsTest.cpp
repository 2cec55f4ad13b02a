/*
 * Exercises the widgets that animate while work runs, and a button whose drop shadow follows its
 * enabled state. The fixture supplies placeholder frames of known size, and the tests compare
 * icons, pixmaps, masks and grabbed pixels against positions worked out from that size. What
 * exists only during a task is sampled by a timer while the test body is blocked, and the first
 * frame is awaited through a signal because it arrives some time after the start.
 */
#include "PlaceholderRes.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncExec.h"
#include "core/tasks/SyncUI.h"
#include "widgets/LoadingLabel.h"
#include "widgets/LoopingDialog.h"
#include "widgets/SyncButton.h"

#include <QGraphicsDropShadowEffect>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class BusyWidgets : public testing::Test
{
protected:
    void SetUp() override
    {
        // The 20 x 20 size is built into the tests below: the label's frame position and the
        // overlay's size and place are all computed from it.
        res.addLoadingFrames(20, 20);
        res.addAnimatedGif(QStringLiteral("main/loading_24x24.gif"), {Qt::red, Qt::green, Qt::blue}, 16, 16);
    }

    PlaceholderRes res;
};

// Work that runs until the GUI side lets it finish.
class HeldWork : public CBaseExecClass
{
public:
    // Static because the work object is handed away in a unique_ptr and the test keeps no pointer
    // to it; atomic because the GUI side sets it while run() polls it. It keeps its value between
    // uses, so it must be cleared before each task.
    static inline std::atomic<bool> release{false};
    quint64 run()
    {
        // The bound of 20000 sleeps of 1 ms ends the work after roughly 20 seconds if nobody
        // releases it, so a missing icon fails the test instead of hanging it. The result is 7
        // either way.
        for (int i = 0; i < 20000 && !release.load() && !isCanceled(); ++i)
            QThread::msleep(1);
        return 7;
    }
};

TEST_F(BusyWidgets, SyncButtonSpinsExactlyWhileItsTaskRuns)
{
    QWidget window;
    auto* button = new CSyncButton(QStringLiteral("OK"), &window);
    window.show();
    button->stop();
    EXPECT_TRUE(button->icon().isNull());
    EXPECT_EQ(button->iconSize(), QSize(16, 16));

    bool syncingDuringTask = false;
    bool iconDuringTask = false;
    HeldWork::release = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The task is held until an icon has been seen, since the first frame may come several
        // ticks after the start. Without this wait a quick task could end before any frame was
        // shown.
        if (!button->icon().isNull()) {
            iconDuringTask = true;
            syncingDuringTask = button->syncUI()->isSyncing();
            HeldWork::release = true;
        }
    });
    watcher.start(5);
    CThreadOwerObj owner;
    // The call gives back the status of the finished work, yet the watcher has to tick meanwhile
    // to release it, so this relies on the event loop turning inside the call.
    const quint64 status = DO_EXEC(button->syncUI(), &owner, std::make_unique<HeldWork>(), &HeldWork::run);
    watcher.stop();

    EXPECT_EQ(status, 7u);
    EXPECT_TRUE(iconDuringTask);
    EXPECT_TRUE(syncingDuringTask);
    EXPECT_FALSE(button->syncUI()->isSyncing());
    EXPECT_TRUE(button->icon().isNull());
}

// Gives null both when the widget has no effect and when its effect is of another type.
QGraphicsDropShadowEffect* shadowOf(const QWidget& w)
{
    return qobject_cast<QGraphicsDropShadowEffect*>(w.graphicsEffect());
}

TEST_F(BusyWidgets, ClrButtonShadowFollowsTheEnabledState)
{
    QWidget parent;
    CClrButton button(QStringLiteral("Transfer"), &parent);
    ASSERT_TRUE(shadowOf(button));
    EXPECT_EQ(shadowOf(button)->offset(), QPointF(0, 4));
    EXPECT_EQ(shadowOf(button)->blurRadius(), 8);
    EXPECT_EQ(shadowOf(button)->color(), QColor(129, 144, 255, 128));

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool enabled, shadow;
    };
    // The steps share one button and build on each other, so their order matters. Passing true to
    // setButtonDisabled enables the button and passing true to setButtonEnabled disables it. After
    // the shadow is switched off, disabling and enabling again must not bring it back.
    const Step steps[] = {
        {"setButtonDisabled(false) disables", [&] { button.setButtonDisabled(false); }, false, false},
        {"setButtonDisabled(true) enables", [&] { button.setButtonDisabled(true); }, true, true},
        {"setButtonEnabled(true) disables", [&] { button.setButtonEnabled(true); }, false, false},
        {"plain enable", [&] { button.setEnabled(true); }, true, true},
        {"parent disabled", [&] { parent.setEnabled(false); }, false, false},
        {"parent enabled", [&] { parent.setEnabled(true); }, true, true},
        {"shadow off", [&] { button.setShadowEnabled(false); }, true, false},
        {"re-enabled without shadow",
         [&] {
             button.setEnabled(false);
             button.setEnabled(true);
         },
         true, false},
        {"shadow on", [&] { button.setShadowEnabled(true); }, true, true},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(button.isEnabled(), step.enabled) << step.what;
        EXPECT_EQ(hasDropShadow(&button), step.shadow) << step.what;
    }

    button.setShadow(QColor(1, 2, 3), QPoint(2, 2), 3);
    EXPECT_EQ(shadowOf(button)->blurRadius(), 8); // stored only
    // In this class the argument false enables, and this call is what brings the stored colour and
    // offset into the effect.
    button.setButtonEnabled(false);
    EXPECT_EQ(shadowOf(button)->color(), QColor(1, 2, 3));
    EXPECT_EQ(shadowOf(button)->offset(), QPointF(2, 2));
}

TEST_F(BusyWidgets, ClrButtonShadowIsDrawnBelowIt)
{
    QWidget parent;
    parent.setAutoFillBackground(true);
    parent.setPalette(QPalette(Qt::white));
    parent.resize(160, 100);
    auto* button = new CClrButton(QStringLiteral("Transfer"), &parent);
    button->setGeometry(30, 20, 100, 30);
    parent.show();
    // The button covers rows 20 to 49, so row 52 lies three pixels below it, within reach of a
    // shadow moved down by 4 with a blur of 8. Column 80 is near the middle of its width.
    const QPoint belowButton(80, 52);
    EXPECT_NE(parent.grab().toImage().pixelColor(belowButton), QColor(Qt::white));
    button->setShadowEnabled(false);
    EXPECT_EQ(parent.grab().toImage().pixelColor(belowButton), QColor(Qt::white));
}

TEST_F(BusyWidgets, LoadingLabelPaintsTheCentredFrameOnlyWhileRunning)
{
    CLoadingLabel label;
    label.setAutoFillBackground(true);
    label.setPalette(QPalette(Qt::white));
    label.resize(61, 41);
    auto blank = [&] {
        const QImage image = label.grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    return false;
        return true;
    };
    EXPECT_TRUE(blank());

    QSignalSpy frames(label.syncUI(), &CSyncUI::sigFrameChanged);
    label.start();
    // Asserted, because without a first frame the pixel checks below would say nothing.
    ASSERT_TRUE(frames.wait(30000));
    EXPECT_TRUE(label.isSyncing());
    EXPECT_FALSE(label.pixmap(Qt::ReturnByValue).isNull());
    const QImage image = label.grab().toImage();
    // 20 x 20 frame centred in 61 x 41: from (21, 11) (halves rounded).
    EXPECT_NE(image.pixelColor(31, 21), QColor(Qt::white));
    // The frame covers columns 21 to 40. Column 21 is its first, while 20 and 41 are the
    // neighbours that must stay white.
    EXPECT_NE(image.pixelColor(21, 21), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 21), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(41, 21), QColor(Qt::white));

    label.stop();
    EXPECT_FALSE(label.isSyncing());
    EXPECT_TRUE(label.pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(blank());
}

// Records the keys that reach it.
class KeyRecorder : public QWidget
{
public:
    QList<int> keys;

protected:
    // The base class is not called, so the event stays accepted and goes no further up.
    void keyPressEvent(QKeyEvent* event) override { keys.append(event->key()); }
};

TEST_F(BusyWidgets, OverlayCentresOnItsParentAndTakesTheFrameShape)
{
    KeyRecorder page;
    page.resize(400, 300);
    page.show();
    auto* overlay = new LoopingDialog(&page);
    QSignalSpy frames(overlay->label()->syncUI(), &CSyncUI::sigFrameChanged);
    overlay->show();
    EXPECT_TRUE(overlay->label()->isSyncing());
    EXPECT_EQ(overlay->size(), QSize(20, 20));
    // (400 - 20) / 2 = 190 and (300 - 20) / 2 = 140.
    EXPECT_EQ(overlay->pos(), QPoint(190, 140));

    page.resize(601, 501);
    // The overlay follows the parent's resize without being shown again. Here halves are cut off,
    // unlike in the label: (601 - 20) / 2 = 290.5 becomes 290, and 240.5 becomes 240.
    EXPECT_EQ(overlay->pos(), QPoint(290, 240));

    ASSERT_TRUE(frames.wait(30000));
    // The mask is taken from the frame, so it can be checked only after one has arrived: the
    // middle belongs to the shape and the corner does not.
    const QRegion mask = overlay->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_TRUE(mask.contains(QPoint(10, 10)));
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));

    // The overlay has the focus, yet the page must get the keys. Escape is the telling one, since
    // a plain QDialog would use it to close itself.
    overlay->setFocus();
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTest::keyClick(overlay, Qt::Key_A);
    EXPECT_EQ(page.keys, (QList<int>{Qt::Key_Escape, Qt::Key_A}));

    overlay->hide();
    EXPECT_FALSE(overlay->label()->isSyncing());
}

} // namespace
