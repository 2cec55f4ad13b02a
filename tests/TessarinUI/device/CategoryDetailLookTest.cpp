// The content view as a person uses it: the program opened by main's
// start-up with the build's style sheet, images and catalogues over the demo
// device of ./build.sh run; clicks on the grid open categories, the tool
// bars switch views and types, delete photos, and create an album and a
// playlist, and the device folder changes. Pictures of the photo grid, the
// song list and the contacts are saved. Offscreen in English and German,
// and on Xvfb with the xcb platform.

#include "ScriptedFileDialogs.h"
#include "ShownProgram.h"

#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/PlaylistModel.h"
#include "content/pages/DetailPage.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/MediaDetailPage.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/pages/SongDetailPage.h"
#include "content/views/IconView.h"
#include "content/views/ItemListHeaderView.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/PlaylistView.h"
#include "content/views/SelectCategoryMenu.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/text/TransferTexts.h"
#include "device/CategoryTypeBtn.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "device/DevMgrPage.h"
#include "shell/MainWin.h"
#include "widgets/CheckBox.h"
#include "widgets/Edits.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"
#include "widgets/TipBar.h"
#include "widgets/TipLine.h"

#include "core/controller/UIController.h"
#include "transfer/FailedFilesDialog.h"
#include "transfer/TransPages.h"
#include "transfer/TransferResultPopup.h"
#include "transfer/TransforWizard.h"

#include "DevBridge.h"
#include "DevBridgeTestControl.h"

#include "support/DeviceFixture.h"
#include "support/MediaFiles.h"
#include "support/MenuAnswer.h"
#include "support/Pointer.h"
#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/StepScript.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QLabel>
#include <QPixmapCache>
#include <QPointer>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

using looktest::ShownProgram;
using testsupport::PopupAnswer;

namespace {

// The plain text of the first bold part of a label's rich text.
QString boldPart(const QString& html)
{
    const int start = html.indexOf(QStringLiteral("<b>"));
    const int end = html.indexOf(QStringLiteral("</b>"), start);
    if (start < 0 || end < 0)
        return {};
    return QTextDocumentFragment::fromHtml(html.mid(start + 3, end - start - 3)).toPlainText();
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The items a category's table lists (lines that are neither comments nor the header).
int itemsListed(const std::filesystem::path& table)
{
    std::istringstream lines(fileText(table));
    int items = -1; // the header
    for (std::string line; std::getline(lines, line);)
        items += !line.empty() && line[0] != '#' ? 1 : 0;
    return items;
}

class CategoryDetailLook : public ::testing::TestWithParam<int>
{
protected:
    static void openFromGrid(CCategoryPage* categories, int tile, int type)
    {
        looktest::openFromGrid(categories, tile, type);
    }

    static void press(CDetailPage* page, int code)
    {
        CIconButton* button = page->toolBar()->button(code);
        ASSERT_NE(button, nullptr) << code;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << code;
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static bool idle(CCategoryDetailPage* detail) { return !detail->isBusy() && detail->isEnabled(); }

    // The page painted with the thumbnails of its shown rows: a paint asks
    // for them, the wait lasts until the model has loaded every one asked for.
    static void settle(CDetailPage* page)
    {
        page->grab();
        EXPECT_TRUE(testsupport::waitUntil([page] { return !page->model()->hasThumbnailsToLoad(); }));
        QCoreApplication::processEvents();
    }

    // Every item of the page checked, as its "select all" box does.
    static int checkAll(CDetailPage* page)
    {
        QVector<CKvID> ids;
        for (int row = 0; row < page->model()->rowCount(); ++row) {
            const CKvID id = page->model()->index(row, 0).data(ItemIdRole).value<CKvID>();
            if (id.size() > 8)
                ids << id;
        }
        page->model()->setCheckStates(ids, 2);
        return ids.size();
    }

    static int listed(CCategoryPage* categories, int type)
    {
        CDetailPage* page = categories->detailPage()->pageOfType(type);
        return page && page->model() ? page->model()->checkableCount() : -1;
    }
};

int filesOf(const std::filesystem::path& device, int type)
{
    const std::filesystem::path folder = device / testsupport::DeviceFixture::typeFolder(type) / "files";
    int files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        files += entry.is_regular_file() && entry.path().filename().string().front() != '.';
    return files;
}

TEST_P(CategoryDetailLook, OpenSwitchDeleteAndCreateOnTheDemoDevice)
{
    ShownProgram program(GetParam());
    const std::filesystem::path device = program.addDemoDevice();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();

    // The photos as thumbnails.
    openFromGrid(categories, CT_Picture, DT_Photo);
    ASSERT_EQ(categories->currentIndex(), 1);
    ASSERT_EQ(detail->shownType(), DT_Photo);
    CDetailPage* photos = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return photos->iconView() && photos->iconView()->isVisible(); }));
    const int photoCount = photos->model()->rowCount();
    ASSERT_GE(photoCount, 2);
    settle(photos);
    program.save(program.picture(), QStringLiteral("category-photos"));

