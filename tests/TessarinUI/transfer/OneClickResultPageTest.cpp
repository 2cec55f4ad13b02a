// The 1-Click result page over real finished exports of the folder-device
// library: its texts and buttons for a transfer that succeeded, one that
// partly failed, one where every file failed and one that copied nothing;
// the failed-file report behind "Detail"; Complete and View with their
// usage actions, the export folder and the tip above View.

#include "TransferEnv.h"

#include "transfer/OneClickResultPage.h"

#include "core/settings/ProgramPaths.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"

#include "DataType.h"

#include "support/PopupAnswerer.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using namespace transfertest;

// Device indexes: they register the devices in prepare and serve as the destination half of a page
// id.
constexpr int kPhone = 1;
constexpr int kTablet = 2;

struct PageCase
{
    const char* name;
    int readable; // photos exported
    int unreadable; // photos that fail
    // When false, the devices are still set up but no export runs, so the page gets an operation
    // number without a result.
    bool copied; // a copy ran at all
    // Handed to the page only. exportPhotos runs a device-to-PC export whatever stands here, so a
    // row can pair a real result with another direction's texts.
    int mode;
    // 0 in the rows that export to the PC, otherwise the index of a device added by prepare.
    int destination;
    const char* title;
    int count;
    const char* picture;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.name;
}

// A phone whose photos are exported to a PC folder, some of them unreadable,
// and a tablet.
class ResultPage : public ::testing::Test
{
protected:
    // Call this before exportPhotos, and once per test. The photos and faults are written before
    // env.start().
    void prepare(int readable, int unreadable)
    {
        testsupport::FixtureDevice& phone = env.addDevice(kPhone, "Demo iPhone");
        std::string faults;
        for (int i = 0; i < readable + unreadable; ++i) {
            // Names count up from 1000 with the readable photos first: prepare(1, 2) makes
            // IMG_1000.JPG readable and IMG_1001.JPG and IMG_1002.JPG fail.
            const int32_t item = phone.addMedia(DT_Photo, "IMG_" + std::to_string(1000 + i) + ".JPG",
                                                "photo " + std::to_string(i));
            // The failing items are joined into one comma-separated value. Items 5 and 6, for
            // example, would give "17/5, 17/6".
            if (i >= readable)
                faults += (faults.empty() ? "17/" : ", 17/") + std::to_string(item);
        }
        if (!faults.empty())
            phone.set("Faults", "UnreadableItems", faults);
        env.addDevice(kTablet, "Demo iPad").set("Device", "ProductType", "iPad7,5");
        env.start();
    }

    // The operation number of the export.
    int exportPhotos()
    {
        // Kept in the fixture so that a test can look at what the copy wrote after this method
        // returns.
        exportFolder = testsupport::makeTempDir("pc");
        CopyWindow window;
        window.run(std::make_unique<CDoCopyExec>(true, false), side(TRANS_DEVICE2PC, {idOf({kPhone, DT_Photo})}),
                   side(TRANS_DEVICE2PC, {}, {QString::fromStdString(exportFolder.string())}));
        // The operation number comes from lastId. What run returns is not checked here, so the
        // callers' expectations on the page have to show how the copy went.
        return window.lastId;
    }

    // The operation number comes first, then the destination. The page needs both, while the
    // result is fetched by the first alone.
    static CKvID pageId(int op, int destination) { return idOf({op, destination}); }

    TransferEnv env;
    OpenedUrls opened;
    fs::path exportFolder;
};

// Adds the parameter to the shared fixture by a second base, so ResultPage itself stays usable
// with plain TEST_F tests.
class ResultTexts : public ResultPage, public ::testing::WithParamInterface<PageCase>
{
};

