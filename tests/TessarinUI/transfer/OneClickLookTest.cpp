// The parts of the 1-Click Transfer as the program shows them: the main
// window opened by main's start-up with the build's style sheet, images and
// catalogues, the two demo devices of ./build.sh run, and on the device
// page's 1-Click page the sides, the tiles and the transfer button laid out
// as the prepare page lays them out; then the result page of a real export
// in which two photos could not be read. Offscreen in English and German,
// and on Xvfb with the xcb platform.

#include "DevBridge.h"
#include "ShownProgram.h"

#include "transfer/CategoryTiles.h"
#include "transfer/DevEnumList.h"
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickResultPage.h"
#include "transfer/PrepareData.h"
#include "transfer/TransferArea.h"

#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"
#include "device/DevMgrPage.h"
#include "transfer/OneClickWizard.h"
#include "widgets/Box.h"
#include "widgets/CheckBox.h"
#include "widgets/SyncButton.h"
#include "widgets/TipLine.h"

#include "DataType.h"
#include "DevBridgeNames.h"

#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

using looktest::ShownProgram;

namespace {

namespace fs = std::filesystem;

constexpr int kPhone = 1;
constexpr int kTablet = 2;

// The prepare page's parts for a direction: the two sides over a band,
// the tiles, the transfer button.
class PreparePreview : public CDrawLineWidget
{
public:
    explicit PreparePreview(int mode)
    {
        auto* page = new CVBox;
        page->setContentsMargins(1, 0, 0, 0);
        setLayout(page);

        auto* band = new CDrawLineWidget(this);
        band->setFixedHeight(212);
        band->setBorderLines(LineTop | LineBottom);
        band->setPenBrush(QPen(QColor(167, 220, 253)), QColor(242, 249, 255));
        auto* sides = new CHBox;
        band->setLayout(sides);
        sides->addSpacer(0, 0);
        source = side(true, mode, band);
        sides->addWidget(source);
        auto* arrow = new QLabel(band);
        arrow->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/trans_arrow.png"))));
        sides->addSpacing(60);
        sides->addWidget(arrow, 0, Qt::AlignVCenter);
        sides->addSpacing(60);
        destination = side(false, mode, band);
        sides->addWidget(destination);
        sides->addSpacer(0, 0);
        page->addWidget(band);
        if (sourceList && destinationList) {
            connect(destinationList, &CDevEnumList::sigGetSrcDev, sourceList, &CDevEnumList::onGetCurDev);
            connect(sourceList, &CDevEnumList::sigSrcChanged, destinationList, &CDevEnumList::onSrcChanged);
        }
        for (CDevEnumList* list : {sourceList, destinationList})
            if (list)
                list->refresh();

        auto* tileBox = new CHBox;
        tileBox->setContentsMargins(0, 40, 0, 40);
        tiles = new CTypeItemGroup(mode);
        tileBox->addLayout(tiles);
        page->addLayout(tileBox, 1);

        area = new CTransferArea(mode, this);
        page->addWidget(area);
        connect(area, &CTransferArea::sigWillGoOn, this, [this](bool& ok) {
            for (CDevEnumList* list : {sourceList, destinationList})
                ok = ok && (!list || list->isCurrentSupported());
            ok = ok && !tiles->selectedGroups().isEmpty();
        });
        area->onSetEnabled();
    }

    // The PC where the direction has it, else a device list.
    QWidget* side(bool isSource, int mode, QWidget* band)
    {
        if (mode == (isSource ? TRANS_PC2DEVICE : TRANS_DEVICE2PC))
            return pc = new CLocalBrowse(isSource, band);
        auto* list = new CDevEnumList(isSource, band);
        list->setDeviceToDevice(mode == TRANS_DEVICE2DEVICE);
        (isSource ? sourceList : destinationList) = list;
        return list;
    }