    // Two photos chosen and deleted, after the question.
    const std::filesystem::path photoTable = device / testsupport::DeviceFixture::typeFolder(DT_Photo) / "items.tsv";
    const int listedBefore = itemsListed(photoTable);
    for (int row = 0; row < 2; ++row)
        photos->model()->setCheckState(photos->model()->index(row, 0).data(ItemIdRole).value<CKvID>(), 2, true);
    testsupport::PopupAnswerer answerer(PopupAnswer::press(QStringLiteral("OK")));
    answerer.answerNext(PopupAnswer::press(QObject::tr("Yes")));
    press(photos, TBO_DELETE);
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && photos->model()->rowCount() == photoCount - 2; }));
    EXPECT_EQ(answerer.seen().at(0).text, QObject::tr("Are you sure you want to delete the selected item(s)?"));
    EXPECT_EQ(itemsListed(photoTable), listedBefore - 2);

    // Back to the grid, then the albums: a new one named in the grid.
    press(photos, TBO_HOME);
    ASSERT_EQ(categories->currentIndex(), 0);
    openFromGrid(categories, CT_Picture, DT_Album);
    ASSERT_EQ(detail->shownType(), DT_Album);
    CDetailPage* albums = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && albums->model()->rowCount() > 0; }));
    const int albumCount = albums->model()->rowCount();
    press(albums, TBO_ADD);
    CLineEdit* name = nullptr;
    ASSERT_TRUE(
        testsupport::waitUntil([&] { return (name = albums->iconView()->findChild<CLineEdit*>()) != nullptr; }));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Harbour"));
    QTest::keyClick(name, Qt::Key_Return);
    const std::filesystem::path albumTable = device / testsupport::DeviceFixture::typeFolder(DT_Album) / "items.tsv";
    ASSERT_TRUE(testsupport::waitUntil([&] { return fileText(albumTable).find("Harbour") != std::string::npos; }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && albums->model()->rowCount() == albumCount + 1; }));

    // Switching to the music from the tool bar's category choice; a new playlist.
    emit albums->toolBar()->sigSwitchType(CT_Audio);
    ASSERT_EQ(detail->shownType(), DT_Music);
    CDetailPage* music = detail->currentPage();
    answerer.answerNext(PopupAnswer::run([](QWidget* popup) {
        auto* edit = popup->findChild<CLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QTest::keyClicks(edit, QStringLiteral("Evening"));
        QTest::mouseClick(popup->findChild<CSyncButton*>(), Qt::LeftButton);
    }));
    auto* playlists = qobject_cast<CPlayListDetailPage*>(music);
    ASSERT_NE(playlists, nullptr);
    QTest::mouseClick(playlists->rightPage()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && answerer.count() == 2; }));
    EXPECT_NE(fileText(device / testsupport::DeviceFixture::typeFolder(DT_Music) / "items.tsv").find("Evening"),
              std::string::npos);

    // The songs as a list.
    press(music, TBO_VIEW_LIST);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        CDetailPage* songs = playlists->rightPage()->currentSongPage();
        return songs && songs->listView() && songs->listView()->isVisible() && songs->model()->rowCount() > 0;
    }));
    settle(playlists->rightPage()->currentSongPage());
    program.save(program.picture(), QStringLiteral("category-music-list"));
    {
        // Names and artists are shown whole.
        CDetailPage* songs = playlists->rightPage()->currentSongPage();
        CItemListView* table = songs->listView();
        CItemModel* model = songs->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const CKvID id = model->index(row, 0).data(ItemIdRole).value<CKvID>();
            for (int column : {0, 1}) {
                const QString text = table->displayText(id, model->index(row, column));
                EXPECT_LT(table->fontMetrics().horizontalAdvance(text) + 40, table->columnWidth(column))
                    << text.toStdString();
            }
        }
    }

    // A click on the Name title lists the songs as people read them: by number.
    {
        CDetailPage* songs = playlists->rightPage()->currentSongPage();
        CItemListHeaderView* header = songs->listView()->listHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 40, header->height() / 2));
        QCoreApplication::processEvents();
        CItemModel* model = songs->model();
        QStringList names;
        for (int row = 0; row < model->rowCount(); ++row)
            names << songs->listView()->displayText(model->index(row, 0).data(ItemIdRole).value<CKvID>(),
                                                    model->index(row, 0));
        QStringList byNumber = names;
        std::sort(byNumber.begin(), byNumber.end(), [](const QString& a, const QString& b) {
            return a.section(QLatin1Char(' '), -1).toInt() < b.section(QLatin1Char(' '), -1).toInt();
        });
        ASSERT_GE(names.size(), 10);
        ASSERT_TRUE(names.first().startsWith(QStringLiteral("Tone "))) << names.first().toStdString();
        EXPECT_EQ(names, byNumber);
        settle(songs);
        program.save(program.picture(), QStringLiteral("category-music-sorted"));
    }

    // The contacts, once the sorted list's work has ended.
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail); }));
    press(music, TBO_HOME);
    ASSERT_EQ(categories->currentIndex(), 0);
    openFromGrid(categories, CT_Contact, DT_Contact);
    ASSERT_EQ(detail->shownType(), DT_Contact);
    CDetailPage* contacts = detail->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return contacts->model() && contacts->model()->rowCount() > 0; }));
    settle(contacts);
    program.save(program.picture(), QStringLiteral("category-contacts"));
    EXPECT_TRUE(detail->isEnabled());
    EXPECT_FALSE(detail->busyOverlay()->isVisible());
}

// The names a page lists, by item id (items only, no date headings).
QMap<CKvID, QString> listedNames(CDetailPage* page)
{
    QMap<CKvID, QString> names;
    for (int row = 0; page && page->model() && row < page->model()->rowCount(); ++row) {
        const QModelIndex index = page->model()->index(row, 0);
        const CKvID id = index.data(ItemIdRole).value<CKvID>();
        if (id.size() > 8)
            names.insert(id, page->listView()->displayText(id, index));
    }
    return names;
}

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// A delete on one page reaches the device's other pages without a Refresh:
// a song deleted from All songs leaves the playlist that held it, whose page
// was opened first, and the Music tile counts one song fewer.
TEST_P(CategoryDetailLook, ADeleteReachesTheDevicesOtherPagesWithoutARefresh)
{
    ShownProgram program(GetParam());
    program.addDemoDevice();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();
    const int device = categories->getID().toInt();
    int songs = 0;
    ASSERT_EQ(DevBridge_CountChildren(CKvID(device) + CKvID(DT_MusicAllSong), L"", &songs), 0u);
    CCategoryTypeBtn* tile = categories->grid()->button(CT_Audio);
    const auto counts = [&](int count) {
        return tile->typeCaption(DT_Music).endsWith(QStringLiteral(" (%1)").arg(count));
    };
    ASSERT_TRUE(counts(songs)) << tile->typeCaption(DT_Music).toStdString();

    openFromGrid(categories, CT_Audio, DT_Music);
    auto* music = qobject_cast<CPlayListDetailPage*>(detail->currentPage());
    ASSERT_NE(music, nullptr);
    PlaylistView* list = music->rightPage()->playlistView();
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && list->model()->rowCount() >= 2; }));
    // The songs a row of the playlist list shows once clicked (All songs
    // first); clicked again while the list is being read anew.
    const auto songsOfRow = [&](int row) {
        const auto shown = [&] {
            PlaylistModel* playlists = list->playlistModel();
            CDetailPage* page = music->rightPage()->currentSongPage();
            return idle(detail) && list->isVisible() && playlists && row < playlists->rowCount() && page
                   && page == music->rightPage()->songPageOf(playlists->playlistId(row)) && page->model();
        };
        EXPECT_TRUE(testsupport::waitUntil([&] {
            if (!shown() && idle(detail) && list->isVisible() && row < list->model()->rowCount())
                QTest::mousePress(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(row, 0)).center());
            return shown();
        })) << "row "
            << row;
        return listedNames(music->rightPage()->currentSongPage());
    };
    const QStringList held = sorted(songsOfRow(1).values());
    ASSERT_FALSE(held.isEmpty());
    const QMap<CKvID, QString> all = songsOfRow(0);
    ASSERT_EQ(all.size(), songs);
    const CKvID gone = all.key(held.front());
    ASSERT_FALSE(gone.isNull()) << held.front().toStdString();

    testsupport::PopupAnswerer answerer(PopupAnswer::press(QObject::tr("Yes")));
    CDetailPage* allSongs = music->rightPage()->currentSongPage();
    allSongs->model()->setCheckState(gone, 2, true);
    press(music, TBO_DELETE);
    ASSERT_TRUE(testsupport::waitUntil([&] { return idle(detail) && answerer.count() == 1; }));
    EXPECT_TRUE(testsupport::waitUntil([&] { return counts(songs - 1); })) << tile->typeCaption(DT_Music).toStdString();
    EXPECT_EQ(sorted(songsOfRow(1).values()), held.mid(1)) << "the playlist holds the song no more";
    EXPECT_EQ(songsOfRow(0).size(), songs - 1);
}

