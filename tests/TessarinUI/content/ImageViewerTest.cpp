// The photo viewer over the grid of a folder device: navigation over a mix
// of photos and videos, rotation, the picture cache (whole id and
// attribute), a load overtaken by the user, the thumbnail fallback and the
// failure message, and closing when the device leaves.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/IconView.h"
#include "content/views/ImageViewer.h"
#include "core/controller/DataCategory.h"
#include "core/tasks/CoreMetaTypes.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/IconButton.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using contenttest::pngBytes;
using controllertest::makeId;
using testsupport::PopupAnswer;
using testsupport::PopupAnswerer;

namespace {

// The device ids are the first segment of each item id built here, DT_Photo is the second, and the
// key that addMedia returns is the third.
constexpr int Device = 1;
constexpr int Tablet = 2;
constexpr int Photos = DT_Photo;

// A 64 x 48 picture: its top half in top, its bottom half in bottom.
std::string twoColourPng(const QColor& top, const QColor& bottom)
{
    // Rows 0 to 23 get the top colour and rows 24 to 47 keep the fill. The painter is a temporary,
    // so painting has ended before the image is saved.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(bottom);
    QPainter(&image).fillRect(0, 0, 64, 24, top);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Sums the differences of the three channels, so small shifts from scaling or decoding pass, while
// red against white differs by 510 and fails.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

// For a 64 x 48 picture this is pixel (32, 24), the first row of the bottom half, so the first
// photo with its white top still counts as red.
QColor centreOf(const QPixmap& picture)
{
    const QImage image = picture.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The phone's photos, in this order: red (top white), a video, green, two
// videos, blue, a video. The tablet's first photo has the phone's first
// photo's key and name, in magenta; then an undecodable file, then yellow.
class ImageViewerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        // The pixmap cache belongs to the whole application. Pictures left in it by an earlier
        // test could be found under the same ids and spare the device reads that the tests count.
        QPixmapCache::clear();
        phone = &h.addDevice(Device);
        const struct
        {
            bool video;
            QColor colour;
        } rows[] = {{false, Qt::red}, {true, {}},        {false, Qt::green}, {true, {}},
                    {true, {}},       {false, Qt::blue}, {true, {}}};
        // The number in a name is also the row in the grid and the index in phoneItems: IMG_0.png,
        // MOV_1.mp4, IMG_2.png and so on to MOV_6.mp4. The tests rely on this when they expect
        // IMG_2.png or IMG_5.png.
        int n = 0;
        for (const auto& row : rows) {
            const std::string name = (row.video ? "MOV_" : "IMG_") + std::to_string(n++)
                                     + (row.video ? ".mp4" : ".png");
            // Only the red photo has two halves, because a turn of a picture in one colour would
            // show in its size alone.
            const std::string bytes = row.video               ? std::string("video")
                                      : row.colour == Qt::red ? twoColourPng(Qt::white, Qt::red)
                                                              : pngBytes({64, 48}, row.colour);
            phoneItems.append(makeId({Device, Photos, phone->addMedia(Photos, name, bytes)}));
        }
        tablet = &h.addDevice(Tablet, "Test iPad");
        tabletItems.append(
            makeId({Tablet, Photos, tablet->addMedia(Photos, "IMG_0.png", pngBytes({64, 48}, Qt::magenta))}));
        tabletItems.append(makeId({Tablet, Photos, tablet->addMedia(Photos, "IMG_9.png", "not a picture")}));
        tabletItems.append(
            makeId({Tablet, Photos, tablet->addMedia(Photos, "IMG_10.png", pngBytes({64, 48}, Qt::yellow))}));
        h.start();
        h.step();
        armDisconnectNotice(Device);
    }

    // The grid of a device's photos.
    std::unique_ptr<CIconView> gridOf(int device, const QVector<CKvID>& items)
    {
        // Each call replaces the model member, and view() takes its index from that member. The
        // grid given to view() must therefore be the one made last.
        auto grid = std::make_unique<CIconView>();
        grid->setRootId(makeId({device, Photos}));
        model = CViewObj::createModel(grid->rootId());
        grid->setModel(model);
        model->addItems(items, false);
        return grid;
    }

    // Opens the viewer on a row of the grid, runs steps in it and closes it
    // (unless the steps did); the viewer's result.
    int view(CIconView& grid, int row, const std::function<void(ImageViewer&)>& steps)
    {
        // The viewer has the grid as its parent but lives on the stack. It is destroyed when
        // view() returns, before the grid, so the grid never deletes it.
        ImageViewer viewer(grid.rootId(), model->index(row, 0), &grid);
        // OK is the answer for popups without one of their own. The first popup, the viewer
        // itself, gets the answer queued by answerNext below, so OK is left for a notice that
        // opens later.
        PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
        // The steps wait for loads, so they must not run inside the wait of
        // a load already under way: they start once the first photo shows.
        std::function<void()> start = [&] {
            // Looks again every 5 ms and returns to the event loop in between, so that the load
            // can go on.
            if (viewer.isLoading()) {
                QTimer::singleShot(5, start);
                return;
            }
            steps(viewer);
            // Without this exec() would not return when the steps leave the viewer open. A failed
            // ASSERT in the steps returns from their lambda only, so the viewer is closed in that
            // case too.
            if (viewer.isVisible())
                viewer.reject();
        };
        // Must be queued before exec(), which blocks until the viewer closes.
        answerer.answerNext(PopupAnswer::run([&](QWidget*) { start(); }));
        const int result = viewer.exec();
        seen = answerer.seen();
        return result;
    }

    // Waits until the viewer shows a loaded picture (or the failure message).
    static bool settled(ImageViewer& viewer)
    {
        // The text alone does not tell that a load is over, since the label shows the photo's name
        // while loading. Hence the check of isLoading() as well.
        return testsupport::waitUntil([&] {
            return !viewer.isLoading()
                   && (!viewer.imageLabel()->pixmap().isNull() || !viewer.imageLabel()->text().isEmpty());
        });
    }

    // Answers false if the viewer does not settle. A wrong colour also adds a failure naming both
    // colours, as a bare false would not say what was shown.
    static bool showsColour(ImageViewer& viewer, const QColor& colour)
    {
        if (!settled(viewer))
            return false;
        const QColor shown = centreOf(viewer.imageLabel()->pixmap());
        if (!near(shown, colour))
            ADD_FAILURE() << "shown " << shown.name().toStdString() << ", not " << colour.name().toStdString();
        return near(shown, colour);
    }

    // Runs action once a device read waits in a hold, that is inside the
    // viewer's wait for it.
    static void whileHeld(std::function<void()> action)
    {
        // The function lives in a shared pointer that it captures itself, so it can set its next
        // timer after whileHeld has returned. Setting it to nullptr at the end breaks that cycle.
        // The timer runs a copy, so the running function is not destroyed by this.
        auto poke = std::make_shared<std::function<void()>>();
        *poke = [poke, action] {
            if (devbridgetest::heldCalls("DevBridge_GetAttributes") == 0) {
                QTimer::singleShot(5, *poke);
                return;
            }
            action();
            *poke = nullptr;
        };
        // Only sets the timer, so whileHeld is called before the click that starts the read. What
        // the action captures by reference must live until it has run; the callers see to that by
        // waiting for the photo afterwards.
        QTimer::singleShot(5, *poke);
    }

    // Counts the recorded reads that ask for this item's content alone. Despite the name prefix
    // the whole argument text must match, so a call listing further attributes is not counted.
    size_t contentReads(const CKvID& item) const
    {
        size_t reads = 0;
        for (const auto& call : h.calls("DevBridge_GetAttributes")) {
            const std::wstring prefix = L"[" + std::to_wstring(item.toInt()) + L"][" + std::to_wstring(typeOfId(item))
                                        + L"][" + std::to_wstring(lastSegment(item)) + L"] {A_CONTENT}";
            reads += call.arguments == prefix;
        }
        return reads;
    }

    // Declared before the harness, so it is built first and destroyed last.
    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* phone = nullptr;
    testsupport::FixtureDevice* tablet = nullptr;
    QVector<CKvID> phoneItems, tabletItems;
    // The model of the grid made last by gridOf.
    CItemModel* model = nullptr;
    std::vector<testsupport::SeenPopup> seen;
};

TEST_F(ImageViewerTest, PreviousAndNextSkipVideosAndStopWhereOnlyVideosFollow)
{
    auto grid = gridOf(Device, phoneItems);
    // Moves: '<' and '>' the buttons, 'L' and 'R' the arrow keys.
    struct Case
    {
        int start;
        const char* moves;
        int row;
        bool previous;
        bool next;
    };
    // From row 0, ">R" goes over the video in row 1 to row 2, then over rows 3 and 4 to row 5.
    // Only a video follows there, so next is disabled, and "R>" from row 5 stays put. A click on a
    // disabled button does nothing by itself, so the arrow keys test the limit separately.
    const Case cases[] = {
        {0, "", 0, false, true}, {0, ">", 2, true, true},   {0, ">R", 5, true, false}, {5, "R>", 5, true, false},
        {5, "<", 2, true, true}, {2, "L<", 0, false, true}, {2, "RL", 2, true, true},
    };
    // Indexed by row. The videos have no colour, as no case ends on one.
    const QColor colours[] = {Qt::red, {}, Qt::green, {}, {}, Qt::blue, {}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + c.moves);
        view(*grid, c.start, [&](ImageViewer& viewer) {
            ASSERT_TRUE(settled(viewer));
            for (const char* move = c.moves; *move; ++move) {
                ImageViewer::BottomArea* buttons = viewer.bottomArea();
                switch (*move) {
                case '<':
                    buttons->previousButton()->click();
                    break;
                case '>':
                    buttons->nextButton()->click();
                    break;
                case 'L':
                    QTest::keyClick(&viewer, Qt::Key_Left);
                    break;
                case 'R':
                    QTest::keyClick(&viewer, Qt::Key_Right);
                    break;
                }
                ASSERT_TRUE(settled(viewer));
            }
            EXPECT_EQ(viewer.currentIndex().row(), c.row);
            EXPECT_TRUE(showsColour(viewer, colours[c.row]));
            EXPECT_EQ(viewer.bottomArea()->previousButton()->isEnabled(), c.previous);
            EXPECT_EQ(viewer.bottomArea()->nextButton()->isEnabled(), c.next);
        });
    }
}

