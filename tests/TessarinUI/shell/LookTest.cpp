// The pages as the program shows them: opened through main's own start-up,
// with the application's style sheet, the build's images and catalogues and
// the demo device of ./build.sh run. Each page in English, German and
// Japanese (its own font); offscreen, and in English and German again on
// Xvfb with the xcb platform.

#include "ShownProgram.h"

#include "content/pages/DetailPage.h"
#include "content/views/ItemToolBar.h"
#include "content/views/SelectCategoryMenu.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/DataCategory.h"
#include "core/settings/UiLanguage.h"
#include "device/CategoryDetailPage.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "device/DeviceMenu.h"
#include "device/NoDevicePage.h"
#include "device/SwitchBar.h"
#include "download/DownLoadPage.h"
#include "shell/MainWin.h"
#include "shell/WinTitle.h"
#include "widgets/ClickLabels.h"
#include "widgets/DeviceInfoDialog.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/IconButton.h"
#include "widgets/PopupWindow.h"
#include "widgets/PushButton.h"
#include "widgets/RadioButton.h"
#include "widgets/SyncButton.h"
#include "widgets/Tab.h"

#include "support/DeviceFixture.h"
#include "support/MainLog.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

using looktest::ShownProgram;

namespace {

// The fill colours of the tiles' pictures (res/src/manifest.txt).
const QColor violet(0x7C, 0x80, 0xFF), sky(0x5A, 0xC7, 0xF9), pink(0xEC, 0x5B, 0x9A), amber(0xF2, 0xB7, 0x05),
    green(0x22, 0xB5, 0x73), blue(0x2D, 0x8C, 0xF0), slate(0x8A, 0x94, 0xA8);

bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
               + std::abs(qBlue(pixel) - colour.blue())
           < 60;
}

// Share of the points of a grid over rect whose colour is near colour.
double colourShare(const QImage& image, const QRect& rect, const QColor& colour)
{
    int hits = 0, points = 0;
    for (int y = rect.top(); y <= rect.bottom(); y += 4) {
        for (int x = rect.left(); x <= rect.right(); x += 4) {
            ++points;
            hits += image.rect().contains(x, y) && near(image.pixel(x, y), colour);
        }
    }
    return points ? double(hits) / points : 0;
}

struct Tile
{
    int category;
    QColor colour;
    bool large;
};

const Tile tiles[] = {{CT_Audio, violet, true},    {CT_Picture, sky, true},       {CT_Video, pink, true},
                      {CT_Contact, amber, false},  {CT_Message, green, false},    {CT_App, blue, false},
                      {CT_Podcast, violet, false}, {CT_MoreDisplay, slate, false}};

// Every text button of a window shows its whole text.
void expectTextsFit(QWidget* window)
{
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            EXPECT_TRUE(looktest::textFits(button)) << button->text().toStdString();
        }
    }
}

class Look : public ::testing::TestWithParam<int>
{
};

TEST_P(Look, NoDevicePageAndItsHelp)
{
    ShownProgram program(GetParam());
    program.open();
    auto* page = qobject_cast<CNoDevicePage*>(program.devicePage().pageStack()->currentWidget());
    ASSERT_NE(page, nullptr);
    program.save(program.picture(), QStringLiteral("no-device"));

    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(page->tipsLabel(), &enter);
    const CNoDeviceTips& help = page->tipsLabel()->tips();
    ASSERT_TRUE(testsupport::waitUntil([&] { return help.isVisible(); }));
    const QImage picture = program.picture();
    program.save(picture, QStringLiteral("no-device-help"));
    // Within the page: the title bar above it stays free.
    EXPECT_TRUE(QRect(page->mapToGlobal(QPoint(0, 0)), page->size()).contains(help.frameGeometry()));
    // Each icon whole, its plate drawn in its place.
    int icons = 0;
    for (QLabel* label : help.findChildren<QLabel*>()) {
        const QPixmap pixmap = label->pixmap(Qt::ReturnByValue);
        if (!pixmap.isNull()) {
            ++icons;
            EXPECT_GE(label->height(), pixmap.height());
            EXPECT_GE(label->width(), pixmap.width());
        }
    }
    EXPECT_EQ(icons, 4);
}