// What a category page shows: its page, the title of its category choice
// and the items of its views (none while it shows the empty notice); the
// music page also its playlists.
struct ShownCategory
{
    int type = -1;
    QString title;
    QStringList items;
    int playlists = 0;

    bool operator==(const ShownCategory& other) const
    {
        return type == other.type && title == other.title && items == other.items && playlists == other.playlists;
    }
};

std::ostream& operator<<(std::ostream& out, const ShownCategory& shown)
{
    return out << "page " << shown.type << " \"" << shown.title.toStdString() << "\" " << shown.items.size()
               << " items, " << shown.playlists << " playlists";
}

ShownCategory shownCategory(CCategoryDetailPage* detail)
{
    ShownCategory shown;
    CDetailPage* page = detail->currentPage();
    if (!page || !page->isVisible())
        return shown;
    shown.type = detail->shownType();
    shown.title = page->toolBar()->categoryButton()->text();
    if (auto* music = qobject_cast<CPlayListDetailPage*>(page))
        shown.playlists = music->rightPage()->playlistView()->model()->rowCount();
    CItemModel* model = page->model();
    const bool listed = page->pageTab()->currentIndex() == CDetailPage::ViewsPage;
    for (int row = 0; listed && model && row < model->rowCount(); ++row) {
        const CKvID id = model->index(row, 0).data(ItemIdRole).value<CKvID>();
        shown.items << QString::fromLatin1(
            QByteArray(reinterpret_cast<const char*>(id.data()), static_cast<int>(id.size())).toHex());
    }
    return shown;
}

// Every way a person reaches a category shows the same page with the same
// items: its tile on the grid, the category choice of another page's tool
// bar, the choice of the page itself, and its Refresh.
// A photo of every kind the device library stores shows its own picture on
// the Photos page (TIFF and WebP through Qt's image format plugins, HEIC
// through the KDE ones over libheif), never the grey placeholder.
TEST_P(CategoryDetailLook, PhotosOfEveryKindTheLibraryStoresShowTheirPictures)
{
    ShownProgram program(GetParam());
    const std::filesystem::path made = testsupport::makeTempDir("photos");
    testsupport::FixtureDevice phone(program.devicesRoot() / "Camera iPhone", 1, "Camera iPhone");
    for (const char* name : {"Harbour.tif", "Lake.tiff", "Garden.webp", "Street.heic", "Beach.jpg", "Hill.jpeg",
                             "Sky.png", "Field.gif", "Tower.bmp"}) {
        ASSERT_TRUE(testsupport::makeFileOfItsKind(made / name)) << name;
        phone.addMedia(DT_Photo, name, testsupport::readFileBytes(made / name));
    }
    phone.write();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    openFromGrid(categories, CT_Picture, DT_Photo);
    CDetailPage* photos = categories->detailPage()->currentPage();
    ASSERT_TRUE(testsupport::waitUntil([&] { return photos->iconView() && photos->iconView()->isVisible(); }));
    ASSERT_TRUE(testsupport::waitUntil([&] { return photos->model()->rowCount() == 9; }));
    settle(photos);
    program.save(program.picture(), QStringLiteral("photos-of-every-kind"));
    for (int row = 0; row < photos->model()->rowCount(); ++row) {
        const QModelIndex index = photos->model()->index(row, 0);
        const CKvID id = index.data(ItemIdRole).value<CKvID>();
        SCOPED_TRACE(index.data(Qt::DisplayRole).toString().toStdString());
        QPixmap picture;
        ASSERT_TRUE(QPixmapCache::find(photos->model()->keyOf(id), &picture)) << "not loaded";
        EXPECT_FALSE(picture.isNull());
        EXPECT_NE(picture.toImage(), photos->model()->categoryPixmap(index).toImage()) << "the placeholder";
    }
}