TEST_P(ResultTexts, TitleCountNoticeAndButtons)
{
    const PageCase& c = GetParam();
    prepare(c.readable, c.unreadable);
    // An operation that never ran has nothing to report.
    const int op = c.copied ? exportPhotos() : 9999;
    C1ClickResultPage page(pageId(op, c.destination), c.mode);
    page.resize(1000, 640);
    // isVisible is true only once the parents are shown too, so the check of the failure notice
    // below depends on this call.
    page.show();

    EXPECT_EQ(page.titleLabel()->text(), QLatin1String(c.title));
    EXPECT_EQ(page.filesLabel()->text(),
              QStringLiteral("Transferred files:<a  style=\"color: rgb(107, 125, 247);font-size: 32px\">    %1</a>")
                  .arg(c.count));
    // Failed files are not part of the total: PartialFailure exports 5 photos and loses 2, and the
    // page must say 5.
    EXPECT_EQ(page.totalCount(), c.count);
    EXPECT_EQ(page.pictureFile(), QLatin1String(c.picture));
    EXPECT_EQ(page.viewButton()->isEnabled(), c.count > 0);
    EXPECT_TRUE(page.completeButton()->isEnabled());
    EXPECT_EQ(page.completeButton()->text(), QStringLiteral("Complete"));
    EXPECT_EQ(page.viewButton()->text(), QStringLiteral("View"));
    // The notice with its two links only when files failed.
    EXPECT_EQ(page.failedLabel()->isVisible(), c.unreadable > 0);
    EXPECT_EQ(page.failedCount(), c.unreadable);
    if (c.unreadable > 0) {
        const QString notice = page.failedLabel()->text();
        EXPECT_TRUE(notice.contains(QStringLiteral("Some files fail to transfer."))) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("href=\"Detail\"")));
        EXPECT_TRUE(notice.contains(QStringLiteral("href=\"Solution\"")));
    }
    // The result is read once, under the operation number alone.
    const auto fetches = env.calls("DevBridge_GetResult");
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0].arguments, L"[" + std::to_wstring(op) + L"]");
}

// The failure title needs failed files and no transferred one. PartialFailure keeps the completed
// title, and so does NothingCopied, whose count is 0 without any failure. The last argument turns
// each row's name into the test name, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Outcomes, ResultTexts,
                         ::testing::Values(PageCase{"Success", 12, 0, true, TRANS_DEVICE2PC, 0, "Transfer Completed",
                                                    12, "../res/transfer/pc_complete.png"},
                                           PageCase{"PartialFailure", 5, 2, true, TRANS_DEVICE2PC, 0,
                                                    "Transfer Completed", 5, "../res/transfer/pc_complete.png"},
                                           PageCase{"EveryFileFailed", 0, 3, true, TRANS_DEVICE2DEVICE, kPhone,
                                                    "Transfer Failed!", 0, "../res/transfer/iphone_stopped.png"},
                                           PageCase{"NothingCopied", 0, 0, false, TRANS_PC2DEVICE, kTablet,
                                                    "Import Completed", 0, "../res/transfer/ipad_complete.png"},
                                           PageCase{"ImportToAPhone", 2, 0, true, TRANS_PC2DEVICE, kPhone,
                                                    "Import Completed", 2, "../res/transfer/iphone_complete.png"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultPage, DetailWritesTheReportOfTheFailedFilesAndListsThem)
{
    prepare(1, 2);
    const int op = exportPhotos();
    C1ClickResultPage page(pageId(op, 0), TRANS_DEVICE2PC);
    page.show();
    // Has to exist before the link is activated, since the popup count is checked directly after
    // the emit, with no wait between.
    testsupport::PopupAnswerer popups(testsupport::PopupAnswer::press(QStringLiteral("OkButton")));
    // Emits the label's own signal, which spares the test from finding the link's position inside
    // the rich text.
    emit page.failedLabel()->linkActivated(QStringLiteral("Detail"));
    ASSERT_EQ(popups.count(), 1);
    EXPECT_EQ(popups.seen()[0].className, QStringLiteral("CFailedFilesDialog"));
    EXPECT_TRUE(opened.urls.isEmpty()) << "shown in the program, not handed to the desktop";
    QFile report(CTranRltBase::reportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("IMG_1001.JPG"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("IMG_1002.JPG")));
    EXPECT_FALSE(text.contains(QStringLiteral("IMG_1000.JPG"))) << "the file that went through";
}

TEST_F(ResultPage, CompleteLeavesAndViewOpensTheExportFolderEachTime)
{
    prepare(3, 0);
    const int op = exportPhotos();
    C1ClickResultPage page(pageId(op, 0), TRANS_DEVICE2PC);
    // This path is never created. It differs from the folder found below, so the test fails if
    // View opens the name set beforehand instead of the folder the copy made.
    page.setExportFolder(QString::fromStdString((exportFolder / "Named before the copy").string()));
    page.show();
    // View opens the folder the export made, which holds the photos.
    std::vector<std::filesystem::path> made;
    for (const auto& entry : std::filesystem::directory_iterator(exportFolder))
        made.push_back(entry.path());
    // Stops the test here if the copy made nothing, as front() on an empty vector is undefined.
    ASSERT_EQ(made.size(), 1u);
    const QString folder = QString::fromStdString(made.front().string());
    QSignalSpy complete(&page, &C1ClickResultPage::sigComplete);

    QTest::mouseClick(page.viewButton(), Qt::LeftButton);
    // The second click shows that View neither leaves the page nor disables itself: two equal URLs
    // and still no sigComplete.
    QTest::mouseClick(page.viewButton(), Qt::LeftButton);
    EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(folder), QUrl::fromLocalFile(folder)}));
    EXPECT_EQ(complete.count(), 0);
    QTest::mouseClick(page.completeButton(), Qt::LeftButton);
    EXPECT_EQ(complete.count(), 1);
    // Keeps only this page's actions, so whatever else was logged during the export does not
    // disturb the exact comparison.
    const QStringList actions = env.usageActions().filter(QStringLiteral("1click_trans_transfered/"));
    EXPECT_EQ(actions, (QStringList{"1click_trans_transfered/view/1/1", "1click_trans_transfered/view/1/1",
                                    "1click_trans_transfered/complete/1/1"}));

    // Closing the program while the page is shown.
    page.writeCloseAction();
    EXPECT_EQ(env.usageActions().last(), QStringLiteral("1click_trans_transfered/close/1/1"));
}

