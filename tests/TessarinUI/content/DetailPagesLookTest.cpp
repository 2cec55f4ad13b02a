// The detail pages as the program shows them: the main window opened by
// main's start-up with the build's style sheet, images and catalogues, the
// demo device of ./build.sh run, and the page on the device page where a
// category's details go, filled with the items the device page loaded: the
// albums of the photo page, the contacts with their letter index, and the
// iCloud notice of the notes. Offscreen in English and German, and on Xvfb
// with the xcb platform.

#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/pages/ContactDetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/ICloudSwitchPage.h"
#include "content/pages/PhotoDetailPage.h"
#include "content/pages/RecordDetailPages.h"
#include "content/views/IconView.h"
#include "content/views/IndexSelector.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/SelectCategoryMenu.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/settings/UiLanguage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "widgets/CheckBox.h"
#include "widgets/FakeDlg.h"
#include "widgets/IDTab.h"
#include "widgets/SyncButton.h"

#include "support/QtWait.h"
#include "support/StepScript.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using looktest::ShownProgram;

namespace {

class DetailPagesLook : public ::testing::TestWithParam<int>
{
protected:
    DetailPagesLook() : program(GetParam()) { }

    // The program with the demo device (changed by prepare first), showing
    // a page of the type on the device page as a click on the category
    // brings it up, filled with what the device page loaded; null when the
    // device does not come.
    template <typename Page>
    Page* openPage(int type, const std::function<void(const std::filesystem::path&)>& prepare = {})
    {
        const std::filesystem::path device = program.addDemoDevice();
        if (prepare)
            prepare(device);
        program.open();
        if (!program.waitForDevice())
            return nullptr;
        CCategoryPage* categories = program.showGrid();
        const CKvID id = categories->getID() + CKvID(type);
        auto* page = new Page(id, nullptr);
        page->buildPages();
        CCategoryDetailPage* detail = categories->detailPage();
        detail->addTab(page);
        // Filled while hidden, then shown, as the category page does it;
        // a page that asks for a refresh gets the items again.
        const auto fill = [page, detail, id, type] {
            page->setItems(detail->itemsOf(id), false);
            page->loadFinished(true);
            // The count the category page hands to the tool bar after a load.
            page->toolBar()->onUpdateCnt(CKvID(type), page->model()->checkableCount(), true);
        };
        fill();
        QObject::connect(page, &CDetailPage::sigWillRefresh, page, fill, Qt::QueuedConnection);
        emit categories->grid()->sigShowType(type);
        // Over the category's own page, which the click brought up.
        detail->setCurrentWidget(page, true);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return page;
    }

    QImage snapshot(const QString& name) const
    {
        QCoreApplication::processEvents();
        const QImage picture = program.picture();
        program.save(picture, name);
        return picture;
    }

    ShownProgram program;
};

TEST_P(DetailPagesLook, AlbumsOnThePhotoPage)
{
    auto* page = openPage<CAlbumDetailPage>(DT_Album);
    ASSERT_NE(page, nullptr);
    CItemModel* model = page->model();
    ASSERT_GE(model->rowCount(), 2);
    CIconView* grid = page->iconView();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (grid->isIndexVisible(index) && !grid->visualRect(index).isValid())
                return false;
        }
        return true;
    }));
    QTest::qWait(500); // album covers
    grid->viewport()->update();
    snapshot(QStringLiteral("album-page"));

    // Every album tile lies within the grid, next to each other on a row.
    const QRect first = grid->visualRect(model->index(0, 0));
    const QRect second = grid->visualRect(model->index(1, 0));
    EXPECT_TRUE(grid->viewport()->rect().contains(first));
    EXPECT_EQ(second.top(), first.top());
    EXPECT_GT(second.left(), first.right() - 1);
    EXPECT_TRUE(page->selectAllBox()->isVisible());
    EXPECT_EQ(page->listView(), nullptr);
}