TEST_P(CategoryDetailLook, EveryWayToACategoryShowsItsItems)
{
    ShownProgram program(GetParam());
    program.addDemoDevice();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();

    struct Way
    {
        int type; // the type clicked on its tile
        int menuKey; // its entry in the category choice
        int pageType; // the page that shows it
        int other; // the entry of a category chosen first, whose page's choice then leads here
    };
    const Way ways[] = {
        {DT_Photo, DT_Photo, DT_Photo, DT_Movies},
        {DT_Album, DT_Album, DT_Album, DT_Photo},
        {DT_Movies, DT_Movies, DT_Movies, DT_Photo},
        {DT_TVShows, DT_TVShows, DT_TVShows, DT_Photo},
        {DT_MusicVideo, DT_MusicVideo, DT_MusicVideo, DT_Photo},
        {DT_Music, DT_MusicAllSong, DT_Music, DT_Album},
        {DT_Music, DT_MusicAllSong, DT_Music, DT_Ringtone},
        {DT_Ringtone, DT_Ringtone, DT_Ringtone, DT_MusicAllSong},
        {DT_AudioBook, DT_AudioBook, DT_AudioBook, DT_MusicAllSong},
        {DT_VoiceMemo, DT_VoiceMemo, DT_VoiceMemo, DT_Photo},
        {DT_Contact, CT_Contact, DT_Contact, CT_Note},
        {DT_Note, CT_Note, DT_Note, CT_Contact},
        {DT_Message, CT_Message, DT_Message, DT_Photo},
        {DT_VoiceMail, CT_VoiceMail, DT_VoiceMail, DT_Photo},
        {DT_Book, CT_Book, DT_Book, DT_Photo},
        {DT_App, CT_App, DT_App, DT_Photo},
        {DT_PodCast, CT_Podcast, DT_PodCast, DT_Photo},
    };
    const int device = categories->getID().toInt();
    // Whether the device holds items of a page's category (the music page
    // lists the songs). Messages and voice mails are read from a backup, which
    // their pages make first: what they show is only compared between the ways.
    const auto readFromBackup = [](int pageType) { return pageType == DT_Message || pageType == DT_VoiceMail; };
    const auto deviceHolds = [&](int pageType) {
        int count = 0;
        const int type = pageType == DT_Music ? DT_MusicAllSong : pageType;
        EXPECT_EQ(DevBridge_CountChildren(CKvID(device) + CKvID(type), L"", &count), 0u) << type;
        return count > 0;
    };
    // The page shows its items or its empty notice (a backup page has
    // finished its backup) and no work runs.
    const auto done = [&] {
        const int shows = detail->currentPage()->pageTab()->currentIndex();
        return idle(detail) && (shows == CDetailPage::ViewsPage || shows == CDetailPage::NoItemPage);
    };
    // What the page shows once its work has ended and its lists are built.
    const auto settled = [&](const ShownCategory& expected) {
        testsupport::waitUntil([&] { return done() && shownCategory(detail) == expected; }, 30000);
        return shownCategory(detail);
    };
    const auto choose = [&](int key) {
        SelectCategoryButton* choice = detail->currentPage()->toolBar()->categoryButton();
        CAction* entry = choice->categoryMenu()->entry(key);
        if (!entry)
            return false;
        EXPECT_TRUE(entry->isEnabled()) << key;
        entry->trigger();
        QCoreApplication::processEvents();
        return true;
    };
    const auto tileOf = [&](int type) {
        for (int tile : {CT_Picture, CT_Video, CT_Audio, CT_Contact, CT_Message, CT_App, CT_Podcast, CT_MoreDisplay}) {
            CCategoryTypeBtn* button = categories->grid()->button(tile);
            if (!button)
                continue;
            QEvent enter(QEvent::Enter);
            QCoreApplication::sendEvent(button, &enter);
            button->grab(); // lays out the hit areas
            if (button->hitAreas().contains(type))
                return tile;
        }
        return -1;
    };

    for (const Way& way : ways) {
        SCOPED_TRACE(way.type);
        if (categories->currentIndex() != 0)
            press(detail->currentPage(), TBO_HOME);
        ASSERT_EQ(categories->currentIndex(), 0);
        // Notes and voice mails have no place of their own on the grid: its
        // "more" tile opens the books. They are reached from another page.
        const bool onGrid = way.type != DT_Note && way.type != DT_VoiceMail;
        const int tile = tileOf(onGrid ? way.type : DT_Photo);
        ASSERT_NE(tile, -1);
        openFromGrid(categories, tile, onGrid ? way.type : DT_Photo);
        if (!onGrid) {
            ASSERT_TRUE(choose(way.menuKey));
        }
        const bool counted = !readFromBackup(way.pageType);
        const bool holds = counted && deviceHolds(way.pageType);
        EXPECT_TRUE(testsupport::waitUntil(
            [&] { return done() && (!counted || shownCategory(detail).items.isEmpty() != holds); }, 60000));
        const ShownCategory fromGrid = shownCategory(detail);
        EXPECT_EQ(fromGrid.type, way.pageType);
        if (counted) {
            EXPECT_EQ(fromGrid.items.isEmpty(), !holds) << fromGrid;
        }

        ASSERT_TRUE(choose(way.other));
        ASSERT_TRUE(choose(way.menuKey));
        EXPECT_EQ(settled(fromGrid), fromGrid) << "from the choice of another page";
        if (way.type == DT_Music && way.other == DT_Album)
            program.save(program.picture(), QStringLiteral("category-music-from-choice"));

        ASSERT_TRUE(choose(way.menuKey));
        EXPECT_EQ(settled(fromGrid), fromGrid) << "from the choice of the page itself";

        // A backup page offers no Refresh before its backup.
        const CIconButton* refresh = detail->currentPage()->toolBar()->button(TBO_REFRESH);
        if (readFromBackup(way.pageType) && !(refresh && refresh->isVisible() && refresh->isEnabled()))
            continue;
        press(detail->currentPage(), TBO_REFRESH);
        EXPECT_EQ(settled(fromGrid), fromGrid) << "after Refresh";
    }
}

// The README names the item editors of the content view; each of them has
// a page that the category choice of the running program reaches.
TEST(CategoryDetailReadme, NamesOnlyEditorsThatAPageReaches)
{
    const std::string readme = fileText(std::filesystem::path(TESSARIN_SOURCE_DIR) / "README.md");
    const std::string opening = "item editors (";
    const std::size_t from = readme.find(opening);
    ASSERT_NE(from, std::string::npos);
    const std::size_t to = readme.find(')', from);
    ASSERT_NE(to, std::string::npos);
    const QStringList named = QString::fromStdString(readme.substr(from + opening.size(), to - from - opening.size()))
                                  .simplified()
                                  .split(QStringLiteral(", "));
    ASSERT_FALSE(named.isEmpty());
    const QMap<QString, int> editors{{QStringLiteral("contacts"), DT_Contact},
                                     {QStringLiteral("notes"), DT_Note},
                                     {QStringLiteral("bookmarks"), DT_SafariBookmark},
                                     {QStringLiteral("message threads"), DT_Message}};

    ShownProgram program;
    program.addDemoDevice();
    CCategoryPage* categories = program.openOnGrid();
    ASSERT_NE(categories, nullptr);
    CCategoryDetailPage* detail = categories->detailPage();
    emit categories->grid()->sigShowType(DT_Photo);
    SelectCategoryMenu* choice = detail->currentPage()->toolBar()->categoryButton()->categoryMenu();
    QSet<int> reached;
    for (int key : choice->entryKeys()) {
        choice->entry(key)->trigger();
        QCoreApplication::processEvents();
        reached.insert(detail->shownType());
    }
    for (const QString& name : named) {
        ASSERT_TRUE(editors.contains(name)) << "an editor the program does not have: " << name.toStdString();
        EXPECT_TRUE(reached.contains(editors.value(name))) << "no page reaches the " << name.toStdString();
    }
}