TEST_P(Look, DeviceGridTilesAreWhole)
{
    ShownProgram program(GetParam());
    program.addDemoDevice();
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    const QImage picture = program.picture();
    program.save(picture, QStringLiteral("device-grid"));
    // The photo tile is named as its circle, its page and its 1-Click tile are.
    const QString photos = page->grid()->button(CT_Picture)->nameCaption();
    EXPECT_TRUE(photos.startsWith(QObject::tr("Photo") + QStringLiteral(" ("))) << photos.toStdString();

    for (const Tile& tile : tiles) {
        SCOPED_TRACE(categoryName(tile.category).toStdString());
        CCategoryTypeBtn* button = page->grid()->button(tile.category);
        EXPECT_EQ(button->size(), tile.large ? QSize(280, 280) : QSize(110, 150));
        const QRect place = program.placeOf(button);
        // A large tile is its picture edge to edge; a small one a disc of 72 px
        // in the upper part (its middle at 55 px), above the band for its name,
        // tested on its ring around the glyph.
        if (tile.large) {
            EXPECT_GT(colourShare(picture, place.adjusted(20, 20, -20, -20), tile.colour), 0.6);
        } else {
            const QPoint middle(place.center().x(), place.top() + 55);
            for (const QPoint& offset : {QPoint(-28, 0), QPoint(28, 0), QPoint(0, -28), QPoint(0, 28)})
                EXPECT_GT(colourShare(picture, QRect(middle + offset - QPoint(3, 3), QSize(7, 7)), tile.colour), 0.9);
        }
        EXPECT_LT(colourShare(picture, place.adjusted(0, place.height() + 2, 0, 10), tile.colour), 0.1)
            << "nothing of it below its place";
    }

    // The switch bar: the device name whole, the arrow beside its middle.
    CSwitchBar* bar = program.devicePage().switchBar();
    CDeviceBtn* device = bar->deviceButton();
    EXPECT_EQ(device->text(), QStringLiteral("Demo iPhone"));
    EXPECT_TRUE(looktest::textFits(device));
    auto* arrow = bar->findChild<QLabel*>(QStringLiteral("CSwitchBarArrow"));
    ASSERT_NE(arrow, nullptr);
    const int buttonMiddle = device->mapTo(bar, device->rect().center()).y();
    const int arrowMiddle = arrow->mapTo(bar, arrow->rect().center()).y();
    EXPECT_LE(std::abs(buttonMiddle - arrowMiddle), 4);
    EXPECT_EQ(device->height(), 54);
    expectTextsFit(bar);
}

TEST_P(Look, DeviceMenuInformationAndEject)
{
    ShownProgram program(GetParam());
    program.addDemoDevice();
    program.open();
    ASSERT_TRUE(program.waitForDevice());
    CDeviceBtn* device = program.devicePage().switchBar()->deviceButton();

    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        seen = true;
        program.save(program.picture(), QStringLiteral("device-menu"));
        for (const char* name : {"CDevActionInfo", "CDevActionEject"}) {
            auto* button = menu->findChild<QAbstractButton*>(QLatin1String(name));
            ASSERT_NE(button, nullptr) << name;
            EXPECT_EQ(button->size(), QSize(14, 14)) << name;
        }
        menu->close();
    });
    device->showDeviceMenu();
    EXPECT_TRUE(seen);

    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* dialog) {
        // The facts arrive from their own thread: the picture waits for every placeholder to go.
        auto* info = qobject_cast<DeviceInfoDialog*>(dialog);
        ASSERT_NE(info, nullptr);
        const auto shown = [info] {
            const QStringList texts = info->shownSizes() + info->shownFacts();
            return std::none_of(texts.begin(), texts.end(),
                                [](const QString& text) { return text.endsWith(QLatin1String("--")); });
        };
        ASSERT_TRUE(testsupport::waitUntil(shown)) << info->shownFacts().join(QLatin1Char('|')).toStdString();
        program.save(program.picture(), QStringLiteral("device-info"));
        expectTextsFit(dialog);
        dialog->close();
    }));
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* question) {
        program.save(program.picture(), QStringLiteral("eject-question"));
        expectTextsFit(question);
        testsupport::PopupAnswer::press(QStringLiteral("CancelButton")).apply(question);
    }));
    device->rebuildMenu();
    auto* row = qobject_cast<CDevAction*>(device->menu()->actions().value(0));
    ASSERT_NE(row, nullptr);
    row->firstClicked();
    row->secondClicked();
    EXPECT_EQ(answerer.count(), 2);
}