TEST_F(ResultPage, ViewOnADeviceShowsWhereTheItemsWentAboveTheButton)
{
    prepare(2, 0);
    const int op = exportPhotos();
    // One device-to-PC export serves both passes; only the mode given to the page changes.
    for (int mode : {TRANS_DEVICE2DEVICE, TRANS_PC2DEVICE}) {
        SCOPED_TRACE(mode);
        C1ClickResultPage page(pageId(op, kTablet), mode);
        page.resize(1000, 640);
        page.show();
        QApplication::processEvents();
        QTest::mouseClick(page.viewButton(), Qt::LeftButton);
        const QString picture = mode == TRANS_DEVICE2DEVICE ? QStringLiteral("transTypeTip-p2p.png")
                                                            : QStringLiteral("transTypeTipc2p.png");
        // The tip is rich text that names its picture. Neither file name contains the other, so a
        // tip left from the first pass could not satisfy the second.
        EXPECT_TRUE(QToolTip::text().contains(picture)) << QToolTip::text().toStdString();
        EXPECT_TRUE(opened.urls.isEmpty());
        QToolTip::hideText();
    }
    // One action from each pass, as env collects them across both pages.
    EXPECT_EQ(env.usageActions().count(QStringLiteral("1click_trans_transfered/view/1/1")), 2);

    // The tip opens its picture's height plus the button's above the button.
    QWidget window;
    auto* button = new QWidget(&window);
    button->setGeometry(300, 400, 125, 38);
    window.show();
    // With a picture 80 high and a button 38 high, the tip starts 118 pixels above the button's
    // top edge. Both sides are global positions, so it does not matter where the window opens.
    EXPECT_EQ(CRltTypeView::tipPosition(button, 80), button->mapToGlobal(QPoint(0, -80 - 38)));
    // Without a button there is nothing to map from, and the answer is the origin.
    EXPECT_EQ(CRltTypeView::tipPosition(nullptr, 80), QPoint(0, 0));
}

} // namespace
