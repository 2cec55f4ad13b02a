// The rows of the download page: how a progress record moves a row, the pool
// of five threads in front of the folder-device library (with a stand-in
// downloader that hangs until it is stopped), and the row buttons.

#include "download/DownLoadDelegate.h"
#include "download/DownLoadlistModel.h"

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "TaskProgress.h"

#include "support/FakeTools.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <ostream>

namespace {

// reset() comes first so that fields not set here have their initial values. `phase` holds either
// one of the Phase values or, while files are copied, a data type such as DT_HomeVideo. `finished`
// and `failed` are counts, and 0 for both means the task is still under way.
TaskProgressRecord progressRecord(int phase, int64_t total, int64_t done, int finished = 0, int failed = 0)
{
    TaskProgressRecord record;
    record.reset();
    record.phase = phase;
    record.total = total;
    record.done = done;
    record.finished = finished;
    record.failed = failed;
    return record;
}

// The table below fills this by position, so the order of the fields is part of every entry: first
// the row and record going in, then what must come out. A field put in the middle shifts all
// values after it.
struct ProgressCase
{
    // Also becomes the end of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    int deviceId; // -1: the PC
    TaskProgressRecord record;
    // Tells whether an earlier record already put the row through transcoding. It decides where
    // the copy begins on the bar, at 90 or at 70.
    bool convertedBefore;
    int progressBefore;
    // Expected
    int progress;
    int maximum;
    int state;
    bool converted;
    // What applyProgress() returns: true for the record that finishes the row, false for one that
    // leaves it running or failed.
    bool finishedNow;
};

// googletest finds this by its name and argument type and uses it in messages; without it the case
// would be printed as raw bytes.
void PrintTo(const ProgressCase& c, std::ostream* out)
{
    *out << c.name;
}

class ProgressMapping : public ::testing::TestWithParam<ProgressCase>
{
};

TEST_P(ProgressMapping, MovesTheRow)
{
    const ProgressCase& c = GetParam();
    CDownLoadData row(QStringLiteral("https://example.org/v"), 7, c.deviceId, QStringLiteral("/tmp"));
    // The row gets its past before the record is applied, because some phases keep the earlier
    // progress and the copy depends on an earlier conversion.
    row.converted = c.convertedBefore;
    row.progress = c.progressBefore;
    // Changes the row in place, so this call has to come before the checks of its fields.
    EXPECT_EQ(applyProgress(row, c.record), c.finishedNow);
    EXPECT_EQ(row.progress, c.progress);
    EXPECT_EQ(row.maximum, c.maximum);
    EXPECT_EQ(row.state, c.state);
    EXPECT_EQ(row.converted, c.converted);
}

constexpr int Pc = -1;
// Stands for some device; for the mapping it matters that the id is not -1.
constexpr int Phone = 3;
constexpr int CopyPhase = DT_HomeVideo; // copying home videos onto the device

// On the PC the download fills the whole bar. On a device it fills 0 to 70 (100 of 200 gives 35),
// transcoding 70 to 90 (half gives 80), and the copy the rest up to 100: half gives 95 from 90, or
// 85 from 70 when nothing was converted. A done value beyond the total is held at the end of its
// phase, so 250 of 100 gives 70. The finished count fills the bar even at 990 of 1000, but a
// failed count wins over it.
INSTANTIATE_TEST_SUITE_P(
    Phases, ProgressMapping,
    ::testing::Values(ProgressCase{"PcPercent", Pc, progressRecord(PhaseDownloading, 100, 40), false, 0, 40, 100,
                                   DS_Downloading, false, false},
                      ProgressCase{"PcNoBytesYetIsAnalysing", Pc, progressRecord(PhaseDownloading, 100, 0), false, 0, 0,
                                   100, DS_Analyzing, false, false},
                      ProgressCase{"TotalZeroCountsAsHundred", Pc, progressRecord(PhaseDownloading, 0, 25), false, 0,
                                   25, 100, DS_Downloading, false, false},
                      ProgressCase{"DeviceDownloadDoneIsSeventy", Phone, progressRecord(PhaseDownloading, 100, 100),
                                   false, 0, 70, 100, DS_Downloading, false, false},
                      ProgressCase{"DeviceDownloadHalf", Phone, progressRecord(PhaseDownloading, 200, 100), false, 0,
                                   35, 100, DS_Downloading, false, false},
                      ProgressCase{"DoneBeyondTotalStaysInItsPhase", Phone, progressRecord(PhaseDownloading, 100, 250),
                                   false, 0, 70, 100, DS_Downloading, false, false},
                      ProgressCase{"TranscodingStartsAtSeventy", Phone, progressRecord(PhaseTranscoding, 100, 0), false,
                                   50, 70, 100, DS_Converting, true, false},
                      ProgressCase{"TranscodingHalf", Phone, progressRecord(PhaseTranscoding, 100, 50), false, 0, 80,
                                   100, DS_Converting, true, false},
                      ProgressCase{"InitialPhaseKeepsTheLastValue", Phone, progressRecord(PhaseInitial, 100, 90), false,
                                   55, 55, 100, DS_Preparing, false, false},
                      ProgressCase{"CopyAfterConversionFromNinety", Phone, progressRecord(CopyPhase, 1000, 500), true,
                                   80, 95, 100, DS_Downloading, true, false},
                      ProgressCase{"CopyWithoutConversionFromSeventy", Phone, progressRecord(CopyPhase, 1000, 500),
                                   false, 70, 85, 100, DS_Downloading, false, false},
                      ProgressCase{"PreparingCopyPhase", Phone, progressRecord(PhasePreparing, 0, 0), false, 70, 70,
                                   100, DS_Downloading, false, false},
                      ProgressCase{"FinishedFillsTheBar", Phone, progressRecord(CopyPhase, 1000, 990, 1), false, 70,
                                   100, 100, DS_Finished, false, true},
                      ProgressCase{"PcFinished", Pc, progressRecord(PhaseDownloading, 100, 100, 1), false, 0, 100, 100,
                                   DS_Finished, false, true},
                      ProgressCase{"FailedKeepsTheProgress", Pc, progressRecord(PhaseDownloading, 100, 30, 0, 1), false,
                                   0, 30, 100, DS_Failed, false, false},
                      ProgressCase{"FailedWinsOverFinished", Phone, progressRecord(CopyPhase, 100, 100, 1, 1), false, 0,
                                   100, 100, DS_Failed, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Belongs to the suite "ProgressMapping", whereas the table above runs as
// "Phases/ProgressMapping"; a test filter has to name both to run them together.
TEST(ProgressMapping, FilesOfTwoGibibytesAndMoreKeepTheirRatio)
{
    // 2 GiB, 5 GiB and 40 TiB. Cut down to 32 bits these totals would become a negative number,
    // 2^30 and 0, which is why the signs are checked besides the percentage.
    for (const int64_t total : {int64_t(1) << 31, int64_t(5) << 30, int64_t(40) << 40}) {
        SCOPED_TRACE(total);
        CDownLoadData row(QStringLiteral("https://example.org/big"), 8, Pc, QStringLiteral("/tmp"));
        // Dividing first loses a little: a fifth of 2147483648 is 429496729, and twice that is
        // 858993458, or 39.99999997 %. Rounded to six digits it still reads "40%".
        applyProgress(row, progressRecord(PhaseDownloading, total, total / 5 * 2));
        EXPECT_GT(row.maximum, 0);
        EXPECT_GE(row.progress, 0);
        EXPECT_EQ(percentText(row.progress, row.maximum), QStringLiteral("40%"));
    }
}

TEST(ProgressMapping, PercentTextHasSixSignificantDigits)
{
    // Six digits in all, not six after the point, rounded and without zeros at the end: 33.3333,
    // 66.6667, and plain 50.
    EXPECT_EQ(percentText(1, 3), QStringLiteral("33.3333%"));
    EXPECT_EQ(percentText(50, 100), QStringLiteral("50%"));
    EXPECT_EQ(percentText(2, 3), QStringLiteral("66.6667%"));
    EXPECT_EQ(percentText(7, 0), QStringLiteral("7%")) << "a maximum of 0 counts as 100";
}

// A row as the page would have it.
CDownLoadData row(int taskId, int deviceId, int state)
{
    // The id is also in the address, so rows can be told apart by either.
    CDownLoadData data(QStringLiteral("https://example.org/%1").arg(taskId), taskId, deviceId, QStringLiteral("/tmp"));
    data.state = state;
    return data;
}

// Press on one button of a row and release on another (or the same).
void click(CDownLoadDelegate& delegate, CDownLoadlistModel& model, int rowNumber, int pressOn, int releaseOn = -1)
{
    // The delegate is called directly, without a view, so the rectangle that a view would supply
    // is made up here. Rows are stacked by RowHeight, and press and release have to use the same
    // rectangle.
    QStyleOptionViewItem option;
    option.rect = QRect(0, rowNumber * CDownLoadDelegate::RowHeight, 594, CDownLoadDelegate::RowHeight);
    const QModelIndex index = model.index(rowNumber);
    const QPoint down = CDownLoadDelegate::buttonRect(pressOn, option.rect).center();
    // A negative releaseOn means the button that was pressed, so an ordinary click needs one
    // button only.
    const QPoint up = CDownLoadDelegate::buttonRect(releaseOn < 0 ? pressOn : releaseOn, option.rect).center();
    // As in real Qt events, the left button is still among the held buttons at the press and no
    // longer at the release.
    QMouseEvent press(QEvent::MouseButtonPress, down, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    delegate.editorEvent(&press, &model, option, index);
    QMouseEvent release(QEvent::MouseButtonRelease, up, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    delegate.editorEvent(&release, &model, option, index);
}

int callsFor(const std::string& function, int taskId)
{
    // The whole argument text is compared, so this fits functions whose one argument is the task
    // id, recorded as "[101]" for task 101. For DevBridge_AddDownloadTask, which also records an
    // address and a folder, it would give 0.
    const std::wstring argument = L"[" + std::to_wstring(taskId) + L"]";
    int count = 0;
    for (const devbridgetest::Call& call : devbridgetest::calls()) {
        if (call.function == function && call.arguments == argument)
            ++count;
    }
    return count;
}

// What a failed row says for what the downloader wrote: nothing, a site
// that answers with an error, one that could not be reached, a message of
// its own.
TEST(DownloadRows, AFailedRowSaysWhyInShort)
{
    // The expected texts go through the same tr() as the shown ones, so the test does not depend
    // on the language.
    const QString failed = QObject::tr("Download failed: %1");
    const QString unreachable = failed.arg(QObject::tr("the site could not be reached"));
    // The leading "[generic] None: " and everything from "(caused by" on are dropped. A refused
    // connection, an unknown name and a timeout all become one plain sentence, while an HTTP 404
    // keeps its own message, because there the site did answer.
    const std::pair<const char*, QString> cases[] = {
        {"", QObject::tr("Download failed")},
        {"[generic] None: Unable to download webpage: HTTP Error 404: Not Found (caused by <HTTPError 404: 'Not "
         "Found'>); please report this issue on  https://github.com/yt-dlp/yt-dlp/issues?q= , filling out the "
         "appropriate issue template.",
         failed.arg(QStringLiteral("Unable to download webpage: HTTP Error 404: Not Found"))},
        {"[generic] None: Unable to download webpage: <urlopen error [Errno 111] Connection refused> (caused by "
         "URLError(ConnectionRefusedError(111, 'Connection refused')))",
         unreachable},
        {"Unable to download webpage: <urlopen error [Errno -2] Name or service not known>", unreachable},
        {"[generic] None: Unable to download webpage: timed out (caused by TimeoutError('timed out'))", unreachable},
        {"Unsupported URL: https://example.com/", failed.arg(QStringLiteral("Unsupported URL: https://example.com/"))},
    };
    for (const auto& [failure, shown] : cases) {
        SCOPED_TRACE(failure);
        EXPECT_EQ(downloadFailedText(QString::fromUtf8(failure)), shown);
    }
}

TEST(DownloadRows, StopsOnlyTheUnfinishedRowsOfTheRemovedDevice)
{
    QWidget page;
    // The page owns the model as its QObject parent and deletes it at the end of the test.
    auto* model = new CDownLoadlistModel(&page);
    // Covers each way a row can be spared: already finished (2), on another device (3 and 6) or on
    // the PC (4). Rows 1 and 5 are left to be stopped.
    model->appendDownloads({row(1, Phone, DS_Downloading), row(2, Phone, DS_Finished), row(3, 4, DS_Downloading),
                            row(4, Pc, DS_Analyzing), row(5, Phone, DS_Converting), row(6, 4, DS_Analyzing)});
    devbridgetest::clearCalls();

    // With true as the first argument, the rows of the given device are stopped. Row 5 was
    // converting and is stopped too, but the result comes from row 1, which was downloading.
    EXPECT_TRUE(model->stopDownloads(true, Phone)) << "a stopped row was downloading";
    const QList<int> states{model->getDownload(1).state, model->getDownload(2).state, model->getDownload(3).state,
                            model->getDownload(4).state, model->getDownload(5).state};
    EXPECT_EQ(states, (QList<int>{DS_Failed, DS_Finished, DS_Downloading, DS_Analyzing, DS_Failed}));
    // The library is told to cancel the two stopped rows and is not bothered with the finished one
    // or the other device's.
    EXPECT_EQ(callsFor("DevBridge_Cancel", 1) + callsFor("DevBridge_Cancel", 5), 2);
    EXPECT_EQ(callsFor("DevBridge_Cancel", 2), 0);
    EXPECT_EQ(callsFor("DevBridge_Cancel", 3), 0);

    // Device 4's rows: one downloading, one still analysing.
    model->setState(3, DS_Analyzing);
    // The result speaks of downloading rows alone: false here does not mean that nothing was
    // stopped, as both rows of the device end as failed.
    EXPECT_FALSE(model->stopDownloads(true, 4)) << "none of them was downloading";
    EXPECT_EQ(model->getDownload(3).state, DS_Failed);
    EXPECT_EQ(model->getDownload(6).state, DS_Failed);
    EXPECT_EQ(model->getDownload(4).state, DS_Analyzing);
}

TEST(DownloadRows, APolledCopyNeverUndoesACloseOrTheWorkersStart)
{
    QWidget page;
    auto* model = new CDownLoadlistModel(&page);
    model->addDownload(row(11, Pc, DS_Analyzing));
    const QModelIndex index = model->index(0);

    // The painter took its copy; meanwhile a worker starts the task and the user closes it.
    CDownLoadData polled = index.data().value<CDownLoadData>();
    // Returns a ticket other than 0 when the row may run, and switches on its polling. The copy
    // taken above still has the old polling value.
    ASSERT_NE(model->beginRun(11), 0);
    model->setState(11, DS_Failed);
    polled.state = DS_Downloading;
    polled.progress = 40;
    polled.fileName = QStringLiteral("clip.mp4");
    // Writes an outdated copy back. Its state must not replace the closed one, and its polling
    // value must not switch off what the worker switched on, while the file name is taken over.
    model->updateRow(index, polled);

    const CDownLoadData now = model->getDownload(11);
    EXPECT_EQ(now.state, DS_Failed);
    EXPECT_TRUE(now.polling);
    EXPECT_EQ(now.fileName, QStringLiteral("clip.mp4")) << "file facts still arrive";
    EXPECT_EQ(model->beginRun(11), 0) << "a closed row does not run";

    // A finished run names the folder where the video is now (renamed meanwhile); a copy taken before keeps it.
    model->addDownload(row(12, Pc, DS_Analyzing));
    // The new row is on top, so row 0 is now task 12 and task 11 has moved down. The first index
    // can't be used for it any more.
    const QModelIndex second = model->index(0);
    ASSERT_EQ(second.data().value<CDownLoadData>().taskId, 12);
    CDownLoadData before = second.data().value<CDownLoadData>();
    // The ticket is kept because endRun() wants it back to know which run has ended.
    const int ticket = model->beginRun(12);
    ASSERT_NE(ticket, 0);
    model->endRun(12, ticket, 0, QStringLiteral("/videos/renamed"));
    // This copy still has "/tmp" as its folder, from before the run ended. Writing it back must
    // leave the folder named by endRun() in place.
    before.state = DS_Finished;
    model->updateRow(second, before);
    EXPECT_EQ(model->getDownload(12).folder, QStringLiteral("/videos/renamed"));
    EXPECT_EQ(model->getDownload(12).state, DS_Finished);
}

TEST(DownloadRows, ButtonsActOnlyWhenPressedAndReleasedOnTheSameOne)
{
    QWidget page;
    auto* model = new CDownLoadlistModel(&page);
    CDownLoadDelegate delegate(model, &page);
    // appendDownloads() keeps the order of the list, so 21 is row 0 and 22 is row 1, unlike
    // addDownload(), which puts a row on top.
    model->appendDownloads({row(21, Pc, DS_Failed), row(22, Phone, DS_Finished)});

    // Tried in both directions, so that neither the button pressed nor the one released on can act
    // by itself.
    click(delegate, *model, 0, CDownLoadDelegate::RedownloadButton, CDownLoadDelegate::DeleteButton);
    click(delegate, *model, 0, CDownLoadDelegate::DeleteButton, CDownLoadDelegate::RedownloadButton);
    // Both rows are still there, so nothing was deleted; task 21 is still failed, so nothing was
    // started again.
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->getDownload(21).state, DS_Failed);

    // A finished row on a device offers no view button: a click there does nothing.
    EXPECT_EQ(CDownLoadDelegate::buttonsOf(model->getDownload(22)), QList<int>{CDownLoadDelegate::DeleteButton});
    // The rectangle of the view button can be computed for this row too, though the row does not
    // offer it; the click has to be refused by what buttonsOf() lists.
    click(delegate, *model, 1, CDownLoadDelegate::ViewButton);
    EXPECT_EQ(model->rowCount(), 2);

    click(delegate, *model, 1, CDownLoadDelegate::DeleteButton);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_FALSE(model->hasDownload(22));
}

// The model in front of the folder-device library; the stand-in downloader
// hangs until it is stopped, so every task stays in its run.
class DownloadPool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tools.add("youtube-dl");
        tools.setScript("hang\n");
        // A new data folder for each test, so no tasks come over from the one before. The path is
        // handed over with a slash at its end.
        ASSERT_EQ(DevBridge_SetDownloadDataDir(testsupport::makeTempDir("appdata").wstring() + L"/"), 0u);
        model = new CDownLoadlistModel(&page);
        delegate = std::make_unique<CDownLoadDelegate>(model, &page);
        // Comes last, so that the counts start at zero for each test.
        devbridgetest::clearCalls();
    }

    void TearDown() override
    {
        // The delegate was made with a pointer to the model, so it goes first.
        delegate.reset();
        // Deleting the model here also takes it off the page's list of children, so the page does
        // not delete it a second time.
        delete model; // stops the tasks and waits for the pool
        // Read after the model is gone, when no worker can start another downloader. A pid of 0
        // means that none was recorded.
        const int pid = tools.recordedPid();
        EXPECT_TRUE(pid == 0 || !testsupport::processExists(pid)) << "a stopped download leaves no downloader";
    }

    // Registers and queues a download to the PC, as the page does.
    void start(int taskId)
    {
        const CDownLoadData data(QStringLiteral("https://example.org/%1").arg(taskId), taskId, Pc,
                                 QString::fromStdString(folder.string()));
        // The order matters: the row has to exist for the worker's beginRun(), and the task has to
        // be registered with the library before a pool thread runs it by its id.
        model->addDownload(data);
        ASSERT_EQ(
            DevBridge_AddDownloadTask(data.url.toStdWString(), folder.wstring().c_str(), CKvID(Pc), CKvID(taskId)), 0u);
        model->startDownload(data);
    }

    // Row numbers change with every start() and delete, so they are asked for right before each
    // click. Returns -1 when no row has the task.
    int rowOf(int taskId) const
    {
        for (int i = 0; i < model->rowCount(); ++i) {
            if (model->index(i).data().value<CDownLoadData>().taskId == taskId)
                return i;
        }
        return -1;
    }

    // Counts the runs begun since clearCalls(), not those going on now: a run that has ended still
    // counts. The ids 100 to 299 cover the tasks that the tests of this fixture use.
    int running() const
    {
        int count = 0;
        for (int id = 100; id < 300; ++id)
            count += callsFor("DevBridge_RunDownloadTask", id);
        return count;
    }

    testsupport::FakeToolFolder tools;
    std::filesystem::path folder = testsupport::makeTempDir("videos");
    QWidget page;
    // Owned by the page through its parent, yet deleted early in TearDown(), as the check for a
    // leftover downloader needs the pool to be finished.
    CDownLoadlistModel* model = nullptr;
    std::unique_ptr<CDownLoadDelegate> delegate;
};

TEST_F(DownloadPool, TheSixthDownloadWaitsForAFreeThread)
{
    // Six tasks for five threads: 101 to 105 get one each, and 106 is left over.
    for (int id = 101; id <= 106; ++id)
        start(id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return running() == CDownLoadlistModel::MaxRunningDownloads; }));
    // Every thread is held inside the device library: the sixth task can only wait.
    EXPECT_EQ(model->pool().activeThreadCount(), 5);
    const CDownLoadData queued = model->getDownload(106);
    // The worker for this row has not begun, and it is beginRun() that switches polling on; so
    // there was no library call and the row is not polled.
    EXPECT_EQ(callsFor("DevBridge_RunDownloadTask", 106), 0);
    EXPECT_FALSE(queued.polling) << "a queued row is not polled";
    EXPECT_EQ(queued.state, DS_Analyzing);

    // Closing a running download frees its thread for the queued one.
    click(*delegate, *model, rowOf(103), CDownLoadDelegate::CloseButton);
    // The state changes within the click itself, while the thread becomes free a little later.
    // That is why the next check has to wait.
    EXPECT_EQ(model->getDownload(103).state, DS_Failed);
    ASSERT_TRUE(testsupport::waitUntil([&] { return callsFor("DevBridge_RunDownloadTask", 106) == 1; }));
    EXPECT_TRUE(model->getDownload(106).polling);
}

TEST_F(DownloadPool, AQueuedRowClosedOrDeletedNeverStarts)
{
    // Seven tasks: 201 to 205 take the threads, 206 and 207 wait. One of the waiting two will be
    // closed, the other closed and then deleted.
    for (int id = 201; id <= 207; ++id)
        start(id);
    ASSERT_TRUE(testsupport::waitUntil([&] { return running() == CDownLoadlistModel::MaxRunningDownloads; }));

    click(*delegate, *model, rowOf(206), CDownLoadDelegate::CloseButton);
    click(*delegate, *model, rowOf(207), CDownLoadDelegate::CloseButton);
    // Rows are looked up again after the close; the delete then removes the row and its task in
    // the library, although the pool still holds the queued work.
    click(*delegate, *model, rowOf(207), CDownLoadDelegate::DeleteButton);
    ASSERT_FALSE(model->hasDownload(207));
    EXPECT_EQ(callsFor("DevBridge_RemoveDownloadTask", 207), 1);

    // The running ones end; the pool then takes the two queued tasks.
    model->stopDownloads(false, -1);
    // The two queued workers do get a thread now. beginRun() gives them no ticket, for a closed
    // row as for a deleted one, so they leave without calling the library. The wait has to be over
    // before the counts of 0 mean anything.
    ASSERT_TRUE(model->pool().waitForDone(20000));
    EXPECT_EQ(callsFor("DevBridge_RunDownloadTask", 206), 0);
    EXPECT_EQ(callsFor("DevBridge_RunDownloadTask", 207), 0);
    EXPECT_EQ(model->getDownload(206).state, DS_Failed);
    for (int id = 201; id <= 205; ++id)
        EXPECT_EQ(model->getDownload(id).state, DS_Failed) << id;
}

TEST_F(DownloadPool, RedownloadRunsTheTaskAgain)
{
    start(101);
    ASSERT_TRUE(testsupport::waitUntil([&] { return callsFor("DevBridge_RunDownloadTask", 101) == 1; }));
    click(*delegate, *model, 0, CDownLoadDelegate::CloseButton);
    // The first run must be completely over before the script is changed and the task started
    // again, or the two runs would overlap.
    ASSERT_TRUE(model->pool().waitForDone(20000));

    tools.setScript(testsupport::downloadedVideo("again.mp4", 1234));
    click(*delegate, *model, 0, CDownLoadDelegate::RedownloadButton);
    // The library keeps its record of the ended run, so the task is reset once before its second
    // run under the same id.
    EXPECT_EQ(callsFor("DevBridge_ResetDownloadTask", 101), 1);
    ASSERT_TRUE(model->pool().waitForDone(20000));
    EXPECT_EQ(callsFor("DevBridge_RunDownloadTask", 101), 2);
    // No view paints this row, so nothing polls it. The copy is polled by hand, and the checks
    // below read that copy, not the model's row.
    CDownLoadData polled = model->getDownload(101);
    CDownLoadDelegate::pollTask(polled, false);
    EXPECT_EQ(polled.state, DS_Finished);
    EXPECT_EQ(polled.fileName, QStringLiteral("again.mp4"));
    EXPECT_EQ(polled.size, 1234);
    // Looks at the file itself too, since the size in the row is what the library reports.
    EXPECT_EQ(testsupport::readFileBytes(folder / "again.mp4").size(), 1234u);
}

} // namespace
