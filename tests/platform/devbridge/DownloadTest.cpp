// Download tasks without the video download library: registered and kept
// in the history, and a run that ends in a clear failure.

#include "BridgeTestSupport.h"

#include <gtest/gtest.h>

using namespace devbridgetests;

TEST(DevBridgeDownloads, TasksAreKeptInTheHistoryAndFailClearlyWithoutTheDownloader)
{
    const auto dir = testsupport::makeTempDir("appdata");
    ASSERT_EQ(DevBridge_SetDownloadDataDir(dir.wstring() + L"/"), 0u);
    ASSERT_EQ(DevBridge_AddDownloadTask(L"https://example.org/v", L"/tmp/videos", CKvID(-1), CKvID(123456)), 0u);
    // A task without a target folder is refused and leaves no trace: the history below holds one
    // record, not two.
    EXPECT_NE(DevBridge_AddDownloadTask(L"https://example.org/v", nullptr, CKvID(-1), CKvID(1)), 0u);

    std::list<CKvVarValue> values;
    ASSERT_EQ(
        DevBridge_GetDownloadInfo(CKvID(123456), {L"VIDEO_FILESIZE", L"VIDEO_FILENAME", L"VIDEO_THUMBNAIL"}, &values),
        0u);
    // One value per key, although the task has not run yet.
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(values.front().type(), CKvVarValue::TagInt64);

    EXPECT_NE(DevBridge_RunDownloadTask(CKvID(123456)), 0u);
    TaskProgressRecord record;
    record.reset();
    ASSERT_EQ(DevBridge_GetProgress(&record, CKvID(123456)), 0u);
    EXPECT_NE(record.failed, 0);
    // A failed run counts as finished too, so a caller that waits for the end alone does not wait
    // forever.
    EXPECT_NE(record.finished, 0);

    std::list<DownloadRecord> history;
    ASSERT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front().taskId, 123456);
    EXPECT_EQ(history.front().deviceId, -1);
    EXPECT_EQ(history.front().state, 2);
    EXPECT_EQ(history.front().url, L"https://example.org/v");

    // A task that has failed can be reset. After that it can be removed once; the second removal
    // finds nothing and reports an error.
    ASSERT_EQ(DevBridge_ResetDownloadTask(CKvID(123456)), 0u);
    ASSERT_EQ(DevBridge_RemoveDownloadTask(CKvID(123456)), 0u);
    EXPECT_NE(DevBridge_RemoveDownloadTask(CKvID(123456)), 0u);
    // Emptied here, so that anything in the list afterwards comes from the library.
    history.clear();
    ASSERT_EQ(DevBridge_GetDownloadHistory(&history), 0u);
    EXPECT_TRUE(history.empty());
}