TEST_F(ImageViewerTest, ShowsTheNameInItsTitleAndCountsThePreview)
{
    auto grid = gridOf(Device, phoneItems);
    // Copied out of the steps because the viewer is gone once view() returns.
    QString title, text;
    view(*grid, 0, [&](ImageViewer& viewer) {
        ASSERT_TRUE(settled(viewer));
        title = viewer.findChild<QLabel*>(QStringLiteral("PopupWindowTitle"))->text();
        text = viewer.imageLabel()->text();
        EXPECT_EQ(viewer.size(), QSize(1000, 720));
        EXPECT_EQ(viewer.imageLabel()->pixmap().size(), QSize(64, 48)) << "never enlarged";
        testsupport::saveScreenshot(&viewer, QStringLiteral("image-viewer.png"));
    });
    EXPECT_EQ(title, QStringLiteral("IMG_0.png-Photos"));
    EXPECT_TRUE(text.isEmpty()) << "no text over a shown photo";
    EXPECT_TRUE(program.usageActions().contains(QStringLiteral("my_device_secondary/preview/1/1")));
}

TEST_F(ImageViewerTest, RotationTurnsTheShownPhotoOnlyAndWaitsForTheLoad)
{
    auto grid = gridOf(Device, phoneItems);
    view(*grid, 0, [&](ImageViewer& viewer) {
        ASSERT_TRUE(settled(viewer));
        const QImage original = viewer.imageLabel()->pixmap().toImage();
        viewer.bottomArea()->rotateLeftButton()->click();
        const QImage left = viewer.imageLabel()->pixmap().toImage();
        ASSERT_EQ(left.size(), QSize(48, 64));
        // The turn makes 48 x 64 out of 64 x 48: the 24 white rows become columns 0 to 23 and the
        // red ones columns 24 to 47. Columns 2 and 45 lie well inside each half.
        EXPECT_EQ(left.pixelColor(2, 32), QColor(Qt::white)) << "the top went left";
        EXPECT_EQ(left.pixelColor(45, 32), QColor(Qt::red));
        // Three more quarter turns make a full one. Images of different formats never compare
        // equal, so the result is converted first and the pixels decide.
        for (int i = 0; i < 3; ++i)
            viewer.bottomArea()->rotateLeftButton()->click();
        EXPECT_EQ(viewer.imageLabel()->pixmap().toImage().convertToFormat(original.format()), original);

        viewer.bottomArea()->rotateRightButton()->click();
        EXPECT_EQ(viewer.imageLabel()->pixmap().toImage().pixelColor(45, 32), QColor(Qt::white))
            << "the top went right";
        // Away and back: the photo as read, unturned.
        viewer.bottomArea()->nextButton()->click();
        ASSERT_TRUE(settled(viewer));
        viewer.bottomArea()->previousButton()->click();
        ASSERT_TRUE(showsColour(viewer, Qt::red));
        EXPECT_EQ(viewer.imageLabel()->pixmap().size(), QSize(64, 48));

        // While a photo loads, a turn does nothing.
        QPixmapCache::clear();
        contenttest::ReadGate gate(phoneItems[2], L"A_CONTENT");
        QString textAfterTurn;
        whileHeld([&] {
            // Waits for the name to appear first, so that the text taken after the turn shows
            // whether the turn removed it.
            testsupport::waitUntil([&] { return !viewer.imageLabel()->text().isEmpty(); });
            viewer.bottomArea()->rotateLeftButton()->click();
            textAfterTurn = viewer.imageLabel()->text();
            gate.release();
        });
        viewer.bottomArea()->nextButton()->click();
        EXPECT_TRUE(showsColour(viewer, Qt::green));
        EXPECT_EQ(textAfterTurn, QStringLiteral("IMG_2.png")) << "the name stays over the animation";
        // A turn that had been kept for later would give 48 x 64.
        EXPECT_EQ(viewer.imageLabel()->pixmap().size(), QSize(64, 48));
    });
}

