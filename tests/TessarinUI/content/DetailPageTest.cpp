// The detail page frame over a folder device, with the build's images and
// catalogues: the page stack's states, the empty notice, the status line,
// the transfer tip bar, the operation panel and its closing on device
// removal, the tool bar locked while the table sorts, the in-place album
// name, and the media page's "Select all".

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/MediaDetailPage.h"
#include "content/pages/PhotoDetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/tasks/CoreMetaTypes.h"
#include "core/text/DisplayText.h"
#include "core/text/TransferTexts.h"
#include "widgets/CheckBox.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/IDTab.h"
#include "widgets/IconButton.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"

#include <QEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using controllertest::makeId;

namespace {

constexpr int Device = 1;

// The widths a widget takes while it is visible, in order. Shown and resized
// arrive as its width is set, so no step is missed however late the event
// loop runs.
class WidthSteps : public QObject
{
public:
    explicit WidthSteps(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }

    std::vector<int> widths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool seen = event->type() == QEvent::Show || event->type() == QEvent::Resize;
        if (watched == m_widget && seen && m_widget->isVisible()
            && (widths.empty() || widths.back() != m_widget->width()))
            widths.push_back(m_widget->width());
        return false;
    }

private:
    QWidget* m_widget;
};

// A device with three ringtones, albums and a backup of messages; the
// pages sit in a shown window.
class DetailPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerCoreMetaTypes();
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        device = &phone;
        for (const char* name : {"bell.m4r", "horn.m4r", "chime.m4r"})
            ringtones.append(makeId({Device, DT_Ringtone, phone.addMedia(DT_Ringtone, name, std::string(1000, 'r'))}));
        phone.addMessageThread("+49 555", {"Hello"});
        h.start();
        h.step();
        window.resize(1000, 700);
        new QVBoxLayout(&window);
    }

    template <typename Page>
    Page* addPage(int type)
    {
        auto* page = new Page(makeId({Device, type}), &window);
        page->buildPages();
        window.layout()->addWidget(page);
        return page;
    }

    static int shownPage(CDetailPage* page) { return page->pageTab()->currentIndex(); }

    contenttest::ShippedProgram program;
    controllertest::ControllerHarness h;
    testsupport::FixtureDevice* device = nullptr;
    QVector<CKvID> ringtones;
    QWidget window;
};

} // namespace

TEST_F(DetailPageTest, PageStackFollowsItemsAndVisibility)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    EXPECT_EQ(shownPage(page), CDetailPage::BlankPage);
    // Items for a hidden page: nothing is shown yet.
    page->setItems(ringtones, false);
    EXPECT_EQ(shownPage(page), CDetailPage::BlankPage);
    window.show();
    EXPECT_EQ(shownPage(page), CDetailPage::ViewsPage);
    EXPECT_EQ(page->statusBar()->text(), QObject::tr("Selected: %1/%2 item(s)%3.").arg(0).arg(3).arg(QString()));

    page->reset();
    EXPECT_EQ(shownPage(page), CDetailPage::BlankPage);
    EXPECT_FALSE(page->hasItems());
    page->loadFinished(true);
    EXPECT_EQ(shownPage(page), CDetailPage::NoItemPage);
    EXPECT_EQ(page->noItemLabel()->text(), QObject::tr("No %1 yet.").arg(typeDisplayName(DT_Ringtone)));

    page->setItems(ringtones.mid(0, 1), false);
    EXPECT_EQ(shownPage(page), CDetailPage::ViewsPage);
    page->reset();
    page->setItems({}, false);
    EXPECT_EQ(shownPage(page), CDetailPage::NoItemPage);
}

TEST_F(DetailPageTest, EmptyNoticeNamesTheCategoryAndAlbumsPictures)
{
    struct Case
    {
        int type;
        QString name;
    };
    for (const Case& c : {Case{DT_Ringtone, typeDisplayName(DT_Ringtone)}, Case{DT_Movies, typeDisplayName(DT_Movies)},
                          Case{DT_Album, QObject::tr("picture")}}) {
        auto* page = addPage<CDetailPage>(c.type);
        EXPECT_EQ(page->noItemText(), QObject::tr("No %1 yet.").arg(c.name)) << c.type;
        EXPECT_FALSE(c.name.isEmpty());
    }
    // Translated with the language.
    auto* page = addPage<CDetailPage>(DT_Album);
    const QStringList german = contenttest::inGerman({QStringLiteral("No %1 yet."), QStringLiteral("picture")});
    EXPECT_EQ(page->noItemLabel()->text(), german[0].arg(german[1]));
    EXPECT_NE(german[0], QStringLiteral("No %1 yet."));
}

