// The tool-bar masks of every data type and the backup readiness of the
// backup-based categories.

#include "ControllerHarness.h"
#include "DevBridgeTestControl.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupMgr.h"

#include <gtest/gtest.h>

using controllertest::makeId;

namespace {

// Checks toolBarMask with and without a selection, the helpers that edit a mask in place, and
// isBackupDataReady. A button's own bit shows it and the bit just below, button >> 1, disables it,
// so expected masks are built by OR-ing the short constants and shifting those to disable. The
// backup test keeps one count and one device state through its steps, so their order matters.
constexpr int H = TBO_HOME, P = TBO_PLAYLIST, PTD = TBO_PC_TO_DEVICE, DTD = TBO_DEVICE_TO_DEVICE,
              DTP = TBO_DEVICE_TO_PC, A = TBO_ADD, D = TBO_DELETE, R = TBO_REFRESH, L = TBO_VIEW_LIST,
              I = TBO_VIEW_ICON;

TEST(ToolBarMask, EveryDataTypeShowsItsButtonsAndDisablesWhatNeedsAChoice)
{
    struct Row
    {
        QVector<int> types;
        int shown;
        int disabledWithoutChoice; // the disabled bits added with noSelection
    };
    const int media = H | PTD | DTD | DTP | D | R | L | I;
    const Row rows[] = {
        {{0, 3}, media | P, (D | DTP | DTD | P) >> 1},
        {{1, 2, 4}, media, (D | DTP | DTD) >> 1},
        {{5, 6, 7, 8, 9, 10, 16, 24}, media, (D | DTP | DTD) >> 1},
        {{11}, H | PTD | DTD | DTP | A | D | R, 0},
        {{12, 17, 22, 23}, H | PTD | DTD | DTP | D | R, (D | DTP | DTD) >> 1},
        {{13, 15}, H | DTP | D | R, D >> 1},
        {{14}, H | DTP | D | R | L | I, (D | DTP) >> 1},
        {{26, 29}, H | PTD | DTD | DTP | A | D | R, (D | DTP | DTD) >> 1},
        {{27, 28}, H | DTP | R, DTP >> 1},
        {{30}, H | DTP | D | R, (DTP | D) >> 1},
        {{18, 19, 20, 21, 25, 31, 32, -1, 34}, 0, 0},
    };
    for (const Row& row : rows) {
        for (int type : row.types) {
            SCOPED_TRACE(type);
            EXPECT_EQ(toolBarMask(type, false), row.shown);
            EXPECT_EQ(toolBarMask(type, true), row.shown | row.disabledWithoutChoice);
        }
    }
    // The rows above are built from the TBO_ constants and would follow a change of their values;
    // these plain numbers would not. 0x1567DC holds nine shown bits and four disabled ones, each
    // just below a shown bit.
    EXPECT_EQ(toolBarMask(3, true), 0x1567DC);
    EXPECT_EQ(toolBarMask(12, false), 0x14544);
}

TEST(ToolBarMask, HelpersChangeOnlyShownButtons)
{
    struct Case
    {
        const char* what;
        int mask;
        void (*change)(int*, int);
        int button;
        int result;
    };
    const Case cases[] = {
        {"disable a shown button", H | D, maskDisable, D, H | D | (D >> 1)},
        {"disable a hidden button", H, maskDisable, D, H},
        {"enable a disabled button", H | D | (D >> 1), maskEnable, D, H | D},
        {"enable an enabled button", H | D, maskEnable, D, H | D},
        {"clear a set bit", H | D, maskClearBit, D, H},
        {"clear a clear bit", H, maskClearBit, D, H},
    };
    for (const Case& c : cases) {
        // The helpers write through the pointer, so each case changes a copy and its row stays as
        // given.
        int mask = c.mask;
        c.change(&mask, c.button);
        EXPECT_EQ(mask, c.result) << c.what;
    }
    // A null mask must simply be ignored; returning without a crash is the whole check.
    maskDisable(nullptr, D);
}

class BackupReadyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        h.addDevice(1).addRecord(28, {{"IDENTIFIER", "text", "+49 555"}});
        h.addDevice(2);
        h.start();
        h.step();
    }

    controllertest::ControllerHarness h;
};

TEST_F(BackupReadyTest, ReadyWhenChildrenCanBeCountedOrABackupRuns)
{
    const CKvID messages = makeId({1, 28});
    // No count gives -7, so the 0 below proves that the function wrote it even while answering
    // false.
    int count = -7;
    EXPECT_FALSE(isBackupDataReady(messages, &count)) << "no backup read yet";
    EXPECT_EQ(count, 0);

    // While a backup of the device runs, the device is not asked.
    CBackupMgr::instance()->addBackup(1, 28);
    devbridgetest::clearCalls();
    // The 5 must survive: with a backup running the answer is true and the count is left alone.
    count = 5;
    EXPECT_TRUE(isBackupDataReady(messages, &count));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(h.calls("DevBridge_CountChildren").empty());
    // Without this stop the running backup alone would make the next answer true.
    CBackupMgr::instance()->stopBackup(1);

    ASSERT_EQ(DevBridge_LoadCategory(messages, CKvID(1070)), 0u);
    EXPECT_TRUE(isBackupDataReady(messages, &count));
    EXPECT_EQ(count, 1);
    // Another device's messages, read with nothing in them, are ready too.
    ASSERT_EQ(DevBridge_LoadCategory(makeId({2, 28}), CKvID(1071)), 0u);
    // A count of 0 still means ready; only a count that cannot be taken does not.
    EXPECT_TRUE(isBackupDataReady(makeId({2, 28}), &count));
    EXPECT_EQ(count, 0);
    // A failed count is not ready.
    devbridgetest::failCalls({.function = "DevBridge_CountChildren"}, 0xE1F0001);
    EXPECT_FALSE(isBackupDataReady(messages, &count));
}

} // namespace