TEST_F(ImageViewerTest, AVisitedPhotoComesFromTheCacheWithoutADeviceRead)
{
    auto grid = gridOf(Device, phoneItems);
    // Starts the count afresh, so that only reads made from the viewing on are counted.
    devbridgetest::clearCalls();
    view(*grid, 0, [&](ImageViewer& viewer) {
        ASSERT_TRUE(showsColour(viewer, Qt::red));
        viewer.bottomArea()->nextButton()->click();
        ASSERT_TRUE(showsColour(viewer, Qt::green));
        viewer.bottomArea()->previousButton()->click();
        ASSERT_TRUE(showsColour(viewer, Qt::red));
    });
    // Red was shown twice and read once.
    EXPECT_EQ(contentReads(phoneItems[0]), 1u);
    EXPECT_EQ(contentReads(phoneItems[2]), 1u);
    QPixmap cached;
    EXPECT_TRUE(QPixmapCache::find(ImageViewer::cacheKey(phoneItems[0], L"A_CONTENT"), &cached));

    // The tablet's first photo has the same key and name: it is not the
    // phone's picture.
    auto tabletGrid = gridOf(Tablet, tabletItems);
    view(*tabletGrid, 0, [&](ImageViewer& viewer) { EXPECT_TRUE(showsColour(viewer, Qt::magenta)); });
    EXPECT_EQ(contentReads(tabletItems[0]), 1u);
}