TEST_F(DetailPageTest, StatusLineCountsAndSize)
{
    struct Case
    {
        int checked;
        int total;
        qint64 size;
        QString text;
    };
    const QString line = QObject::tr("Selected: %1/%2 item(s)%3.");
    const Case cases[] = {
        {-1, 5, 0, QString()},
        {2, -1, 100, QString()},
        {2, 5, 0, line.arg(2).arg(5).arg(QString())},
        {3, 12, 1572864, line.arg(3).arg(12).arg(QStringLiteral("(%1)").arg(sizeText(1572864)))},
    };
    CStatusBar bar;
    for (const Case& c : cases) {
        bar.setCounts(c.checked, c.total, c.size);
        EXPECT_EQ(bar.text(), c.text) << c.checked << "/" << c.total;
    }
    // A new language shows the same counts and size again.
    const QStringList german = contenttest::inGerman({QStringLiteral("Selected: %1/%2 item(s)%3.")});
    EXPECT_EQ(bar.text(), german[0].arg(3).arg(12).arg(QStringLiteral("(%1)").arg(sizeText(1572864))));
}

// Only the page on screen answers a change of check marks; it counts the
// checked items and adds up their sizes.
TEST_F(DetailPageTest, VisiblePageCountsCheckedItems)
{
    auto* shown = addPage<CMediaDetailPage>(DT_Ringtone);
    auto* hidden = new CMediaDetailPage(makeId({Device, DT_Ringtone}), nullptr);
    std::unique_ptr<CMediaDetailPage> owner(hidden);
    hidden->buildPages();
    window.show();
    for (CDetailPage* page : {static_cast<CDetailPage*>(shown), static_cast<CDetailPage*>(hidden)}) {
        page->setItems(ringtones, false);
        page->model()->setCheckStates(ringtones.mid(0, 2), ItemChecked);
        page->onCheckedNodeChanged(2);
    }
    std::list<CKvID> checked;
    qint64 size = 0;
    ASSERT_TRUE(shown->checkedItems(checked, size));
    EXPECT_EQ(checked.size(), 2u);
    EXPECT_EQ(size, 2000);
    EXPECT_EQ(shown->statusBar()->text(),
              QObject::tr("Selected: %1/%2 item(s)%3.").arg(2).arg(3).arg(QStringLiteral("(%1)").arg(sizeText(2000))));
    // A hidden page answers no notice; shown, it counts its own model's marks.
    EXPECT_TRUE(hidden->statusBar()->text().isEmpty()) << hidden->statusBar()->text().toStdString();
    hidden->show();
    EXPECT_EQ(hidden->statusBar()->text(),
              QObject::tr("Selected: %1/%2 item(s)%3.").arg(2).arg(3).arg(QStringLiteral("(%1)").arg(sizeText(2000))));

    // The last item removed from the model: the empty notice takes over.
    shown->model()->reset();
    shown->updateStatusBar(-1, -1);
    EXPECT_EQ(shownPage(shown), CDetailPage::NoItemPage);
}

TEST_F(DetailPageTest, TipBarTellsHowTheTransferEnded)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    window.show();
    CDetailPageTipBar* bar = page->tipBar();
    EXPECT_FALSE(bar->isVisible());
    struct Case
    {
        int mask;
        TransferEnd end;
        bool failures;
    };
    for (const Case& c :
         {Case{0x1, TransferEnd::Completed, false}, Case{0x4, TransferEnd::Completed, true},
          Case{0x2, TransferEnd::Cancelled, false}, Case{0x6, TransferEnd::Cancelled, true},
          Case{CDetailPageTipBar::TransferFailed | CDetailPageTipBar::FilesFailed, TransferEnd::Failed, true}}) {
        bar->onShowTip(c.mask);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->tipText(), transferTitleText(c.end) + (c.failures ? transferFailTipText() : QString()))
            << c.mask;
        EXPECT_EQ(bar->kind(), c.end == TransferEnd::Completed ? 0 : 1) << c.mask;
    }
    // Its close button tells the result page once, with the page's id.
    QSignalSpy hidden(bar, &CDetailPageTipBar::sigHide);
    ASSERT_NE(bar->closeButton(), nullptr);
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar->isVisible());
    ASSERT_EQ(hidden.count(), 1);
    EXPECT_EQ(hidden.at(0).at(0).value<CKvID>(), page->getID());
}