TEST_P(Look, SettingsWindowButtonsShowTheirTexts)
{
    ShownProgram program(GetParam());
    program.open();
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* settings) {
        program.save(program.picture(), QStringLiteral("settings"));
        expectTextsFit(settings);
        if (GetParam() == 0) {
            QStringList choices;
            for (const CRadioButton* choice : settings->findChildren<CRadioButton*>())
                choices << choice->textLabel()->text();
            choices.sort();
            EXPECT_EQ(choices, (QStringList{QStringLiteral("Do not import videos which need to transcode."),
                                            QStringLiteral("Transcode videos by 'Best Quality' while importing."),
                                            QStringLiteral("Transcode videos by 'Smallest Size' while importing.")}));
        }
        testsupport::PopupAnswer::press(QStringLiteral("CANCELButton")).apply(settings);
    }));
    runMainWindowCommand(&program.window(), TitleSettings);
    EXPECT_EQ(answerer.count(), 1);
}

// The video download page over the two demo devices of ./build.sh run, whose
// names share their start: the target box shows each whole, and the target
// row stays inside the page; the open list shows both.
TEST_P(Look, VideoDownloaderNamesEachDeviceWhole)
{
    ShownProgram program(GetParam());
    ASSERT_FALSE(program.openWithDemoDevices({"--photos", "12"}).tablet.empty());
    QTest::mouseClick(program.devicePage().switchBar()->downloadButton(), Qt::LeftButton);
    CDownLoadPage* page = program.devicePage().downloadPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return page->isVisible(); }));
    CElidingComboBox* targets = page->targetCombo();
    ASSERT_EQ(targets->count(), 3);
    QStringList devices{targets->itemText(1), targets->itemText(2)};
    devices.sort();
    EXPECT_EQ(devices, (QStringList{QStringLiteral("Demo iPad"), QStringLiteral("Demo iPhone")}));
    const QRect pagePlace = program.placeOf(page);
    for (int row = 0; row < targets->count(); ++row) {
        targets->setCurrentIndex(row);
        QCoreApplication::processEvents();
        SCOPED_TRACE(targets->currentText().toStdString());
        EXPECT_EQ(targets->shownText(), targets->currentText());
        for (QWidget* part : std::initializer_list<QWidget*>{targets, page->folderEdit(), page->browseButton(),
                                                             page->linkEdit(), page->downloadButton()}) {
            if (part->isVisible()) {
                EXPECT_TRUE(pagePlace.contains(program.placeOf(part))) << part->metaObject()->className();
            }
        }
    }
    program.save(program.picture(), QStringLiteral("video-downloader-device"));
    targets->showPopup();
    ASSERT_TRUE(testsupport::waitUntil([&] { return targets->view()->isVisible(); }));
    QCoreApplication::processEvents();
    program.save(program.picture(), QStringLiteral("video-downloader-targets"));
    targets->hidePopup();
}

// The Settings window in each of the nine languages, as the program shows
// it: every line (its labels, the language list, the three video choices
// and the buttons) lies inside the window's side margins and shows its text
// whole, and nothing is drawn in the right margin.
class SettingsLook : public ::testing::TestWithParam<int>
{
};

