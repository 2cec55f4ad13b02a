// A notes export of several pages whose middle page is gone, imported from
// the Notes page as a person does it in the program (main's start-up, style
// sheet, catalogues, the demo devices): the pages that are there arrive and
// the Notes page counts their notes; the result bar and Details name the
// missing page with its reason. An import unplugged part-way counts only
// what the device holds. Pictures "record-series-<case>-<language>-<platform>.png";
// offscreen and on Xvfb with the xcb platform.

#include "ScriptedFileDialogs.h"
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/pages/DetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/UIController.h"
#include "core/text/TransferTexts.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "shell/MainWin.h"
#include "transfer/FailedFilesDialog.h"
#include "transfer/TranRltBase.h"
#include "transfer/TransPages.h"
#include "transfer/TransferResultPopup.h"
#include "transfer/TransforWizard.h"
#include "widgets/IconButton.h"

#include "DataTypeTable.h"
#include "IOSInfoParser/KvNotesParser.h"

#include "support/DeviceFixture.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace fs = std::filesystem;

using looktest::ShownProgram;
using testsupport::PopupAnswer;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Writes the page of count notes titled "<stem> <i>" as the program writes
// it, under name in folder.
void writeNotesPage(const fs::path& folder, const std::string& name, const std::wstring& stem, int count)
{
    NoteMap notes;
    for (int i = 1; i <= count; ++i) {
        Notes_NoteRecord note;
        note.setIdTextFromUid();
        note.title = stem + L" " + std::to_wstring(i);
        note.content = L"Written on page " + std::wstring(name.begin(), name.end());
        note.created = note.modified = 1500000000;
        insertRecord(notes, note);
    }
    const fs::path written = testsupport::makeTempDir("written");
    ASSERT_EQ(CKvNotesParser().ExportNotes(written.wstring(), L"Demo iPhone", notes, nullptr), 0u);
    fs::rename(written / "notes.html", folder / name);
}

// The items a category's table lists.
int itemsListed(const fs::path& device, int type)
{
    std::ifstream table(device / testsupport::DeviceFixture::typeFolder(type) / "items.tsv");
    int items = -1; // the header
    for (std::string line; std::getline(table, line);)
        items += !line.empty() && line[0] != '#' ? 1 : 0;
    return items;
}

class RecordSeriesImport : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { pc = testsupport::makeTempDir("pc"); }

    // The demo devices, the phone's Notes page opened from its grid;
    // beforeOpen as for openWithDemoDevices.
    void start(const std::function<void(const ShownProgram::DemoDevices&)>& beforeOpen = {})
    {
        devices = program.openWithDemoDevices({}, beforeOpen);
        ASSERT_FALSE(devices.phone.empty());
        categories = program.showGridOf(1);
        ASSERT_NE(categories, nullptr);
        detail = categories->detailPage();
        // As a click on the Notes picture of the grid's "More" tile does.
        emit categories->grid()->sigShowType(DT_Note);
        ASSERT_EQ(detail->shownType(), DT_Note);
        notes = detail->currentPage();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !detail->isBusy() && notes->model()->rowCount() > 0; }))
            << detail->isBusy() << " busy, " << notes->model()->rowCount() << " rows";
        before = notes->model()->checkableCount();
        popups.emplace(PopupAnswer::press(QStringLiteral("OkButton")));
        popups->passOver([](QWidget* w) { return qobject_cast<CTransforWizard*>(w) != nullptr; });
    }

    // Chooses the files in the Notes page's import and waits until it ended
    // (and, with notices, until that many popups were answered): the window
    // is gone and the page, while the device has it, shows the result.
    void import(const QStringList& files, int notices = 0)
    {
        dialogs.answers = QStringList{files.join(QLatin1Char('|'))};
        QTest::mouseClick(notes->toolBar()->button(TBO_PC_TO_DEVICE), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil(
            [&] {
                return !program.window().findChild<CTransforWizard*>() && popups->count() >= notices
                       && (!notes || (!detail->isBusy() && tips()->isVisible()));
            },
            120000));
    }

    CDetailPageTipBar* tips() const { return notes->tipBar(); }

    // The rows of the Details dialog, opened from the result bar's link as a
    // click on it reports it; the dialog is looked at.
    QList<QStringList> detailsRows(const QString& picture)
    {
        QList<QStringList> rows;
        popups->answerNext(PopupAnswer::run([&](QWidget* popup) {
            if (auto* dialog = qobject_cast<CFailedFilesDialog*>(popup)) {
                EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
                program.save(program.picture(), picture);
                QTreeWidget* list = dialog->fileList();
                for (int i = 0; i < list->topLevelItemCount(); ++i)
                    rows << QStringList{list->topLevelItem(i)->text(0), list->topLevelItem(i)->text(1),
                                        list->topLevelItem(i)->text(2)};
            }
            PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
        }));
        QLabel* line = nullptr;
        for (QLabel* label : tips()->findChildren<QLabel*>())
            if (label->text().contains(QStringLiteral("href=\"Detail\"")))
                line = label;
        EXPECT_NE(line, nullptr);
        if (line)
            emit line->linkActivated(QStringLiteral("Detail"));
        return rows;
    }

    ShownProgram program{GetParam()};
    ShownProgram::DemoDevices devices;
    CCategoryPage* categories = nullptr;
    // The phone's pages go when it is unplugged.
    QPointer<CCategoryDetailPage> detail;
    QPointer<CDetailPage> notes;
    int before = 0;
    fs::path pc;
    ScriptedFileDialogs dialogs;
    std::optional<testsupport::PopupAnswerer> popups;
};

} // namespace