TEST_F(ImageViewerTest, ALoadOvertakenByTheUserIsCachedButNotShown)
{
    auto grid = gridOf(Device, phoneItems);
    view(*grid, 0, [&](ImageViewer& viewer) {
        ASSERT_TRUE(settled(viewer));
        contenttest::ReadGate gate(phoneItems[2], L"A_CONTENT");
        // On to the blue photo while the green one is still being read: the
        // animation goes on, under the later photo's name.
        whileHeld([&] {
            // This click comes while the click below is still being handled: that one moved from
            // row 0 to row 2, this one goes on to row 5.
            viewer.bottomArea()->nextButton()->click();
            EXPECT_EQ(viewer.currentIndex().row(), 5);
            EXPECT_TRUE(viewer.isLoading());
            EXPECT_EQ(viewer.imageLabel()->text(), QStringLiteral("IMG_5.png"));
            // The photos are 64 x 48, so this size cannot be a finished picture.
            EXPECT_EQ(viewer.imageLabel()->pixmap().size(), QSize(32, 32)) << "an animation frame";
            // The green read ends only now, after the viewer has moved on, and its result must not
            // replace the blue photo.
            gate.release();
        });
        viewer.bottomArea()->nextButton()->click();
        EXPECT_TRUE(showsColour(viewer, Qt::blue));
        QPixmap green;
        EXPECT_TRUE(QPixmapCache::find(ImageViewer::cacheKey(phoneItems[2], L"A_CONTENT"), &green));
        EXPECT_TRUE(near(centreOf(green), Qt::green));
        // Proves that a read really waited at the gate; otherwise the test could pass without any
        // load being overtaken.
        EXPECT_TRUE(gate.metReader());
    });
}