TEST_P(SettingsLook, EveryLineStaysInsideTheMargins)
{
    // What the window keeps free at its sides (its content margins).
    constexpr int SideMargin = 30;
    ShownProgram program(GetParam());
    program.open();
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* window) {
        auto* settings = qobject_cast<PopupWindow*>(window);
        ASSERT_NE(settings, nullptr);
        QCoreApplication::processEvents();
        const QImage picture = program.picture();
        program.save(picture, QStringLiteral("settings-lines"));
        const QWidget* title = settings->findChild<PopupWindowTitle*>();
        ASSERT_NE(title, nullptr);
        const QRect inside = settings->rect().adjusted(SideMargin, title->height(), -SideMargin, 0);
        int lines = 0;
        for (QWidget* line : settings->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(line);
            const bool shown = line->isVisible() && !title->isAncestorOf(line);
            if (!shown
                || !(qobject_cast<QComboBox*>(line) || qobject_cast<QPushButton*>(line)
                     || (label && !label->text().isEmpty())))
                continue;
            ++lines;
            const QRect place(line->mapTo(settings, QPoint(0, 0)), line->size());
            const std::string text = label ? label->text().toStdString() : line->objectName().toStdString();
            EXPECT_TRUE(inside.contains(place)) << text << ": " << place.left() << ".." << place.right() << " in "
                                                << inside.left() << ".." << inside.right();
            if (label) {
                EXPECT_TRUE(looktest::textFits(label)) << text;
            } else if (const auto* button = qobject_cast<QPushButton*>(line)) {
                EXPECT_TRUE(looktest::textFits(button)) << text;
            }
        }
        EXPECT_EQ(lines, 2 + 1 + 3 + 2) << "two headings, the language list, three choices, OK and Cancel";
        // The right margin as drawn: the window's white, no text reaching into it.
        const QRect margin = program.placeOf(settings).adjusted(settings->width() - SideMargin + 2, title->height(), -2,
                                                                -2);
        int ink = 0;
        for (int y = margin.top(); y <= margin.bottom(); ++y)
            for (int x = margin.left(); x <= margin.right(); ++x)
                ink += qGray(picture.pixel(x, y)) < 200;
        EXPECT_EQ(ink, 0) << "pixels drawn in the right margin";
        testsupport::PopupAnswer::press(QStringLiteral("CANCELButton")).apply(settings);
    }));
    runMainWindowCommand(&program.window(), TitleSettings);
    EXPECT_EQ(answerer.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsLook, ::testing::Range(0, 9),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

// The title bar's menu opens whole inside the window and the screen, every
// entry's text drawn before the item's right padding.
TEST_P(Look, MainMenuOpensWholeInsideTheWindow)
{
    ShownProgram program(GetParam());
    program.open();
    auto* title = program.window().findChild<CWinTitle*>();
    ASSERT_NE(title, nullptr);
    bool seen = false;
    std::function<void()> look = [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible()) {
            QTimer::singleShot(10, look);
            return;
        }
        seen = true;
        QCoreApplication::processEvents();
        program.save(program.picture(), QStringLiteral("main-menu"));
        const QRect window(program.window().mapToGlobal(QPoint(0, 0)), program.window().size());
        const QRect place = menu->geometry();
        EXPECT_TRUE(window.contains(place)) << place.x() << "," << place.y() << " " << place.width() << "x"
                                            << place.height() << " in " << window.width() << "x" << window.height();
        EXPECT_TRUE(menu->screen()->availableGeometry().contains(place));
        const QImage image = menu->grab().toImage();
        int texts = 0;
        for (QAction* action : menu->actions()) {
            if (action->menu() || action->text().isEmpty())
                continue; // the arrow of a submenu sits in the padding
            ++texts;
            const QRect item = menu->actionGeometry(action);
            int inkRight = -1;
            for (int y = item.top(); y <= item.bottom(); ++y) {
                for (int x = item.left(); x <= item.right(); ++x) {
                    if (qGray(image.pixel(x, y)) < 140)
                        inkRight = std::max(inkRight, x);
                }
            }
            EXPECT_GT(inkRight, item.left()) << action->text().toStdString();
            EXPECT_LT(inkRight, item.right() - 10) << action->text().toStdString();
        }
        EXPECT_EQ(texts, 4);
        menu->close();
    };
    QTimer::singleShot(0, look);
    QTest::mouseClick(title->moreButtonWidget(), Qt::LeftButton);
    EXPECT_TRUE(seen);
}