// The bar belongs to the page the transfer ended on: it goes, telling the
// result page, when the person leaves that page (for another page or
// category, which hides it), opens an album or changes the language.
TEST_F(DetailPageTest, TheResultBarLeavesWhenThePersonGoesElsewhere)
{
    struct Way
    {
        const char* name;
        std::function<void(CAlbumDetailPage*)> leave;
    };
    const Way ways[] = {
        {"another page", [](CAlbumDetailPage* page) { page->hide(); }},
        {"an album",
         [](CAlbumDetailPage* page) {
             emit page->iconView()->sigViewAlubms(makeId({Device, DT_Album, 7}));
         }},
        {"another language", [](CAlbumDetailPage*) { CUIObject::retranslateAll(); }},
    };
    for (const Way& way : ways) {
        auto* page = addPage<CAlbumDetailPage>(DT_Album);
        window.show();
        page->show();
        CDetailPageTipBar* bar = page->tipBar();
        bar->onShowTip(CDetailPageTipBar::FilesFailed, {}, {{QStringLiteral("a.jpg"), FailReason::Unreadable}});
        ASSERT_TRUE(bar->isVisible()) << way.name;
        QSignalSpy hidden(bar, &CDetailPageTipBar::sigHide);
        way.leave(page);
        EXPECT_TRUE(bar->isHidden()) << way.name;
        EXPECT_EQ(hidden.count(), 1) << way.name;
        // Shown again, the page has no bar of the transfer before.
        page->show();
        EXPECT_FALSE(bar->isVisible()) << way.name;
        delete page;
    }
}

TEST_F(DetailPageTest, OperationPanelSlidesInAndStartsAgainAfterHiding)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    window.show();
    COperatorWidget* panel = page->operatorWidget();
    panel->addTab(new QLabel(QStringLiteral("editor")));
    WidthSteps steps(panel);
    std::vector<int>& widths = steps.widths;
    std::vector<int> everyStep;
    for (int step = 1; step <= COperatorWidget::Steps; ++step)
        everyStep.push_back(step * COperatorWidget::FullWidth / COperatorWidget::Steps);

    panel->slideIn();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !panel->isSliding(); }));
    EXPECT_EQ(widths, everyStep);
    EXPECT_TRUE(panel->isVisible());

    // Hidden halfway, the panel stops; shown again it starts from its first step.
    widths.clear();
    panel->slideIn();
    ASSERT_TRUE(testsupport::waitUntil([&] { return widths.size() >= 3; }));
    panel->hide();
    EXPECT_FALSE(panel->isSliding());
    widths.clear();
    panel->slideIn();
    ASSERT_TRUE(testsupport::waitUntil([&] { return !panel->isSliding(); }));
    EXPECT_EQ(widths, everyStep);
}

// An editor open on a page closes when its device goes, with one notice;
// another device's removal leaves it open.
TEST_F(DetailPageTest, DeviceRemovalClosesTheEditorWithOneNotice)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    window.show();
    page->setItems(ringtones, false);
    COperatorWidget* panel = page->operatorWidget();
    panel->addTab(new QLabel(QStringLiteral("editor")));
    panel->show();
    testsupport::PopupAnswerer answerer(testsupport::PopupAnswer::press(QObject::tr("OK")));

    page->onDevOffline(Device + 1);
    EXPECT_EQ(panel->count(), 1);
    EXPECT_TRUE(panel->isVisible());

    armDisconnectNotice(Device);
    device->setConnected(false);
    h.step();
    EXPECT_EQ(panel->count(), 0);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(testsupport::waitUntil([&] { return answerer.count() >= 1; }));
    EXPECT_EQ(answerer.count(), 1);
    // Without an editor the page says nothing.
    armDisconnectNotice(Device);
    page->onDevOffline(Device);
    QTest::qWait(50);
    EXPECT_EQ(answerer.count(), 1);
}

TEST_F(DetailPageTest, ToolBarIsLockedWhileTheTableSorts)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    window.show();
    page->setItems(ringtones, false);
    QSignalSpy masks(page, &CDetailPage::sigToolBarMaskChanged);
    page->onSorting(true);
    page->onSorting(false);
    ASSERT_EQ(masks.count(), 2);
    const int shownButtons = toolBarMask(DT_Ringtone, false);
    const int sorting = masks.at(0).at(0).toInt();
    const int sorted = masks.at(1).at(0).toInt();
    for (int button : kToolBarOps) {
        const int disabled = button >> 1;
        EXPECT_EQ((sorting & disabled) != 0, (shownButtons & button) != 0) << button;
        EXPECT_EQ(sorted & disabled, 0) << button;
        EXPECT_EQ(sorted & button, shownButtons & button) << button;
    }
}