// Pages 1 and 3 of three chosen, page 2 deleted: the notes of both pages
// arrive; the bar and Details name "notes-2.html" with its reason.
TEST_P(RecordSeriesImport, AMissingMiddlePageIsNamedAndThePagesBesideItArrive)
{
    writeNotesPage(pc, "notes.html", L"First page", 3);
    writeNotesPage(pc, "notes-3.html", L"Third page", 5);
    start();
    const int onDevice = itemsListed(devices.phone, DT_Note);

    import({qpath(pc / "notes.html"), qpath(pc / "notes-3.html")});

    const QString named = QStringLiteral("notes-2.html (%1)").arg(failReasonText(FailReason::PageMissing));
    EXPECT_TRUE(tips()->mask() & CDetailPageTipBar::FilesFailed);
    EXPECT_TRUE(tips()->tipText().contains(named.toHtmlEscaped())) << tips()->tipText().toStdString();
    ASSERT_TRUE(testsupport::waitUntil([&] { return notes->model()->checkableCount() == before + 8; }))
        << notes->model()->checkableCount() << " listed, " << before << " before";
    EXPECT_EQ(itemsListed(devices.phone, DT_Note), onDevice + 8) << "the device holds the notes of both pages";
    program.save(program.picture(), QStringLiteral("record-series-missing-page"));

    const QList<QStringList> rows = detailsRows(QStringLiteral("record-series-details"));
    EXPECT_EQ(rows, (QList<QStringList>{{fileTypeInfoByType(DT_Note).displayName, QStringLiteral("notes-2.html"),
                                         failReasonText(FailReason::PageMissing)}}));
    const std::string report = testsupport::readFileBytes(CTranRltBase::reportPath().toStdString());
    EXPECT_NE(report.find(named.toStdString()), std::string::npos) << report;
}

// Two series chosen at once; the phone unplugs itself while the second is
// moved: the result bar says the device went and counts what it holds, and
// once it is back its Notes page lists that, no note of the second series.
TEST_P(RecordSeriesImport, AnImportUnpluggedPartWayCountsOnlyWhatTheDeviceHolds)
{
    writeNotesPage(pc, "notes.html", L"First page", 3);
    writeNotesPage(pc, "notes-2.html", L"Second page", 4);
    writeNotesPage(pc, "shopping.html", L"Shopping", 6);
    // The phone unplugs itself once the second series' bytes are moved.
    const auto firstSeries = fs::file_size(pc / "notes.html") + fs::file_size(pc / "notes-2.html");
    start([&](const ShownProgram::DemoDevices& made) {
        std::ofstream facts(made.phone / "device.ini", std::ios::app);
        facts << "\n[Faults]\nUnplugAfterBytes=" << firstSeries + 1 << "\n";
    });
    const int onDevice = itemsListed(devices.phone, DT_Note);
    // The notice that the phone went and, when the page was already going
    // with it as the import ended, the result shown over the window.
    struct Counts
    {
        int total = -1;
        int failed = -1;
    } away;
    const PopupAnswer answer = PopupAnswer::run([&](QWidget* popup) {
        if (auto* result = qobject_cast<CTransferResultPopup*>(popup)) {
            away = {result->totalCount(), result->failedCount()};
            program.save(program.picture(), QStringLiteral("record-series-unplugged-result"));
        } else {
            program.save(program.picture(), QStringLiteral("record-series-unplugged-notice"));
        }
        PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
    });
    popups->answerNext(answer);
    popups->answerNext(answer);

    import({qpath(pc / "notes.html"), qpath(pc / "shopping.html")});

    program.save(program.picture(), QStringLiteral("record-series-unplugged"));
    const int held = itemsListed(devices.phone, DT_Note) - onDevice;
    EXPECT_TRUE(held == 0 || held == 7) << held << " notes: the first series whole or not at all, never the second";
    const QList<CTransRlt*> onPage = notes ? notes->findChildren<CTransRlt*>() : QList<CTransRlt*>();
    if (!onPage.isEmpty()) {
        // The bar tells of failed files (and of the device, once the window
        // saw it go); its result counts what the device holds.
        EXPECT_TRUE(tips()->mask() & CDetailPageTipBar::FilesFailed) << tips()->tipText().toStdString();
        away = {onPage.last()->totalCount(), onPage.last()->failedCount()};
    } else if (notes) {
        // The page is going with the phone: its result is shown over the window.
        ASSERT_TRUE(testsupport::waitUntil([&] { return away.total >= 0; })) << "no result shown";
    }
    if (away.total >= 0) {
        EXPECT_EQ(away.total, held);
        EXPECT_GE(away.failed, 1);
    }
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 1; }))
        << "the phone leaves the window";
    // The notice comes when the import's window or the shown page saw the
    // phone go; an import that ended first leaves its failed files named.
    for (const auto& popup : popups->seen())
        EXPECT_TRUE(popup.text.contains(QStringLiteral("Demo iPhone"))) << popup.text.toStdString();

    ASSERT_TRUE(looktest::changeFacts(devices.phone, "Connected=0", "Connected=1"));
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    categories = program.showGridOf(1);
    ASSERT_NE(categories, nullptr);
    emit categories->grid()->sigShowType(DT_Note);
    CDetailPage* again = categories->detailPage()->currentPage();
    EXPECT_TRUE(testsupport::waitUntil([&] { return again->model()->checkableCount() == before + held; }))
        << again->model()->checkableCount() << " listed, " << before << " before, " << held << " held";
}

INSTANTIATE_TEST_SUITE_P(Languages, RecordSeriesImport, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "en" : "de"); });