// Items at the top of a category table of a device folder: rows without a
// parent (messages of a thread and contact rows belong to their item).
int topLevelItems(const std::filesystem::path& device, int type)
{
    QFile table(QString::fromStdString((device / testsupport::DeviceFixture::typeFolder(type) / "items.tsv").string()));
    if (!table.open(QIODevice::ReadOnly))
        return 0;
    int parentColumn = -1;
    int count = 0;
    for (const QByteArray& line : table.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> cells = line.split('\t');
        if (parentColumn < 0)
            parentColumn = cells.indexOf("PARENT");
        else if (cells.value(parentColumn).isEmpty())
            ++count;
    }
    return count;
}

// The number a caption ends with, "Music (12)"; -1 without one.
int shownCount(const QString& caption)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\((\\d+)\\)$")).match(caption);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

struct CountRow
{
    int category;
    int shownType; // the type cell, -1 for the tile's total
    QVector<int> deviceTypes; // the categories of the device it counts
    bool fromBackup; // known only once the device backup is loaded
};

TEST(DemoDeviceGrid, CountsMatchTheDeviceCategoryByCategory)
{
    const CountRow rows[] = {
        {CT_Audio, DT_Music, {DT_MusicAllSong}, false}, // the songs, not the playlists
        {CT_Audio, DT_VoiceMemo, {DT_VoiceMemo}, false},
        {CT_Audio, DT_Ringtone, {DT_Ringtone}, false},
        {CT_Audio, DT_AudioBook, {DT_AudioBook}, false},
        {CT_Audio, -1, {DT_MusicAllSong, DT_VoiceMemo, DT_Ringtone, DT_AudioBook}, false},
        {CT_Picture, DT_Photo, {DT_Photo}, false},
        {CT_Picture, DT_Album, {DT_Album}, false},
        {CT_Picture, -1, {DT_Photo}, false}, // albums hold the same photos
        {CT_Video, DT_Movies, {DT_Movies}, false},
        {CT_Video, DT_TVShows, {DT_TVShows}, false},
        {CT_Video, DT_MusicVideo, {DT_MusicVideo}, false},
        {CT_Video, -1, {DT_Movies, DT_TVShows, DT_MusicVideo}, false},
        {CT_Contact, -1, {DT_Contact}, false},
        {CT_Message, -1, {DT_Message}, true},
        {CT_App, -1, {DT_App}, false},
        {CT_Podcast, -1, {DT_PodCast}, false},
        {CT_MoreDisplay, -1, {DT_Book, DT_Note, DT_VoiceMail}, true},
    };
    ShownProgram program;
    const std::filesystem::path device = program.addDemoDevice();
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    const int dev = page->getID().toInt();

    const auto check = [&](bool backupLoaded) {
        for (const CountRow& row : rows) {
            CCategoryTypeBtn* button = page->grid()->button(row.category);
            const QString caption = row.shownType < 0 ? button->nameCaption() : button->typeCaption(row.shownType);
            int expected = 0;
            for (int type : row.deviceTypes)
                expected += topLevelItems(device, type);
            if (row.fromBackup && !backupLoaded)
                expected = -1; // no number rather than a wrong one
            EXPECT_EQ(shownCount(caption), expected)
                << caption.toStdString() << (backupLoaded ? " after" : " before") << " the backup";
        }
    };
    check(false);
    EXPECT_EQ(topLevelItems(device, DT_Photo), 300) << "the demo device as ./build.sh run makes it";
    EXPECT_EQ(topLevelItems(device, DT_Message), 3);
    EXPECT_EQ(topLevelItems(device, DT_VoiceMail), 1);

    // The backup loads as the message page asks for it; the grid loads again.
    int finished = 0;
    QObject::connect(CBackupMgr::instance(), &CBackupMgr::backupFinished, [&](int, bool ok) { finished += ok; });
    CBackupMgr::instance()->addBackup(dev, DT_Message);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished == 1; }));
    CBackupMgr::instance()->addBackup(dev, DT_VoiceMail);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished == 2; }));
    page->grid()->reload(); // returns once every category has loaded
    check(true);
    // A small button shows its name and count while the pointer is over it.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(page->grid()->button(CT_Message), &enter);
    program.save(program.picture(), QStringLiteral("device-grid-after-backup"));
}