// The end of naming a new album in the grid: a name (simplified) is sent,
// Esc or an empty name removes the placeholder tile.
TEST_F(DetailPageTest, NewAlbumNameIsSentOrItsTileRemoved)
{
    auto* page = addPage<CDetailPage>(DT_Album);
    window.show();
    const CKvID albums = makeId({Device, DT_Album});
    const CKvID placeholder = albums + CKvID(AlbumNewPlaceholder);
    struct Case
    {
        const char* text;
        QAbstractItemDelegate::EndEditHint hint;
        const char* sent; // nullptr: nothing sent, tile removed
    };
    for (const Case& c : {Case{"  Summer \t trip ", QAbstractItemDelegate::SubmitModelCache, "Summer trip"},
                          Case{"Summer", QAbstractItemDelegate::RevertModelCache, nullptr},
                          Case{"   ", QAbstractItemDelegate::SubmitModelCache, nullptr}}) {
        SCOPED_TRACE(c.text);
        page->reset();
        page->model()->addItems({placeholder}, false);
        QSignalSpy created(page, &CDetailPage::sigCreateNewNameItem);
        CLineEdit editor(QString::fromUtf8(c.text), nullptr);
        page->onCloseEditor(&editor, c.hint);
        if (c.sent) {
            ASSERT_EQ(created.count(), 1);
            EXPECT_EQ(created.at(0).at(0).value<CKvID>(), albums);
            EXPECT_EQ(created.at(0).at(1).toString(), QString::fromUtf8(c.sent));
            EXPECT_EQ(page->model()->rowCount(), 1);
        } else {
            EXPECT_EQ(created.count(), 0);
            EXPECT_EQ(page->model()->rowCount(), 0);
        }
    }
}

// A message page shown without items lists its category itself.
TEST_F(DetailPageTest, EmptyMessagePageListsItsCategoryWhenShown)
{
    for (const bool backedUp : {false, true}) {
        SCOPED_TRACE(backedUp ? "after the backup" : "before");
        if (backedUp) {
            ASSERT_EQ(DevBridge_LoadCategory(makeId({Device, DT_Message}), CKvID(0)), 0u);
        }
        devbridgetest::clearCalls();
        auto* page = addPage<CDetailPage>(DT_Message);
        window.show();
        // Listed once; the rows in view may read their own cells ahead of the paint.
        const std::vector<std::string> calls = h.callLines({"DevBridge_GetChildren"});
        const std::string listing = "GetChildren [1][28] \"\" [0]";
        EXPECT_EQ(std::count(calls.begin(), calls.end(), listing), 1);
        for (const std::string& call : calls)
            EXPECT_TRUE(call == listing || call.rfind("GetChildren [1][28][", 0) == 0) << call;
        EXPECT_EQ(shownPage(page), backedUp ? CDetailPage::ViewsPage : CDetailPage::NoItemPage);
        window.hide();
        delete page;
    }
}

TEST_F(DetailPageTest, SelectAllFollowsTheMarksAndSetsThem)
{
    auto* page = addPage<CMediaDetailPage>(DT_Ringtone);
    window.show();
    CCheckBox* box = page->selectAllBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QObject::tr("Select all"));
    struct Case
    {
        int items;
        int checked;
        Qt::CheckState state;
    };
    for (const Case& c : {Case{0, 0, Qt::Checked}, Case{3, 0, Qt::Unchecked}, Case{3, 1, Qt::PartiallyChecked},
                          Case{3, 3, Qt::Checked}}) {
        page->reset();
        page->setItems(ringtones.mid(0, c.items), false);
        page->model()->setCheckStates(ringtones.mid(0, c.checked), ItemChecked);
        page->updateSelectAll();
        EXPECT_EQ(box->checkState(), c.state) << c.items << "/" << c.checked;
        // Following the marks changes none of them.
        EXPECT_EQ(page->model()->checkedCount(), c.checked);
    }

    page->reset();
    page->setItems(ringtones, false);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(page->model()->checkedCount(), 3);
    page->model()->setCheckStates(ringtones.mid(0, 1), ItemUnchecked);
    page->updateSelectAll();
    EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
    // Reset clears every mark.
    page->reset();
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    page->setItems(ringtones, false);
    EXPECT_EQ(page->model()->checkedCount(), 0);
}
