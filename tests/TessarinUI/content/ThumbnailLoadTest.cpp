// Deferred thumbnails of the grid over folder devices: every item shows its
// own picture, and a load that returns after its row went stale is dropped.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "core/tasks/SyncBase.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QPixmapCache>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using contenttest::pngBytes;
using contenttest::ReadGate;
using contenttest::TestItemView;
using controllertest::makeId;

namespace {

// Asking a row for its decoration stands for painting it: the answer is a placeholder, and the row
// is queued. loadNextThumbnail() then reads the picture on a worker, and a load that is still
// wanted ends up in QPixmapCache, where the next request finds it. The StaleLoad tests hold that
// read at a gate, change the model meanwhile, open the gate and look whether the picture was
// cached.
constexpr int Photos = DT_Photo;

QColor centreOf(const QPixmap& picture)
{
    return picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2);
}

// A grid of one device's photos.
struct PhotoGrid
{
    PhotoGrid(int device, const QVector<int>& keys)
        : view(std::make_unique<TestItemView>(false)), model(new CPhotoListModel)
    {
        view->setRootId(makeId({device, Photos}));
        view->setModel(model);
        QVector<CKvID> ids;
        for (int key : keys)
            ids << makeId({device, Photos, key});
        model->addItems(ids, false);
    }

    // Not a mere getter: asking for a picture that is not cached queues the row, which loadNext()
    // relies on.
    QPixmap shown(int row) const { return model->index(row, 0).data(Qt::DecorationRole).value<QPixmap>(); }

    // Starts the next queued load and waits until it has ended.
    void loadNext()
    {
        model->loadNextThumbnail();
        EXPECT_TRUE(testsupport::waitUntil([this] { return !model->isThumbnailLoading(); }));
    }

    std::unique_ptr<TestItemView> view;
    // Goes away together with the view, so it must not be used after view.reset().
    CPhotoListModel* model;
};

TEST(ThumbnailLoad, DevicesWhoseItemsShareKeysShowTheirOwnPictures)
{
    controllertest::ControllerHarness h;
    const int red = h.addDevice(1, "First").addMedia(Photos, "a.png", pngBytes({200, 200}, Qt::red));
    const int blue = h.addDevice(2, "Second").addMedia(Photos, "a.png", pngBytes({200, 200}, Qt::blue));
    ASSERT_EQ(red, blue) << "both items end in the same segment";
    h.start();
    h.step();

    PhotoGrid first(1, {red});
    PhotoGrid second(2, {blue});
    // The cache is shared by the whole process, and a picture left by another test would hide the
    // placeholder.
    QPixmapCache::clear();
    for (PhotoGrid* grid : {&first, &second}) {
        const QPixmap placeholder = grid->shown(0); // painting queues the row
        // For the second grid the first one's red picture is already cached under the same last
        // segment; a cache key without the device would return it here.
        EXPECT_EQ(placeholder.cacheKey(), grid->model->defaultPixmap(0).cacheKey());
        grid->loadNext();
    }
    const QColor firstColour = centreOf(first.shown(0));
    const QColor secondColour = centreOf(second.shown(0));
    EXPECT_GT(firstColour.red(), 200);
    EXPECT_LT(firstColour.blue(), 60);
    EXPECT_GT(secondColour.blue(), 200);
    EXPECT_LT(secondColour.red(), 60);
}

// The gated photo's thumbnail read waits until the test has changed the
// model under it.
class StaleLoad : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& phone = h.addDevice(1);
        gated = phone.addMedia(Photos, "gated.png", pngBytes({20, 20}, Qt::red));
        other = phone.addMedia(Photos, "other.png", pngBytes({20, 20}, Qt::red));
        h.start();
        // Needs the key of the gated photo, and has to stand before the grid can ask for any
        // picture.
        gate = std::make_unique<ReadGate>(gatedId(), L"A_ICON");
        h.step();
        grid = std::make_unique<PhotoGrid>(1, QVector<int>{gated, other});
        QPixmapCache::clear();
    }

    // Loads the gated row's thumbnail; meanwhile (while its read waits) runs change.
    void loadWhile(const std::function<void()>& change)
    {
        ASSERT_EQ(grid->model->index(0, 0).data(ItemIdRole).value<CKvID>(), gatedId());
        grid->shown(0);
        // Runs only once waitUntil() turns the event loop, hence after the load below has started.
        // The change comes before the release, so the read cannot finish first.
        QTimer::singleShot(0, [&] {
            change();
            gate->release();
        });
        // The change may delete the model, which would leave grid->model dangling; this pointer
        // turns null.
        QPointer<CPhotoListModel> model(grid->model);
        model->loadNextThumbnail();
        // The load ends, or is dropped with its model.
        EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
        EXPECT_TRUE(!model || !model->isThumbnailLoading());
        EXPECT_TRUE(gate->metReader()) << "the change came while the read waited";
    }

    CKvID gatedId() const { return makeId({1, Photos, gated}); }

    bool cached() const
    {
        // A temporary model supplies the key, so the check works even when the grid's model is
        // gone.
        QPixmap picture;
        return QPixmapCache::find(CPhotoListModel().keyOf(gatedId()), &picture);
    }

    controllertest::ControllerHarness h;
    int gated = 0;
    int other = 0;
    std::unique_ptr<ReadGate> gate;
    std::unique_ptr<PhotoGrid> grid;
};

TEST_F(StaleLoad, LoadOfAListedItemIsKept)
{
    // The control case: it shows that cached() does find a kept load, without which the negative
    // results would prove nothing.
    loadWhile([] {});
    EXPECT_TRUE(cached());
}

TEST_F(StaleLoad, RemovingAnotherItemKeepsTheLoad)
{
    loadWhile([&] { grid->model->removeItem(grid->model->index(1, 0), makeId({1, Photos, other})); });
    EXPECT_TRUE(cached());
}

TEST_F(StaleLoad, LoadAfterAResetIsDropped)
{
    loadWhile([&] { grid->model->reset(); });
    EXPECT_FALSE(cached());
}

TEST_F(StaleLoad, LoadOfARemovedItemIsDropped)
{
    // The other photo moves up to row 0 while the read waits, so the row number alone would still
    // look valid.
    loadWhile([&] { grid->model->removeItem(grid->model->index(0, 0), gatedId()); });
    EXPECT_FALSE(cached());
}

TEST_F(StaleLoad, LoadAfterTheViewAndModelWentIsDropped)
{
    QPointer<CPhotoListModel> model(grid->model);
    loadWhile([&] { grid->view.reset(); });
    EXPECT_FALSE(model);
    EXPECT_FALSE(cached());
}

} // namespace