    QWidget* source = nullptr;
    QWidget* destination = nullptr;
    CDevEnumList* sourceList = nullptr;
    CDevEnumList* destinationList = nullptr;
    CLocalBrowse* pc = nullptr;
    CTypeItemGroup* tiles = nullptr;
    CTransferArea* area = nullptr;
};

class OneClickLook : public ::testing::TestWithParam<int>
{
protected:
    // The program with both demo devices ready; two photos of the tablet unreadable.
    bool open()
    {
        program.addDemoDevice("Demo iPhone", {"--index", "1"});
        const fs::path tablet = program.addDemoDevice(
            "Demo iPad", {"--ipad", "--index", "2", "--name", "Demo iPad", "--photos", "8", "--songs", "2"});
        QFile ini(QString::fromStdString((tablet / "device.ini").string()));
        if (!ini.open(QIODevice::ReadOnly))
            return false;
        QByteArray text = ini.readAll();
        ini.close();
        text.replace("[Faults]\n", "[Faults]\nUnreadableItems=17/3, 17/6\n");
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate) || ini.write(text) != text.size())
            return false;
        ini.close();
        program.open();
        return program.waitForDevice()
               && testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; });
    }

    // The page shown in the device page's 1-Click place.
    void show(QWidget* page)
    {
        CTransTypeSelect* place = program.devicePage().oneClickPage();
        place->addTab(page);
        place->setCurrentWidget(page, false);
        program.devicePage().pageStack()->setCurrentIndex(CDevMgrPage::OneClick, false);
        QApplication::processEvents();
    }

    QImage snapshot(const QString& name)
    {
        QApplication::processEvents();
        QTest::qWait(50);
        const QImage picture = program.picture();
        program.save(picture, name);
        EXPECT_GE(testsupport::distinctColours(picture, 40), 40) << name.toStdString() << " looks blank";
        return picture;
    }

    ShownProgram program{GetParam()};
};