TEST_P(DetailPagesLook, ContactsWithTheLetterIndex)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    CIndexSelector* index = page->indexSelector();
    ASSERT_NE(index, nullptr);
    CItemModel* model = page->model();
    QChar lastLetter;
    int enabled = 0;
    for (char c = 'A'; c <= 'Z'; ++c)
        enabled += index->button(QLatin1Char(c))->isEnabled();
    ASSERT_GE(enabled, 3);
    for (char c = 'Z'; c >= 'A' && lastLetter.isNull(); --c) {
        if (index->button(QLatin1Char(c))->isEnabled())
            lastLetter = QLatin1Char(c);
    }
    QTest::mouseClick(index->button(lastLetter), Qt::LeftButton);
    QCoreApplication::processEvents();
    snapshot(QStringLiteral("contact-page"));

    // The index is whole on screen, beside the table, with the chosen letter
    // marked.
    EXPECT_TRUE(index->button(lastLetter)->isSelected());
    EXPECT_TRUE(index->button(CIndexSelector::OtherLetter)->isVisible());
    const QRect indexPlace = program.placeOf(index);
    const QRect tablePlace = program.placeOf(page->listView());
    EXPECT_LE(indexPlace.right(), tablePlace.left());
    EXPECT_TRUE(indexPlace.contains(program.placeOf(index->button(CIndexSelector::OtherLetter))));
    // Letters follow each other without covering one another.
    int previousTop = -1;
    for (char c : QByteArrayLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ#")) {
        const QRect place = program.placeOf(index->button(QLatin1Char(c)));
        EXPECT_GE(place.top() - previousTop, CIndexSelector::MinButtonHeight) << c;
        previousTop = place.top();
    }
    EXPECT_EQ(page->toolBar()->categoryButton()->text(),
              categoryTypeInfoOfType(DT_Contact).displayName + QStringLiteral("(%1)").arg(model->checkableCount()));
}

TEST_P(DetailPagesLook, AContactOpensInTheOperationPanel)
{
    auto* page = openPage<CContactDetailPage>(DT_Contact);
    ASSERT_NE(page, nullptr);
    CItemListView* table = page->listView();
    CItemModel* model = page->model();
    COperatorWidget* panel = page->operatorWidget();
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->visualRect(model->index(1, 0)).isValid(); }));
    const QRect name = table->visualRect(model->index(1, 0));

    // A press on the contact opens its editor, which slides in at the right.
    bool seen = false;
    testsupport::StepScript script({
        {[] { return true; },
         [&] {
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(name.left() + 150, name.center().y()));
         }},
        {[&] { return panel->count() == 1 && !panel->isSliding() && panel->width() == COperatorWidget::FullWidth; },
         [&] {
             QWidget* editor = panel->widget(0);
             snapshot(QStringLiteral("contact-editor"));
             const QRect pagePlace = program.placeOf(page);
             EXPECT_TRUE(pagePlace.contains(program.placeOf(editor)));
             EXPECT_GE(program.placeOf(editor).left(), program.placeOf(table).right());
             seen = true;
             dynamic_cast<CFakeDlg*>(editor)->cancel();
         }},
    });
    ASSERT_TRUE(testsupport::waitUntil([&] { return script.done() && panel->count() == 0; }));
    EXPECT_TRUE(seen);
    EXPECT_FALSE(panel->isVisible());
}

TEST_P(DetailPagesLook, TheICloudTipOfTheNotes)
{
    // The demo device with iCloud keeping its notes.
    auto* page = openPage<CNoteDetailPage>(DT_Note, [](const std::filesystem::path& device) {
        ASSERT_TRUE(looktest::changeFacts(device, "\nNotes=0", "\nNotes=1"));
    });
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pageTab()->currentIndex(), CiCloudSwitchDetailPage::SyncTipPage);
    auto* tip = page->pageTab()->currentWidget()->findChild<CSyncButton*>();
    ASSERT_NE(tip, nullptr);
    QTest::qWait(100);
    snapshot(QStringLiteral("icloud-tip"));

    // The banner's Refresh shows its whole text; every step picture is on screen.
    EXPECT_TRUE(looktest::textFits(tip));
    const QRect pagePlace = program.placeOf(page);
    const QList<QLabel*> labels = page->pageTab()->currentWidget()->findChildren<QLabel*>();
    int pictures = 0;
    for (const QLabel* label : labels) {
        if (label->pixmap(Qt::ReturnByValue).width() < 60)
            continue;
        ++pictures;
        EXPECT_TRUE(pagePlace.contains(program.placeOf(label))) << label->pixmap(Qt::ReturnByValue).width();
    }
    EXPECT_EQ(pictures, 4);
}

INSTANTIATE_TEST_SUITE_P(Languages, DetailPagesLook, ::testing::Values(0, 2),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

} // namespace