// The two devices of ./build.sh run, each with a few photos (four a day
// for three days), the tablet's Photo page opened once and then the
// phone's: both follow what arrives without a Refresh.
class DeviceToDeviceLook : public CategoryDetailLook
{
protected:
    void SetUp() override
    {
        devices = program.openWithDemoDevices({"--photos", "12", "--songs", "2", "--videos", "1"});
        ASSERT_FALSE(devices.phone.empty());
        tablet = program.showGridOf(2);
        ASSERT_NE(tablet, nullptr);
        tabletPhotos = openPhotos(tablet);
        ASSERT_NE(tabletPhotos, nullptr);
        phone = program.showGridOf(1);
        ASSERT_NE(phone, nullptr);
        photos = openPhotos(phone);
        ASSERT_NE(photos, nullptr);
        answerer.emplace(PopupAnswer::press(QStringLiteral("OkButton")));
        answerer->passOver([](QWidget* window) { return qobject_cast<CTransforWizard*>(window) != nullptr; });
    }

    static CDetailPage* openPhotos(CCategoryPage* categories)
    {
        openFromGrid(categories, CT_Picture, DT_Photo);
        CCategoryDetailPage* detail = categories->detailPage();
        CDetailPage* page = detail->currentPage();
        const bool listed = testsupport::waitUntil(
            [&] { return idle(detail) && page->model()->rowCount() > 0 && page->iconView()->isVisible(); });
        return listed ? page : nullptr;
    }

    // The first count photos of a page checked, as clicks on their tiles do.
    static void checkFirst(CDetailPage* page, int count)
    {
        for (int row = 0; row < count; ++row)
            page->model()->setCheckState(page->model()->index(row, 0).data(ItemIdRole).value<CKvID>(), 2, true);
    }

    static void clickSelectAll(CDetailPage* page)
    {
        CCheckBox* box = qobject_cast<CMediaDetailPage*>(page)->selectAllBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QCoreApplication::processEvents();
    }

    // "Transfer to Other Device" on the page, the device chosen in its menu;
    // returns once the menu was answered (the copy may still run).
    static void copyTo(CDetailPage* page, const QString& device)
    {
        testsupport::MenuAnswer choice(device);
        QTest::mousePress(page->toolBar()->button(TBO_DEVICE_TO_DEVICE), Qt::LeftButton);
        ASSERT_TRUE(testsupport::waitUntil([&] { return choice.answered(); }));
    }

    // Every photo of the phone to the tablet, which is taken away inside the
    // sixth photo (as its cable pulled); tipDuringCopy tells whether the
    // phone's page still showed a result while the copy ran. The tablet
    // comes back once the disconnect notice was answered.
    void copyAllUntilTheTabletIsUnplugged()
    {
        photosOnTablet = filesOf(devices.tablet, DT_Photo);
        sent = checkAll(photos);
        ASSERT_GT(sent, 6);
        const std::filesystem::path away = program.devicesRoot().parent_path() / "unplugged iPad";
        devbridgetest::pauseTransfersAfter(
            static_cast<int64_t>(std::filesystem::file_size(devices.phone / "Photos" / "files" / "IMG_0001.JPG")) * 5
            + 1);
        answerer->answerNext(PopupAnswer::run([&](QWidget* notice) {
            program.save(program.picture(), QStringLiteral("category-unplugged-notice"));
            PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
        }));
        const int noticesBefore = answerer->count();
        // From inside the window's loop: the tablet goes while the copy waits.
        testsupport::StepScript unplug({{[&] { return filesOf(devices.tablet, DT_Photo) >= photosOnTablet + 4; },
                                         [&] {
                                             tipDuringCopy = photos->tipBar()->isVisible();
                                             std::filesystem::rename(devices.tablet, away);
                                             devbridgetest::resumeTransfers();
                                         }}});
        copyTo(photos, QStringLiteral("Demo iPad"));
        CCategoryDetailPage* detail = phone->detailPage();
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return unplug.done() && idle(detail) && answerer->count() > noticesBefore; }, 60000));
        notice = answerer->seen().back().text;
        results = photos->findChildren<CTransRlt*>();
        tipAfterCopy = photos->tipBar()->isVisible() ? photos->tipBar()->tipText() : QString();
        program.save(program.picture(), QStringLiteral("category-unplugged-result"));

        std::filesystem::rename(away, devices.tablet);
        ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    }

    // What a transfer of the phone's page showed once the phone was
    // unplugged part-way (after two photos had arrived).
    struct PhoneLeft
    {
        QString notice; // the disconnect notice
        QString resultClass; // the window that showed the result
        QString resultText;
        QString arrivedPlace; // where the result says what arrived lies
        QRect resultFrame;
        int shownDevice = -1; // the device the window showed meanwhile
        int counted = -1; // the items it counts as transferred
        int failed = -1;
        QStringList details; // the rows Details listed, "type|name|reason"
        int arrived = -1; // the photos that did arrive
        int cutTexts = 0; // texts of the result not shown whole
    };

    // Every photo of the shown phone sent by start(); the phone is taken
    // away once arrived() counts two photos where they go. The notice and
    // the result are answered, the result looked at (as
    // "category-phone-unplugged-<shot>") with its Details; then the phone
    // comes back and its Photo page is shown again.
    PhoneLeft unplugThePhonePartWay(const std::function<void()>& start, const std::function<int()>& arrived,
                                    const QString& shot)
    {
        PhoneLeft left;
        const std::filesystem::path away = program.devicesRoot().parent_path() / "unplugged iPhone";
        checkAll(photos);
        devbridgetest::pauseTransfersAfter(
            static_cast<int64_t>(std::filesystem::file_size(devices.phone / "Photos" / "files" / "IMG_0001.JPG")) * 2
            + 1);
        const int before = answerer->count();
        answerer->answerNext(PopupAnswer::press(QStringLiteral("OkButton")));
        answerer->answerNext(PopupAnswer::run([&, shot](QWidget* popup) {
            left.shownDevice = program.devicePage().currentCategoryDevice();
            left.resultFrame = popup->frameGeometry();
            if (auto* result = qobject_cast<CTransferResultPopup*>(popup)) {
                left.counted = result->totalCount();
                left.failed = result->failedCount();
                if (const QLabel* arrived = result->arrivedLabel())
                    left.arrivedPlace = boldPart(arrived->text());
                EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
                for (const QLabel* label : popup->findChildren<QLabel*>())
                    if (label->isVisibleTo(popup) && !label->text().isEmpty())
                        left.cutTexts += looktest::textFits(label) ? 0 : 1;
                program.save(program.picture(), QStringLiteral("category-phone-unplugged-") + shot);
                answerer->answerNext(PopupAnswer::run([&](QWidget* dialog) {
                    if (auto* files = qobject_cast<CFailedFilesDialog*>(dialog)) {
                        for (int i = 0; i < files->fileList()->topLevelItemCount(); ++i) {
                            const QTreeWidgetItem* row = files->fileList()->topLevelItem(i);
                            left.details << QStringList{row->text(0), row->text(1), row->text(2)}.join('|');
                        }
                    }
                    PopupAnswer::press(QStringLiteral("OkButton")).apply(dialog);
                }));
                if (QLabel* links = result->stopLine()->linksLabel())
                    testsupport::clickAt(links, testsupport::linkPlace(links, QStringLiteral("Detail")));
            }
            PopupAnswer::press(QStringLiteral("OkButton")).apply(popup);
        }));
        testsupport::StepScript unplug({{[&] { return arrived() >= 2; },
                                         [&] {
                                             std::filesystem::rename(devices.phone, away);
                                             devbridgetest::resumeTransfers();
                                         }}});
        start();
        const bool answered = testsupport::waitUntil(
            [&] { return unplug.done() && answerer->count() >= before + 2 && !QApplication::activeModalWidget(); },
            60000);
        EXPECT_TRUE(answered) << "unplugged " << unplug.done() << ", popups " << answerer->count() - before;
        const std::vector<testsupport::SeenPopup> seen = answerer->seen();
        if (static_cast<int>(seen.size()) > before)
            left.notice = seen[before].text;
        if (static_cast<int>(seen.size()) > before + 1) {
            left.resultClass = seen[before + 1].className;
            left.resultText = seen[before + 1].text;
        }
        left.arrived = arrived();

        std::filesystem::rename(away, devices.phone);
        EXPECT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
        phone = program.showGridOf(1);
        photos = phone ? openPhotos(phone) : nullptr;
        return left;
    }

    ShownProgram program{GetParam()};
    ShownProgram::DemoDevices devices;
    CCategoryPage* tablet = nullptr;
    CCategoryPage* phone = nullptr;
    QPointer<CDetailPage> tabletPhotos;
    CDetailPage* photos = nullptr;
    // Answers the notices once both pages are open.
    std::optional<testsupport::PopupAnswerer> answerer;
    // Of copyAllUntilTheTabletIsUnplugged.
    int photosOnTablet = 0;
    int sent = 0;
    bool tipDuringCopy = false;
    QString notice;
    QList<CTransRlt*> results;
    QString tipAfterCopy;
};