TEST_P(OneClickLook, SidesTilesAndTransferButton)
{
    ASSERT_TRUE(open());
    const bool german = program.languageCode() == QLatin1String("de");

    // PC to device: the PC side and the devices as destinations.
    auto* import = new PreparePreview(TRANS_PC2DEVICE);
    show(import);
    EXPECT_EQ(import->destinationList->devices().size(), 2);
    EXPECT_EQ(import->area->button()->text(), german ? QStringLiteral("Importieren") : QStringLiteral("Import"));
    EXPECT_FALSE(import->area->isButtonDisabled());
    QLineEdit* path = import->pc->picker()->pathField();
    EXPECT_TRUE(path->isVisible());
    EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), import->pc->picker()->pathTextWidth());
    EXPECT_TRUE(looktest::textFits(import->area->button()));
    snapshot(QStringLiteral("oneclick-import"));

    // Device to device: the two lists propose the two devices; Video
    // expanded with a type left out, Audio unticked.
    auto* copy = new PreparePreview(TRANS_DEVICE2DEVICE);
    show(copy);
    ASSERT_EQ(copy->sourceList->devices().size(), 2);
    ASSERT_EQ(copy->destinationList->devices().size(), 1);
    EXPECT_NE(copy->sourceList->currentDevice(), copy->destinationList->currentDevice());
    CTypeItem* video = copy->tiles->itemOfGroup(CT_Video);
    QTest::mouseClick(video->expander(), Qt::LeftButton, {}, QPoint(6, video->expander()->height() - 6));
    QTest::mouseClick(video->panel()->subItems()[1], Qt::LeftButton);
    QTest::mouseClick(copy->tiles->itemOfGroup(CT_Audio)->expander()->checkBox(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(video->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(video->panel()->isVisible());
    // Every tile lies whole inside the page.
    for (CTypeItem* tile : copy->tiles->items())
        EXPECT_TRUE(copy->rect().contains(tile->geometry())) << tile->group();
    snapshot(QStringLiteral("oneclick-copy-tiles"));

    // The source being read: the unticked tile gone, the others animated.
    copy->tiles->setAllStates(CTypeItem::Loading);
    QTest::qWait(200);
    EXPECT_FALSE(copy->tiles->itemOfGroup(CT_Audio)->isVisible());
    snapshot(QStringLiteral("oneclick-copy-loading"));
    copy->tiles->setAllStates(0);

    // Device to PC with the More tile expanded.
    auto* exporting = new PreparePreview(TRANS_DEVICE2PC);
    show(exporting);
    CTypeItem* more = exporting->tiles->itemOfGroup(CT_MoreDisplay);
    QTest::mouseClick(more->expander(), Qt::LeftButton, {}, QPoint(6, more->expander()->height() - 6));
    QApplication::processEvents();
    EXPECT_EQ(more->panel()->rowCount(), 3);
    for (CTypeItem* tile : exporting->tiles->items())
        EXPECT_TRUE(exporting->rect().contains(tile->geometry())) << tile->group();
    snapshot(QStringLiteral("oneclick-export-more"));
}

TEST_P(OneClickLook, ResultPageOfAnExportWithFailures)
{
    ASSERT_TRUE(open());
    const fs::path pc = testsupport::makeTempDir("pc");
    const CKvID op(9778);
    // Not 0: two files failed.
    EXPECT_NE(DevBridge_ExportItems({CKvID(kTablet) + CKvID(DT_Photo)}, pc.wstring().c_str(), op), 0u);

    auto* page = new C1ClickResultPage(CKvID(9778) + CKvID(0), TRANS_DEVICE2PC);
    show(page);
    EXPECT_EQ(page->totalCount(), 6);
    EXPECT_TRUE(page->failedLabel()->isVisible());
    EXPECT_TRUE(page->viewButton()->isEnabled());
    EXPECT_TRUE(looktest::textFits(page->completeButton()));
    EXPECT_TRUE(looktest::textFits(page->viewButton()));
    EXPECT_TRUE(page->rect().contains(page->failedLabel()->geometry()));
    snapshot(QStringLiteral("oneclick-result"));

    auto* copied = new C1ClickResultPage(CKvID(9778) + CKvID(kTablet), TRANS_DEVICE2DEVICE);
    show(copied);
    EXPECT_EQ(copied->pictureFile(), QStringLiteral("../res/transfer/ipad_complete.png"));
    snapshot(QStringLiteral("oneclick-result-copy"));
}

// The result pages of an import that stored nothing and of one cancelled,
// whose sentences name files and wrap: the picture keeps its distance from
// the page's left edge, the sentence and its links lie whole inside the page.
TEST_P(OneClickLook, StopSentencesWrapInsideThePage)
{
    ASSERT_TRUE(open());
    const QString folder = QString::fromStdString(testsupport::makeTempDir("pc").string());
    TransferOutcome outcome;
    for (const char* name : {"Music/A very long name of a song that nothing takes 1", "Voicemail/Call from Anna 2.amr",
                             "Notes from the last holiday by the sea.xyz", "readme.xyz"})
        outcome.leftOut.append({folder + QLatin1Char('/') + QLatin1String(name)});
    struct Case
    {
        const char* name;
        DevBridgeStatus status;
        TransferEnd end;
    };
    for (const Case& c :
         {Case{"failed", 0, TransferEnd::Failed}, Case{"cancelled", DevStatusCancelled, TransferEnd::Cancelled}}) {
        outcome.copyResult = c.status;
        auto* page = new C1ClickResultPage(CKvID(9999) + CKvID(kTablet), TRANS_PC2DEVICE, nullptr, outcome);
        show(page);
        QApplication::processEvents();
        EXPECT_EQ(page->end(), c.end) << c.name;
        const auto inPage = [page](const QWidget* widget) {
            return QRect(widget->mapTo(page, QPoint(0, 0)), widget->size());
        };
        const QRect picture = inPage(page->pictureLabel());
        EXPECT_GE(picture.left(), 20) << c.name << ": the picture touches the left edge";
        CTipLine* tip = page->failedLabel();
        ASSERT_TRUE(tip->isVisible()) << c.name;
        QLabel* sentence = tip->sentenceLabel();
        QLabel* links = tip->linksLabel();
        ASSERT_TRUE(links && links->isVisible()) << c.name;
        EXPECT_TRUE(page->rect().contains(inPage(tip))) << c.name;
        EXPECT_TRUE(page->rect().contains(inPage(links))) << c.name << ": the links are cut";
        EXPECT_GE(links->width(), links->sizeHint().width()) << c.name;
        EXPECT_GT(sentence->height(), sentence->fontMetrics().height() * 3 / 2) << c.name << ": one line only";
        EXPECT_GE(sentence->height(), sentence->heightForWidth(sentence->width())) << c.name;
        EXPECT_GE(inPage(sentence).left(), picture.right()) << c.name;
        const int textBottom = std::max(inPage(sentence).bottom(), inPage(links).bottom());
        for (const QWidget* button : std::initializer_list<const QWidget*>{page->completeButton(), page->viewButton()})
            EXPECT_GE(inPage(button).top() - textBottom, 16) << c.name << ": the sentence touches the buttons";
        snapshot(QStringLiteral("oneclick-result-%1").arg(QLatin1String(c.name)));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, OneClickLook, ::testing::Values(0, 2),
                         [](const auto& info) { return info.param == 0 ? std::string("en") : std::string("de"); });

} // namespace
