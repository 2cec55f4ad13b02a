// Pictures read, decoded and scaled on a worker while the GUI thread keeps
// handling events; a stopped wait leaves the worker to end on its own.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/jobs/GetImageBuffer.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/tasks/SyncBase.h"
#include "core/tasks/SyncTaskMgr.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using contenttest::pngBytes;
using contenttest::ReadGate;
using controllertest::makeId;

namespace {

// Runs the picture loader against a fixture device with picture files written to disk, and checks
// the pixmap it keeps and the one its signal carries. loadPixmap() returns when the load has ended
// or its wait was stopped, and events are handled meanwhile, so tests queue a zero timer before
// the call to act in the middle of it. One picture sits behind a gate, so a test that loads it
// decides when the read may go on.
constexpr int Device = 1;
constexpr int Notes = DT_Note;

class GetImageBufferTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the spies are made: QSignalSpy needs its argument types known to the
        // meta-type system, and tests take CKvID values back out of it.
        registerCoreMetaTypes();
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        wide = phone.addRecord(Notes, {{"PICTURE", "file", "pictures/wide.png"}});
        small = phone.addRecord(Notes, {{"PICTURE", "file", "pictures/small.png"}});
        gated = phone.addRecord(Notes, {{"PICTURE", "file", "pictures/gated.png"}});
        broken = phone.addRecord(Notes, {{"PICTURE", "file", "pictures/broken.png"}});
        h.start();
        testsupport::writeFileBytes(phone.categoryFolder(Notes) / "pictures/wide.png", pngBytes({1000, 500}, Qt::red));
        testsupport::writeFileBytes(phone.categoryFolder(Notes) / "pictures/small.png", pngBytes({100, 80}, Qt::blue));
        // The file exists and can be read, so this load fails at decoding, not at reading.
        testsupport::writeFileBytes(phone.categoryFolder(Notes) / "pictures/broken.png", "not a picture");
        testsupport::writeFileBytes(phone.categoryFolder(Notes) / "pictures/gated.png", pngBytes({50, 50}, Qt::green));
        gate = std::make_unique<ReadGate>(note(gated), L"PICTURE");
        h.step();
    }

    static CKvID note(int key) { return makeId({Device, Notes, key}); }

    controllertest::ControllerHarness h;
    int wide = 0, small = 0, gated = 0, broken = 0;
    // Declared after h and so destroyed before it, while the harness still exists.
    std::unique_ptr<ReadGate> gate;
};

TEST_F(GetImageBufferTest, PicturesAreScaledDownNeverUp)
{
    struct Case
    {
        const char* what;
        int key;
        QSize request;
        bool ignoreAspect;
        QSize result;
    };
    // The tighter side sets the scale: 1000x500 into 670x520 shrinks by 0.67 to 670x335, well
    // under the 520 allowed. A 100x80 picture already fits 140x140 and keeps its size. An invalid
    // QSize turns scaling off, and a null pixmap reports 0x0.
    const Case cases[] = {
        {"aspect kept", wide, {140, 140}, false, {140, 70}},
        {"aspect ignored", wide, {140, 140}, true, {140, 140}},
        {"never enlarged", small, {140, 140}, false, {100, 80}},
        {"viewer size", wide, {670, 520}, false, {670, 335}},
        {"no size: as decoded", wide, QSize(), false, {1000, 500}},
        {"undecodable", broken, {140, 140}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGetImageBuffer buffer(note(c.key), L"PICTURE", c.request, c.ignoreAspect);
        QSignalSpy finished(&buffer, &CGetImageBuffer::sigLoadPixmapFinished);
        buffer.loadPixmap();
        EXPECT_EQ(buffer.pixmap().size(), c.result);
        // No events are processed after loadPixmap(), so the signal must have arrived by its
        // return. The assert also guards the at(0) calls below.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).value<CKvID>(), note(c.key));
        EXPECT_EQ(finished.at(0).at(1).value<QPixmap>().size(), c.result);
    }
}

TEST_F(GetImageBufferTest, MissingPictureGivesNullAndStillAnnounces)
{
    // One item exists but lacks the attribute, the other uses a key that SetUp never stored.
    for (const CKvID& item : {note(wide), note(4242)}) {
        CGetImageBuffer buffer(item, L"NO_SUCH_KEY", {140, 140}, false);
        QSignalSpy finished(&buffer, &CGetImageBuffer::sigLoadPixmapFinished);
        buffer.loadPixmap();
        EXPECT_TRUE(buffer.pixmap().isNull());
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).value<CKvID>(), item);
    }
}

TEST_F(GetImageBufferTest, TheGuiThreadRunsWhileTheWorkerReads)
{
    bool returned = false;
    bool ranDuringWait = false;
    // This fires only once events are handled, and the first place for that is the wait inside
    // loadPixmap(). A wait that blocked the thread would leave the gate shut.
    QTimer::singleShot(0, [&] {
        ranDuringWait = !returned;
        gate->release();
    });
    devbridgetest::clearCalls();
    CGetImageBuffer buffer(note(gated), L"PICTURE", {140, 140}, false);
    buffer.loadPixmap();
    returned = true;
    EXPECT_TRUE(ranDuringWait);
    EXPECT_TRUE(gate->metReader()) << "the read was waiting when the GUI released it";
    const auto reads = h.calls("DevBridge_GetAttributes");
    ASSERT_EQ(reads.size(), 1u);
    // The call log keeps a hash of the thread id, so this thread's id is hashed the same way to
    // compare.
    EXPECT_NE(reads.front().thread, static_cast<uint64_t>(std::hash<std::thread::id>{}(std::this_thread::get_id())));

    // Loads of the same loader class overlap without getting in each other's way.
    CGetImageBuffer outer(note(wide), L"PICTURE", {140, 140}, false);
    QPixmap inner;
    // Fires during the outer wait, so the nested load runs a second wait inside the first.
    QTimer::singleShot(0, [&] {
        CGetImageBuffer nested(note(small), L"PICTURE", {140, 140}, false);
        nested.loadPixmap();
        inner = nested.pixmap();
    });
    outer.loadPixmap();
    // Covers a timer that had not fired when the outer load returned; its lambda writes to the
    // local inner.
    testsupport::waitUntil([&] { return !inner.isNull(); });
    EXPECT_EQ(outer.pixmap().size(), QSize(140, 70));
    EXPECT_EQ(inner.size(), QSize(100, 80));
}

TEST_F(GetImageBufferTest, AStoppedWaitEndsAtOnceAndTheWorkerFinishesAlone)
{
    // Held by pointer so that the test can destroy the loader while its worker is still reading.
    auto buffer = std::make_unique<CGetImageBuffer>(note(gated), L"PICTURE", QSize(140, 140), false);
    QSignalSpy finished(buffer.get(), &CGetImageBuffer::sigLoadPixmapFinished);
    // As at shut-down: every task of the program is stopped.
    QTimer::singleShot(0, [] { CThreadOwerObj::stopAllTasks(); });
    buffer->loadPixmap();
    // A stopped load ends like a failed one: null pixmap, one signal.
    EXPECT_TRUE(buffer->pixmap().isNull());
    EXPECT_EQ(finished.count(), 1);
    EXPECT_GE(WorkerThread::liveCount(), 1) << "the read still waits; nothing killed it";
    buffer.reset(); // the loader may go while its worker still runs

    gate->release();
    // Waits for the worker to end, so it does not run on into the fixture's teardown.
    EXPECT_TRUE(testsupport::waitUntil([] { return WorkerThread::liveCount() == 0; }));
    EXPECT_TRUE(gate->metReader());
}

} // namespace