// The date groups of a grid as it places them: the date of each group's
// header, in row order, and the tiles under it.
QVector<QPair<QString, int>> placedGroups(CDetailPage* page)
{
    QVector<QPair<QString, int>> groups;
    CIconViewDelegate* tiles = page->iconView()->iconDelegate();
    for (int row = 0; row < page->model()->rowCount(); ++row) {
        const QModelIndex index = page->model()->index(row, 0);
        if (groups.isEmpty() || tiles->isGroupStart(index))
            groups.append({tiles->dateTextOf(index), 0});
        ++groups.last().second;
    }
    return groups;
}

// Two photos of the phone's newest day to the tablet: the tablet's Photo
// page, opened before, files them into that day's group, one header per
// day whose number counts the tiles under it.
TEST_P(DeviceToDeviceLook, ACopysNewPhotosJoinTheGroupOfTheirDay)
{
    const QVector<QPair<QString, int>> before = placedGroups(tabletPhotos);
    const QString newestDay = placedGroups(photos).first().first;
    ASSERT_EQ(before.first().first, newestDay) << "both devices were made today";
    ASSERT_GE(placedGroups(photos).first().second, 2);
    checkFirst(photos, 2);
    const int onTablet = filesOf(devices.tablet, DT_Photo);
    copyTo(photos, QStringLiteral("Demo iPad"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return idle(phone->detailPage()) && filesOf(devices.tablet, DT_Photo) == onTablet + 2
               && listed(tablet, DT_Photo) == onTablet + 2;
    }));

    const QVector<QPair<QString, int>> after = placedGroups(tabletPhotos);
    QStringList dates;
    for (const auto& [date, tiles] : after) {
        EXPECT_FALSE(dates.contains(date)) << "a second group of " << date.toStdString();
        dates << date;
        EXPECT_EQ(tabletPhotos->iconView()->iconDelegate()->groupSize(date), tiles)
            << "the header of " << date.toStdString() << " counts the tiles under it";
    }
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.first(), qMakePair(newestDay, before.first().second + 2));

    program.showGridOf(2);
    ASSERT_EQ(tablet->detailPage()->currentPage(), tabletPhotos.data());
    settle(tabletPhotos.data());
    program.save(program.picture(), QStringLiteral("category-copied-into-their-day"));
}

