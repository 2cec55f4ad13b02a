// The device information dialog: the storage bar's colour stops for sets of
// shares, the facts read from a folder device, and closing when its own
// device goes offline.

#include "DataType.h"
#include "DevicePageEnv.h"
#include "widgets/DeviceInfoDialog.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The position in this list ties a colour to a share: ratio i is painted with colour i, and the
// last entry is the free space. The table below names colours by these indexes.
const QStringList colours{QStringLiteral("104,192,99"),  QStringLiteral("245,166,35"),  QStringLiteral("255,122,68"),
                          QStringLiteral("101,182,247"), QStringLiteral("139,160,177"), QStringLiteral("232,238,245")};

struct StopCase
{
    const char* name;
    std::array<float, 6> ratios;
    // Positions and colour indexes of the stops.
    std::vector<std::pair<double, int>> stops;
};

// Failing rows are reported by their name instead of a dump of the struct's bytes.
void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

class StorageStops : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(StorageStops, BandsPerNonZeroShare)
{
    const StopCase& c = GetParam();
    const QList<StorageStop> stops = storageStops(c.ratios, colours);
    // Asserted because the loop uses the same index in both lists.
    ASSERT_EQ(stops.size(), int(c.stops.size()));
    for (int i = 0; i < stops.size(); ++i) {
        // The tolerance covers float rounding as well as the tiny step of 0.000001 that separates
        // two bands where the table gives the same position twice.
        EXPECT_NEAR(stops[i].position, c.stops[i].first, 1e-5) << i;
        EXPECT_EQ(stops[i].colour, colours[c.stops[i].second]) << i;
        EXPECT_GE(stops[i].position, 0.0);
        EXPECT_LE(stops[i].position, 1.0);
        if (i > 0) {
            EXPECT_GE(stops[i].position, stops[i - 1].position) << i;
        }
    }
}

// Each share above zero gives two stops of its colour, one where its band starts and one where it
// ends, and the next band starts at that end. In FullMix the second share runs from 0.1 to 0.1 +
// 0.2 = 0.3. In the overfull row 0.8 + 0.6 = 1.4 is cut to 1, so the free share that follows both
// starts and ends at 1.
INSTANTIATE_TEST_SUITE_P(Table, StorageStops,
                         ::testing::Values(StopCase{"OnlyFreeSpace", {0, 0, 0, 0, 0, 1}, {{0, 5}, {1, 5}}},
                                           StopCase{"FullMix",
                                                    {0.1f, 0.2f, 0.1f, 0.05f, 0.05f, 0.5f},
                                                    {{0, 0},
                                                     {0.1, 0},
                                                     {0.1, 1},
                                                     {0.3, 1},
                                                     {0.3, 2},
                                                     {0.4, 2},
                                                     {0.4, 3},
                                                     {0.45, 3},
                                                     {0.45, 4},
                                                     {0.5, 4},
                                                     {0.5, 5},
                                                     {1, 5}}},
                                           StopCase{"ZeroShareAddsNoStops",
                                                    {0.25f, 0, 0.25f, 0, 0, 0.5f},
                                                    {{0, 0}, {0.25, 0}, {0.25, 2}, {0.5, 2}, {0.5, 5}, {1, 5}}},
                                           StopCase{"NothingFreeEndsWithTheLastUsedBand",
                                                    {0.5f, 0, 0, 0, 0.5f, 0},
                                                    {{0, 0}, {0.5, 0}, {0.5, 4}, {1, 4}}},
                                           // Shares beyond the capacity stay inside the bar and never run backwards.
                                           StopCase{"OverfullSharesAreClamped",
                                                    {0.8f, 0.6f, 0, 0, 0, 0.2f},
                                                    {{0, 0}, {0.8, 0}, {0.8, 1}, {1, 1}, {1, 5}, {1, 5}}},
                                           StopCase{"NoCapacity", {0, 0, 0, 0, 0, 0}, {}}));

TEST(StorageStops, StyleSheetListsTheStopsInOrder)
{
    const QString style = storageBarStyle({0.25f, 0, 0, 0, 0, 0.75f}, colours);
    EXPECT_TRUE(
        style.startsWith(QStringLiteral("QProgressBar {border: none; }QProgressBar::chunk {background-color: ")));
    EXPECT_TRUE(style.endsWith(QStringLiteral(")}")));
    // The second band starts at 0.250001 rather than at 0.25. The small step gives a hard edge
    // between the colours while the positions still rise.
    EXPECT_TRUE(style.contains(QStringLiteral("y2:0, stop:0 rgb(104,192,99), stop:0.25 rgb(104,192,99), "
                                              "stop:0.250001 rgb(232,238,245), stop:1 rgb(232,238,245))}")))
        << style.toStdString();
}

struct DialogFixture
{
    DialogFixture()
    {
        testsupport::FixtureDevice& anna = env.addDevice(1, "Anna");
        // These figures give the shares checked later. Of 100000 bytes 60000 are free, the photo
        // takes 10000 and the song 20000, so the photo band ends at 0.1.
        anna.set("Device", "TotalDataCapacity", "100000").set("Device", "AmountDataAvailable", "60000");
        anna.set("Device", "ModelNumber", "MN123").set("Device", "RegionInfo", "LL/A");
        anna.addMedia(DT_Photo, "p.jpg", std::string(10000, 'x'));
        anna.addMedia(DT_MusicAllSong, "s.mp3", std::string(20000, 'y'));
        // The second device is there for the offline test, which needs one that the dialog does
        // not show.
        env.addDevice(2, "Ben");
        env.start();
        // Devices are added with their data before the environment starts, and are reported ready
        // only after that.
        env.setReady(1, true);
        env.setReady(2, true);
    }
    DevicePageEnv env;
};