TEST_F(ImageViewerTest, AnUnreadablePhotoFallsBackToItsThumbnailElseTellsWhy)
{
    auto grid = gridOf(Tablet, tabletItems);
    // Fails the content reads of the yellow photo only; its thumbnail can still be read.
    devbridgetest::failCalls({.function = "DevBridge_GetAttributes", .key = L"A_CONTENT", .idPrefix = tabletItems[2]},
                             makeStatus(28, 0x45), -1);
    devbridgetest::clearCalls();
    view(*grid, 2, [&](ImageViewer& viewer) {
        ASSERT_TRUE(showsColour(viewer, Qt::yellow)) << "the thumbnail";
        EXPECT_TRUE(viewer.imageLabel()->text().isEmpty());
        // Row 1 holds the file whose bytes are no picture, so the viewer settles with a text and
        // without a pixmap.
        viewer.bottomArea()->previousButton()->click();
        ASSERT_TRUE(settled(viewer));
        EXPECT_EQ(viewer.imageLabel()->text(),
                  QStringLiteral("Cannot preview because it exceeds maximum size (100 MB) or is corrupted."));
        EXPECT_TRUE(viewer.imageLabel()->pixmap().isNull());
        viewer.bottomArea()->nextButton()->click();
        EXPECT_TRUE(showsColour(viewer, Qt::yellow));
        testsupport::saveScreenshot(&viewer, QStringLiteral("image-viewer-thumbnail.png"));
    });
    // The failed read counts as the one. Coming back to the photo after the broken file added
    // none.
    EXPECT_EQ(contentReads(tabletItems[2]), 1u) << "the cached thumbnail shows without another read";
}

TEST_F(ImageViewerTest, ClosesWithZeroWhenItsDeviceLeavesOnly)
{
    auto grid = gridOf(Device, phoneItems);
    bool openAfterOther = false;
    const int result = view(*grid, 0, [&](ImageViewer& viewer) {
        ASSERT_TRUE(settled(viewer));
        // The viewer shows a photo of the phone, so the tablet going offline must leave it open.
        h.inject(Tablet, DevOffLine);
        openAfterOther = viewer.isVisible();
        phone->setConnected(false);
        h.step();
        // Once the viewer has closed itself, view() does not reject it. QDialog::reject() gives 0
        // as well, so this wait, not the result alone, shows that the device's leaving closed it.
        EXPECT_TRUE(testsupport::waitUntil([&] { return !viewer.isVisible(); }));
    });
    EXPECT_TRUE(openAfterOther);
    EXPECT_EQ(result, 0);
    // The notice was armed for the phone in SetUp and is answered with the default OK.
    ASSERT_EQ(seen.size(), 2u) << "the viewer, then the disconnect notice";
    EXPECT_TRUE(seen[1].text.contains(QStringLiteral("disconnected")));
}

} // namespace