// Every photo to the other device, and the tablet taken away part-way: the
// copy ends as a lost device, with the notice, and the phone's page tells
// what the tablet holds of the copy and what failed, as counted from the
// tablet once it is back; the result of the copy before is gone as soon as
// the new copy starts. The phone keeps every photo.
TEST_P(DeviceToDeviceLook, PhotosToTheOtherDeviceUntilItIsUnplugged)
{
    checkFirst(photos, 2);
    const int onTablet = filesOf(devices.tablet, DT_Photo);
    copyTo(photos, QStringLiteral("Demo iPad"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return idle(phone->detailPage()) && filesOf(devices.tablet, DT_Photo) == onTablet + 2; }));
    ASSERT_TRUE(photos->tipBar()->isVisible());
    EXPECT_EQ(photos->tipBar()->tipText(), transferTitleText(false));

    copyAllUntilTheTabletIsUnplugged();
    EXPECT_FALSE(tipDuringCopy) << "the result of the copy before stays while the next one runs";
    EXPECT_TRUE(notice.contains(QStringLiteral("Demo iPad"))) << notice.toStdString();
    ASSERT_FALSE(results.isEmpty());
    EXPECT_EQ(results.last()->lostName(), QStringLiteral("Demo iPad"));

    // Counted from the tablet: its table and its files.
    const std::filesystem::path table = devices.tablet / testsupport::DeviceFixture::typeFolder(DT_Photo) / "items.tsv";
    const int arrived = itemsListed(table) - photosOnTablet;
    EXPECT_EQ(filesOf(devices.tablet, DT_Photo), photosOnTablet + arrived);
    EXPECT_GE(arrived, 0);
    EXPECT_LT(arrived, sent);
    EXPECT_EQ(tipAfterCopy, transferLostTipText(QStringLiteral("Demo iPad"), arrived, sent - arrived));
    EXPECT_EQ(photos->tipBar()->kind(), 1) << "a warning";
    OperationResult result;
    DevBridge_GetResult(&result, results.last()->getID());
    int copied = 0;
    for (const auto& [type, count] : result.countPerType)
        copied += count;
    EXPECT_EQ(copied, arrived) << "counted as copied is on the tablet";
    EXPECT_EQ(filesOf(devices.phone, DT_Photo), photos->model()->checkableCount()) << "the phone keeps its photos";
}

// The files a folder holds, in folders below it too.
int filesUnder(const std::filesystem::path& folder)
{
    int files = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
        files += entry.is_regular_file() && entry.path().filename().string().front() != '.';
    return files;
}

// The shown phone unplugged part-way while its photos go to the tablet and,
// once it is back, to a PC folder: its page goes with it and the tablet's
// is shown, yet the result is shown there, over the window: it names the
// phone, counts what arrived on the tablet or in the folder, and Details
// lists the photos that did not.
TEST_P(DeviceToDeviceLook, TheResultOfThePhonesTransferOutlivesItsPage)
{
    const std::filesystem::path pc = testsupport::makeTempDir("pc");
    ScriptedFileDialogs dialogs;
    struct Way
    {
        const char* name;
        std::function<void()> start;
        std::function<int()> arrived;
    };
    const int onTablet = filesOf(devices.tablet, DT_Photo);
    const Way ways[] = {
        {"copy", [&] { copyTo(photos, QStringLiteral("Demo iPad")); },
         [&] { return filesOf(devices.tablet, DT_Photo) - onTablet; }},
        {"export",
         [&] {
             dialogs.answers = QStringList{QString::fromStdString(pc.string())};
             press(photos, TBO_DEVICE_TO_PC);
         },
         [&] { return filesUnder(pc); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_NE(photos, nullptr);
        const int sent = photos->model()->checkableCount();
        const PhoneLeft left = unplugThePhonePartWay(way.start, way.arrived, QString::fromLatin1(way.name));
        EXPECT_TRUE(left.notice.contains(QStringLiteral("Demo iPhone"))) << left.notice.toStdString();
        EXPECT_EQ(left.shownDevice, 2) << "the tablet is shown";
        ASSERT_EQ(left.resultClass, QStringLiteral("CTransferResultPopup")) << "no result shown";
        EXPECT_TRUE(left.resultText.contains(QStringLiteral("Demo iPhone"))) << left.resultText.toStdString();
        const QRect area = program.window().frameGeometry();
        EXPECT_TRUE(area.contains(left.resultFrame.center())) << "over the window";
        EXPECT_EQ(left.cutTexts, 0) << "texts of the result cut";
        EXPECT_GE(left.arrived, 2);
        EXPECT_LT(left.arrived, sent);
        EXPECT_EQ(left.counted, left.arrived) << "counted as transferred is what arrived";
        EXPECT_EQ(left.counted + left.failed, sent);
        EXPECT_EQ(left.details.size(), left.failed) << left.details.join('\n').toStdString();
        if (std::string(way.name) == "export") {
            // The folder it names is the one that holds what arrived, the only one made.
            const std::filesystem::path named = left.arrivedPlace.toStdString();
            EXPECT_EQ(named.parent_path(), pc) << left.arrivedPlace.toStdString();
            EXPECT_TRUE(std::filesystem::is_directory(named)) << left.arrivedPlace.toStdString();
            EXPECT_EQ(filesUnder(named), left.arrived) << left.arrivedPlace.toStdString();
            int folders = 0;
            for (const auto& entry : std::filesystem::directory_iterator(pc))
                folders += entry.is_directory() ? 1 : 0;
            EXPECT_EQ(folders, 1);
        }
    }
}

// The phone unplugged while the delete question of its Photo page is open:
// the question goes with the device, answered as No, before the disconnect
// notice shows; nothing of the phone is deleted, and its photos are all
// listed when it comes back.
TEST_P(DeviceToDeviceLook, ADeleteQuestionClosesWithItsDevice)
{
    const std::filesystem::path table = devices.phone / testsupport::DeviceFixture::typeFolder(DT_Photo) / "items.tsv";
    const int listedBefore = itemsListed(table);
    const int filesBefore = filesOf(devices.phone, DT_Photo);
    const int shownBefore = photos->model()->checkableCount();
    ASSERT_GT(listedBefore, 2);
    checkFirst(photos, 2);
    const std::filesystem::path away = program.devicesRoot().parent_path() / "unplugged iPhone";
    const int before = answerer->count();
    // The question is left open; the phone goes while it shows.
    QPointer<QWidget> question;
    answerer->answerNext(PopupAnswer::run([&](QWidget* popup) {
        question = popup;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(popup));
        program.save(program.picture(), QStringLiteral("category-delete-question"));
        std::filesystem::rename(devices.phone, away);
    }));
    // The notice is answered; a question still open then is answered No.
    bool noticeAlone = false;
    answerer->answerNext(PopupAnswer::run([&](QWidget* notice) {
        noticeAlone = !question || !question->isVisible();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(notice));
        program.save(program.picture(), QStringLiteral("category-delete-question-unplugged"));
        PopupAnswer::press(QStringLiteral("OkButton")).apply(notice);
        if (question && question->isVisible())
            PopupAnswer::press(QObject::tr("No")).apply(question);
    }));
    press(photos, TBO_DELETE);
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return answerer->count() >= before + 2 && !QApplication::activeModalWidget(); }, 60000));
    const std::vector<testsupport::SeenPopup> seen = answerer->seen();
    EXPECT_EQ(seen[before].text, QObject::tr("Are you sure you want to delete the selected item(s)?"));
    EXPECT_TRUE(seen[before + 1].text.contains(QStringLiteral("Demo iPhone"))) << seen[before + 1].text.toStdString();
    EXPECT_TRUE(noticeAlone) << "the question stayed open under the notice after its device left";
    EXPECT_EQ(answerer->count(), before + 2) << "no other popup";

    const std::filesystem::path tableAway = away / testsupport::DeviceFixture::typeFolder(DT_Photo) / "items.tsv";
    EXPECT_EQ(itemsListed(tableAway), listedBefore);
    EXPECT_EQ(filesOf(away, DT_Photo), filesBefore);
    std::filesystem::rename(away, devices.phone);
    ASSERT_TRUE(testsupport::waitUntil([] { return CUIController::instance()->getDevList(-1).size() == 2; }));
    phone = program.showGridOf(1);
    ASSERT_NE(phone, nullptr);
    photos = openPhotos(phone);
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->model()->checkableCount(), shownBefore);
}