TEST(DeviceInfoDialog, FillsItselfFromTheDevice)
{
    DialogFixture f;
    DeviceInfoDialog dialog(1, nullptr);
    // The dialog reads the device in the background, so the name appears some time after
    // construction. Until then the facts and sizes are not worth checking.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.shownName() == QStringLiteral("Anna"); }));
    const QStringList facts = dialog.shownFacts();
    // Asserted, since the entries are read by position up to 9.
    ASSERT_EQ(facts.size(), 10);
    EXPECT_EQ(facts[0], QStringLiteral("Anna"));
    EXPECT_EQ(facts[4], QStringLiteral("F2LTEST1"));
    EXPECT_EQ(facts[6], QStringLiteral("MN123"));
    EXPECT_EQ(facts[9], QStringLiteral("LL/A"));
    const QStringList sizes = dialog.shownSizes();
    // Sizes are divided by 1024: 10000 bytes are 9.77 KB, 20000 are 19.53 KB, and the 60000 free
    // bytes at index 5 are 58.59 KB.
    EXPECT_EQ(sizes[0], QStringLiteral(":9.77 KB"));
    EXPECT_EQ(sizes[1], QStringLiteral(":19.53 KB"));
    EXPECT_EQ(sizes[5], QStringLiteral(":58.59 KB"));
    EXPECT_TRUE(dialog.storageStyle().contains(QStringLiteral("stop:0.1 rgb(104,192,99)")))
        << dialog.storageStyle().toStdString();
}

TEST(DeviceInfoDialog, OpensAsAPopupWithTheCloseButtonOnly)
{
    DialogFixture f;
    testsupport::PopupAnswerer answerer;
    QStringList facts;
    // The answer has to be queued before the dialog is opened, because showDeviceInfoDialog() does
    // not return until the popup has been closed, and closing it is the last thing this callback
    // does.
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<DeviceInfoDialog*>(popup);
        // A failed assertion leaves only this lambda, so the close button would then not be
        // pressed from here.
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(testsupport::waitUntil([&] { return dialog->shownName() == QStringLiteral("Anna"); }));
        // Copied out while the dialog is open, to be compared after it has gone.
        facts = dialog->shownFacts();
        testsupport::PopupAnswer::press(QStringLiteral("PopupWindow_CloseButton")).apply(popup);
    }));
    QWidget window;
    showDeviceInfoDialog(&window, 1);
    // Asserted before the first entry of seen() is used.
    ASSERT_EQ(answerer.count(), 1);
    const testsupport::SeenPopup seen = answerer.seen()[0];
    EXPECT_EQ(seen.className, QStringLiteral("DeviceInfoDialog"));
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("PopupWindow_CloseButton")});
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Free Space")));
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Hardware Model:")));
    ASSERT_EQ(facts.size(), 10);
    EXPECT_EQ(facts[6], QStringLiteral("MN123"));

    // Nothing opens for no device, nor for one that cannot be opened and is not trusted.
    f.env.harness.delegate.trustAnswer = [](int, bool) { return false; };
    // Device 7 was not added by the fixture, and the trust question is answered with no. The count
    // must stay at the 1 from the first popup after both calls.
    showDeviceInfoDialog(&window, -1);
    showDeviceInfoDialog(&window, 7);
    EXPECT_EQ(answerer.count(), 1);
}

TEST(DeviceInfoDialog, CapacityZeroKeepsTheLegendEmpty)
{
    DevicePageEnv env;
    // With no capacity there is nothing to divide by, so no share can be worked out.
    env.addDevice(1, "Anna").set("Device", "TotalDataCapacity", "0");
    env.start();
    env.setReady(1, true);
    DeviceInfoDialog dialog(1, nullptr);
    // Waiting for the name makes sure that the device has been read, so the dashes below are its
    // outcome and not just the dialog's first state.
    ASSERT_TRUE(testsupport::waitUntil([&] { return dialog.shownName() == QStringLiteral("Anna"); }));
    for (const QString& size : dialog.shownSizes())
        EXPECT_EQ(size, QStringLiteral(":--"));
    // No shares means no stops, in line with the NoCapacity row of the table above.
    EXPECT_FALSE(dialog.storageStyle().contains(QStringLiteral("stop:")));
}

TEST(DeviceInfoDialog, ClosesOnlyWhenItsOwnDeviceGoesOffline)
{
    DialogFixture f;
    DeviceInfoDialog dialog(1, nullptr);
    int result = -2;
    // exec() blocks, so the events are queued beforehand and run once its loop has started. The
    // other device goes first, to show that the dialog stays open, and then its own device ends
    // exec().
    QTimer::singleShot(0, [&] {
        f.env.harness.inject(2, DevOffLine);
        EXPECT_TRUE(dialog.isVisible());
        f.env.harness.inject(1, DevOffLine);
    });
    result = dialog.exec();
    // The result starts at -2, so 0 can only have come from exec().
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DeviceInfoDialog, ClosingBeforeTheReadEndsFreesTheThread)
{
    DialogFixture f;
    {
        // Created and destroyed at once, without waiting for the name, so the dialog can go while
        // its read is still under way.
        DeviceInfoDialog dialog(1, nullptr);
    }
    // The thread deletes itself once it has finished.
    ASSERT_TRUE(testsupport::waitUntil([] {
        // A deferred delete is normally carried out when control returns to the event loop. The
        // test body does not return there, so the pending deletes are sent by hand on each poll,
        // and the count of live threads can drop to zero.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return CGetInfoThread::liveCount() == 0;
    }));
}

} // namespace