// Messages and voice mail come from one device backup: the grid names no
// number for them until it is made (no 0 while it runs), then counts both,
// also the category whose page was never opened.
TEST(DemoDeviceGrid, BackupCountsAreShownOnceTheBackupIsMadeAndNeverAsZero)
{
    ShownProgram program;
    const std::filesystem::path device = program.addDemoDevice();
    ASSERT_TRUE(looktest::changeFacts(device, "\nEncrypted=0", "\nEncrypted=0\nDurationMs=1500"));
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    CCategoryTypeBtn* messages = page->grid()->button(CT_Message);
    CCategoryTypeBtn* more = page->grid()->button(CT_MoreDisplay);
    const auto counts = [&] {
        return std::make_pair(shownCount(messages->nameCaption()), shownCount(more->typeCaption(DT_VoiceMail)));
    };
    EXPECT_EQ(counts(), std::make_pair(-1, -1)) << "before the backup";
    // So does the category menu of the pages' tool bars.
    SelectCategoryMenu* menu = page->detailPage()->pageOfType(DT_Note)->toolBar()->categoryButton()->categoryMenu();
    const auto menuCounts = [&] {
        return std::make_pair(shownCount(menu->entryText(DT_Message)), shownCount(menu->entryText(DT_VoiceMail)));
    };
    EXPECT_EQ(menuCounts(), std::make_pair(-1, -1))
        << menu->entryText(DT_Message).toStdString() << " / " << menu->entryText(DT_VoiceMail).toStdString();

    // The voice mail page makes the backup; while it runs nothing is counted.
    bool running = false;
    std::vector<std::pair<int, int>> seenWhileRunning;
    QObject::connect(CBackupMgr::instance(), &CBackupMgr::backupProgress, page, [&](int, int, int) {
        running = true;
        seenWhileRunning.push_back(counts());
    });
    int finished = 0;
    QObject::connect(CBackupMgr::instance(), &CBackupMgr::backupFinished, page, [&](int, bool ok) { finished += ok; });
    emit page->grid()->sigShowType(DT_VoiceMail);
    ASSERT_TRUE(testsupport::waitUntil([&] { return finished == 1; }));
    EXPECT_TRUE(running);
    for (const auto& seen : seenWhileRunning)
        EXPECT_EQ(seen, std::make_pair(-1, -1)) << "while the backup runs";
    const int expectedMessages = topLevelItems(device, DT_Message);
    const int expectedVoiceMail = topLevelItems(device, DT_VoiceMail);
    ASSERT_GT(expectedMessages, 0);
    ASSERT_GT(expectedVoiceMail, 0);
    EXPECT_TRUE(testsupport::waitUntil([&] { return counts() == std::make_pair(expectedMessages, expectedVoiceMail); }))
        << messages->nameCaption().toStdString() << " / " << more->typeCaption(DT_VoiceMail).toStdString();
    EXPECT_EQ(shownCount(menu->entryText(DT_VoiceMail)), expectedVoiceMail) << "the page shown counts";
}

// A category whose table the device library cannot read: its tile shows no
// number rather than 0, the other tiles keep theirs, and the log names the
// file and the line.
TEST_P(Look, AnUnreadableCategoryShowsNoCount)
{
    ShownProgram program(GetParam());
    const std::filesystem::path device = program.addDemoDevice();
    testsupport::writeFileBytes(device / "Contacts" / "items.tsv", "\x01\x02 damaged by a careless tool\n");
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    CCategoryTypeBtn* contacts = page->grid()->button(CT_Contact);
    EXPECT_TRUE(contacts->isIdle()) << "the load ended";
    EXPECT_EQ(shownCount(contacts->nameCaption()), -1) << contacts->nameCaption().toStdString();
    EXPECT_EQ(shownCount(page->grid()->button(CT_Picture)->typeCaption(DT_Photo)), 300);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(contacts, &enter);
    program.save(program.picture(), QStringLiteral("device-grid-unreadable-contacts"));
    EXPECT_NE(testsupport::mainLogText().find("Demo iPhone/Contacts/items.tsv line 1: not a table header"),
              std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Languages, Look, ::testing::Values(0, 2, 1),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

} // namespace