// What a photo page shows of its selection.
struct ShownSelection
{
    int tiles = 0;
    int tickedTiles = 0;
    int groups = 0;
    int tickedGroups = 0;
    Qt::CheckState selectAll = Qt::Unchecked;
    QString status;
};

ShownSelection shownSelection(CDetailPage* page)
{
    ShownSelection shown;
    CItemModel* model = page->model();
    CIconViewDelegate* tiles = page->iconView()->iconDelegate();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        ++shown.tiles;
        // As the grid paints them.
        shown.tickedTiles += model->checkState(index.data(ItemIdRole).value<CKvID>()) != ItemUnchecked ? 1 : 0;
        if (tiles->isGroupStart(index)) {
            ++shown.groups;
            shown.tickedGroups += tiles->groupCheckStateOf(index) == ItemChecked ? 1 : 0;
        }
    }
    shown.selectAll = qobject_cast<CMediaDetailPage*>(page)->selectAllBox()->checkState();
    shown.status = page->statusBar()->text();
    return shown;
}

// The status line's text up to the size part, for ticked of total items.
QString statusCounts(int ticked, int total)
{
    const QString text = QObject::tr("Selected: %1/%2 item(s)%3.").arg(ticked).arg(total).arg(QChar(1));
    return text.left(text.indexOf(QChar(1)));
}

// After a copy, an unplugged copy and the tablet back, the phone's Photo
// page opened again and "Select all" pressed; the tablet then sends two
// photos to the phone, whose pages list them at once. The ticked tiles, the
// ticked date groups, the box, the status line and what "Transfer to Other
// Device" takes all tell the same selection.
TEST_P(DeviceToDeviceLook, TicksCountAndActionAgreeAfterReopeningThePage)
{
    checkFirst(photos, 2);
    const int onTablet = filesOf(devices.tablet, DT_Photo);
    copyTo(photos, QStringLiteral("Demo iPad"));
    ASSERT_TRUE(testsupport::waitUntil(
        [&] { return idle(phone->detailPage()) && filesOf(devices.tablet, DT_Photo) == onTablet + 2; }));
    copyAllUntilTheTabletIsUnplugged();

    // The phone's page opened again from its grid, every photo chosen.
    program.showGridOf(1);
    press(photos, TBO_HOME);
    ASSERT_EQ(phone->currentIndex(), 0);
    ASSERT_EQ(openPhotos(phone), photos);
    // The photos of the copy are still chosen: the first click clears them,
    // the second chooses every photo.
    clickSelectAll(photos);
    clickSelectAll(photos);
    const int phonePhotos = photos->model()->rowCount();
    {
        const ShownSelection shown = shownSelection(photos);
        EXPECT_EQ(shown.tickedTiles, phonePhotos);
        EXPECT_EQ(shown.tickedGroups, shown.groups);
        EXPECT_EQ(shown.selectAll, Qt::Checked);
        EXPECT_TRUE(shown.status.startsWith(statusCounts(phonePhotos, phonePhotos))) << shown.status.toStdString();
    }

    // Two photos from the tablet to the phone.
    program.showGridOf(2);
    CDetailPage* fromTablet = openPhotos(program.devicePage().categories()->pagesOf(2).first());
    ASSERT_NE(fromTablet, nullptr);
    checkFirst(fromTablet, 2);
    copyTo(fromTablet, QStringLiteral("Demo iPhone"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return idle(program.devicePage().categories()->pagesOf(2).first()->detailPage())
               && filesOf(devices.phone, DT_Photo) == phonePhotos + 2 && photos->model()->rowCount() == phonePhotos + 2;
    }));

    program.showGridOf(1);
    ASSERT_EQ(phone->detailPage()->currentPage(), photos);
    ASSERT_TRUE(photos->isVisible());
    settle(photos);
    program.save(program.picture(), QStringLiteral("category-selection-after-reopening"));
    const ShownSelection shown = shownSelection(photos);
    EXPECT_EQ(shown.tiles, phonePhotos + 2);
    EXPECT_EQ(shown.tickedTiles, phonePhotos) << "the new photos come unticked";
    EXPECT_EQ(shown.selectAll, Qt::PartiallyChecked);
    EXPECT_TRUE(shown.status.startsWith(statusCounts(shown.tickedTiles, shown.tiles))) << shown.status.toStdString();

    // What the action takes: the ticked photos arrive on the tablet.
    const int tabletBefore = filesOf(devices.tablet, DT_Photo);
    copyTo(photos, QStringLiteral("Demo iPad"));
    EXPECT_TRUE(testsupport::waitUntil(
        [&] { return idle(phone->detailPage()) && filesOf(devices.tablet, DT_Photo) > tabletBefore; }));
    EXPECT_EQ(filesOf(devices.tablet, DT_Photo) - tabletBefore, shown.tickedTiles);
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceToDeviceLook, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "en" : "de"); });

INSTANTIATE_TEST_SUITE_P(Languages, CategoryDetailLook, ::testing::Values(0, 2),
                         [](const auto& info) { return std::string(info.param == 0 ? "en" : "de"); });

} // namespace
