// The thumbnail grid, the contacts table, the media page, the music page and
// the photo viewer as the program shows them: the main window opened by
// main's start-up with the build's style sheet, images and catalogues, the
// demo device of ./build.sh run, and the views with their tool bar (or the
// pages) on the page where a category's details go, filled with the items
// the device page loaded. Offscreen in English, German and Japanese, and on
// Xvfb with the xcb platform in English and German.

#include "ShownProgram.h"

#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/models/PlaylistModel.h"
#include "content/models/Playlists.h"
#include "content/pages/CreatePlaylistDialog.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/MediaDetailPage.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/PlaylistRightPage.h"
#include "content/pages/RecordDetailPages.h"
#include "content/pages/SongDetailPage.h"
#include "content/views/ContactItemListView.h"
#include "content/views/IconView.h"
#include "content/views/ImageViewer.h"
#include "content/views/ItemListHeaderView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/PlaylistView.h"
#include "content/views/SelectCategoryMenu.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/settings/UiLanguage.h"
#include "device/CategoryTypePage.h"
#include "device/DevCategory.h"
#include "editors/NoteDialogs.h"
#include "shell/MainWin.h"
#include "widgets/Box.h"
#include "widgets/CheckBox.h"
#include "widgets/Edits.h"
#include "widgets/IDTab.h"
#include "widgets/IconButton.h"
#include "widgets/SyncButton.h"

#include "support/PopupAnswerer.h"
#include "support/QtWait.h"
#include "support/Screenshot.h"
#include "support/StepScript.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using looktest::ShownProgram;

namespace {

const QColor kBadge(111, 139, 180);
const QColor kLetterBand(248, 248, 248);

bool near(QRgb pixel, const QColor& colour)
{
    return std::abs(qRed(pixel) - colour.red()) + std::abs(qGreen(pixel) - colour.green())
               + std::abs(qBlue(pixel) - colour.blue())
           < 12;
}

int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour)
{
    int hits = 0;
    for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), image.height() - 1); ++y) {
        for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), image.width() - 1); ++x)
            hits += near(image.pixel(x, y), colour);
    }
    return hits;
}

// The program's picture once pending paints are done, saved under name.
QImage snapshot(const ShownProgram& program, const QString& name)
{
    QCoreApplication::processEvents();
    const QImage picture = program.picture();
    program.save(picture, name);
    return picture;
}

// The page of the category's details, as the device page shows it when
// the category is opened, holding the tool bar over a view.
class ContentPage
{
public:
    ContentPage(CCategoryPage& categories, int type) : m_categories(categories), m_id(categories.getID() + CKvID(type))
    {
        m_page = new QWidget;
        m_layout = new CVBox;
        m_page->setLayout(m_layout);
        toolBar = new CItemToolBar(m_id);
        m_layout->addWidget(toolBar);
        CCategoryDetailPage* detail = categories.detailPage();
        detail->addTab(m_page);
        // What the device page hands over on a click on the category; this
        // page then goes over the category's own page.
        emit categories.grid()->sigShowType(type);
        detail->setCurrentWidget(m_page, true);
    }

    // A view of the category over items, below the tool bar.
    template <typename View>
    View* show(const QVector<CKvID>& items)
    {
        auto* view = new View;
        view->setRootId(m_id);
        model = CViewObj::createModel(m_id);
        view->setModel(model);
        m_layout->addWidget(view, 1);
        // Letter rows join as excluded rows.
        for (int i = 0; i < items.size();) {
            const bool letter = isLetter(items[i]);
            int end = i + 1;
            while (!letter && end < items.size() && !isLetter(items[end]))
                ++end;
            model->addItems(items.mid(i, end - i), letter);
            i = end;
        }
        // The counts of the device page's categories, as the page sends them.
        for (int type = DT_First; type <= DT_Last; ++type) {
            const QVector<CKvID> listed = m_categories.detailPage()->itemsOf(m_categories.getID() + CKvID(type));
            toolBar->categoryButton()->categoryMenu()->updateCount(
                type, std::count_if(listed.begin(), listed.end(), [](const CKvID& id) { return !isLetter(id); }));
        }
        toolBar->onUpdateCnt(m_id, model->checkableCount(), true);
        toolBar->updateMask(model->checkedCount() == 0);
        QCoreApplication::processEvents();
        return view;
    }

    static bool isLetter(const CKvID& id) { return typeOfId(id) == ContactGroupType; }

    CItemToolBar* toolBar;
    CItemModel* model = nullptr;

private:
    CCategoryPage& m_categories;
    CKvID m_id;
    QWidget* m_page;
    CVBox* m_layout;
};

class ContentLook : public ::testing::TestWithParam<int>
{
protected:
    CCategoryPage* open(ShownProgram& program)
    {
        program.addDemoDevice();
        return program.openOnGrid();
    }
};

TEST_P(ContentLook, PhotoGridWithDateGroups)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const CKvID root = categories->getID() + CKvID(DT_Photo);
    QVector<CKvID> photos = categories->detailPage()->itemsOf(root);
    ASSERT_GE(photos.size(), 40);
    std::reverse(photos.begin(), photos.end()); // newest first, as the photo page sorts them

    ContentPage page(*categories, DT_Photo);
    auto* grid = page.show<CIconView>(photos);
    CItemModel* model = page.model;
    page.toolBar->setListMode(false);
    // Two photos of the second day are chosen.
    CIconViewDelegate* tiles = grid->iconDelegate();
    ASSERT_TRUE(testsupport::waitUntil([&] { return grid->visualRect(model->index(11, 0)).isValid(); }));
    int secondDay = 1;
    while (!tiles->isGroupStart(model->index(secondDay, 0)))
        ++secondDay;
    grid->setCheckStates({photos[secondDay], photos[secondDay + 1]}, ItemChecked);
    page.toolBar->updateMask(false);

    // Every shown thumbnail has loaded.
    const auto shownThumbnailsLoaded = [&] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            QPixmap loaded;
            if (grid->isIndexVisible(index) && !QPixmapCache::find(model->keyOf(photos[row]), &loaded))
                return false;
        }
        return true;
    };
    ASSERT_TRUE(testsupport::waitUntil(shownThumbnailsLoaded));
    grid->viewport()->update();
    const QImage picture = snapshot(program, QStringLiteral("photo-grid"));

    // Each date starts a row with its header: a check box, the date and a
    // badge with its number of photos.
    const QRect view = program.placeOf(grid->viewport());
    int headers = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect tile = grid->visualRect(index);
        if (!tiles->isGroupStart(index) || tile.bottom() > grid->viewport()->height())
            continue;
        ++headers;
        SCOPED_TRACE(tiles->dateTextOf(index).toStdString());
        EXPECT_EQ(tile.left(), 0);
        const QRect header = tiles->groupCheckRect(index).translated(view.topLeft());
        EXPECT_GT(pixelsNear(picture, header.adjusted(0, 0, 60, 4), kBadge), 60) << "the count badge";
        int sameDate = 0;
        for (int other = 0; other < model->rowCount(); ++other)
            sameDate += tiles->dateTextOf(model->index(other, 0)) == tiles->dateTextOf(index);
        EXPECT_EQ(tiles->groupSize(tiles->dateTextOf(index)), sameDate);
    }
    EXPECT_GE(headers, 2);

    // Scrolled to a date in the middle: its row starts at the top under
    // its header, whole.
    int middle = model->rowCount() / 2;
    while (middle < model->rowCount() - 1 && !tiles->isGroupStart(model->index(middle, 0)))
        ++middle;
    grid->scrollTo(model->index(middle, 0), QAbstractItemView::PositionAtTop);
    grid->viewport()->repaint();
    ASSERT_TRUE(testsupport::waitUntil(shownThumbnailsLoaded));
    grid->viewport()->update();
    const QImage scrolled = snapshot(program, QStringLiteral("photo-grid-middle"));
    EXPECT_EQ(grid->visualRect(model->index(middle, 0)).topLeft(), QPoint(0, 0));
    const QRect middleHeader = tiles->groupCheckRect(model->index(middle, 0)).translated(view.topLeft());
    EXPECT_GT(pixelsNear(scrolled, middleHeader.adjusted(0, 0, 60, 4), kBadge), 60) << "the count badge";
    // The tool bar shows the photo count and the transfers for the chosen photos.
    EXPECT_EQ(page.toolBar->categoryButton()->text(),
              typeDisplayName(DT_Photo) + QStringLiteral("(%1)").arg(photos.size()));
    EXPECT_TRUE(looktest::textFits(page.toolBar->categoryButton()));
    EXPECT_TRUE(page.toolBar->button(TBO_DEVICE_TO_PC)->isEnabled());
}

TEST_P(ContentLook, ContactListWithLetterRows)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const CKvID root = categories->getID() + CKvID(DT_Contact);
    const QVector<CKvID> contacts = categories->detailPage()->itemsOf(root);
    const int letters = std::count_if(contacts.begin(), contacts.end(),
                                      [](const CKvID& id) { return typeOfId(id) == ContactGroupType; });
    ASSERT_GE(letters, 3);

    ContentPage page(*categories, DT_Contact);
    auto* table = page.show<CContactItemListView>(contacts);
    CItemModel* model = page.model;
    page.toolBar->setListMode(true);
    table->setColumnWidth(0, 320);
    model->setCheckState(contacts.value(1), ItemChecked, true);
    table->updateHeaderCheck();
    page.toolBar->updateMask(false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return model->index(1, 0).data(CheckRectRole).isValid(); }));
    const QImage picture = snapshot(program, QStringLiteral("contact-list"));

    // Letter rows are light bands of 24 pixels with their letter; contacts 42.
    const QRect view = program.placeOf(table->viewport());
    int bands = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QRect rect = table->visualRect(index);
        if (rect.bottom() > table->viewport()->height())
            break;
        QChar letter;
        if (CContactItemDelegate::isLetterRow(index, &letter)) {
            ++bands;
            EXPECT_EQ(rect.height(), CContactItemDelegate::LetterRowHeight);
            const QRect band = QRect(0, rect.top(), table->viewport()->width(), rect.height())
                                   .translated(view.topLeft());
            EXPECT_GT(pixelsNear(picture, band, kLetterBand), band.width() * band.height() * 3 / 4)
                << letter.toLatin1();
        } else {
            EXPECT_EQ(rect.height(), CItemViewDelegate::RowHeight);
        }
    }
    EXPECT_GE(bands, 3);
    EXPECT_EQ(table->listHeader()->checkState(), ItemPartlyChecked);
    EXPECT_EQ(page.toolBar->categoryButton()->text(),
              categoryTypeInfoOfType(DT_Contact).displayName + QStringLiteral("(%1)").arg(model->checkableCount()));
}

TEST_P(ContentLook, CategoryMenuWithCounts)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const CKvID root = categories->getID() + CKvID(DT_Photo);
    ContentPage page(*categories, DT_Photo);
    page.show<CIconView>(categories->detailPage()->itemsOf(root));

    SelectCategoryButton* button = page.toolBar->categoryButton();
    bool seen = false;
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Open the picture submenu too.
        QMenu* pictures = button->categoryMenu()->submenu(CT_Picture);
        menu->setActiveAction(pictures->menuAction());
        pictures->popup(menu->mapToGlobal(menu->actionGeometry(pictures->menuAction()).topRight()));
        QTest::qWait(200);
        seen = true;
        program.save(program.picture(), QStringLiteral("category-menu"));
        for (QAction* entry : pictures->actions())
            EXPECT_TRUE(entry->isEnabled()) << entry->text().toStdString();
        EXPECT_EQ(pictures->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, pictures), 24);
        pictures->close();
        menu->close();
    });
    button->showMenu();
    EXPECT_TRUE(seen);
}

// A media page of the category with the items the device page loaded, on
// the page where a category's details go, as the device page opens it.
CMediaDetailPage* showMediaPage(CCategoryPage& categories, int type)
{
    const CKvID id = categories.getID() + CKvID(type);
    auto* page = new CMediaDetailPage(id, nullptr);
    page->buildPages();
    CCategoryDetailPage* detail = categories.detailPage();
    page->setItems(detail->itemsOf(id), false);
    page->loadFinished(true);
    detail->addTab(page);
    emit categories.grid()->sigShowType(type);
    // Over the category's own page, which the click brought up.
    detail->setCurrentWidget(page, true);
    QCoreApplication::processEvents();
    return page;
}

// Whether a label shows its whole text.
bool labelFits(const QLabel* label)
{
    return label->isVisible() && label->width() >= label->sizeHint().width();
}

// The songs in the grid with "Select all", two songs chosen, the status
// line under them and the tip bar of a transfer in which files failed.
TEST_P(ContentLook, MediaPageWithTipBarAndStatusLine)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const QVector<CKvID> songs = categories->detailPage()->itemsOf(categories->getID() + CKvID(DT_MusicAllSong));
    ASSERT_GE(songs.size(), 3);
    CMediaDetailPage* page = showMediaPage(*categories, DT_MusicAllSong);
    page->switchViewMode(true);
    page->model()->setCheckStates(songs.mid(0, 2), ItemChecked);
    page->updateSelectAll();
    page->updateStatusBar(-1, -1);
    page->tipBar()->onShowTip(CDetailPageTipBar::FilesFailed);
    snapshot(program, QStringLiteral("media-page"));

    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::ViewsPage);
    EXPECT_EQ(page->selectAllBox()->checkState(), Qt::PartiallyChecked);
    EXPECT_TRUE(page->toolBar()->categoryButton()->text().endsWith(QStringLiteral("(%1)").arg(songs.size())))
        << page->toolBar()->categoryButton()->text().toStdString();
    EXPECT_GE(page->selectAllBox()->width(), page->selectAllBox()->sizeHint().width());
    EXPECT_TRUE(page->tipBar()->isVisible());
    const QLabel* tip = page->tipBar()->findChild<QLabel*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(labelFits(tip)) << tip->text().toStdString();
    const QLabel* status = page->statusBar()->findChild<QLabel*>();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(labelFits(status)) << status->text().toStdString();
    EXPECT_TRUE(status->text().contains(QString::number(songs.size()))) << status->text().toStdString();
    // The margin beside the grid is the page's own white.
    const QImage picture = program.picture();
    const QRect grid = program.placeOf(page->iconView());
    for (int y = grid.top(); y < grid.bottom(); y += 8)
        EXPECT_EQ(picture.pixel(grid.left() - 6, y), qRgb(255, 255, 255)) << y;
    // The tip bar and the status line lie inside the main window.
    const QRect shown = program.placeOf(&program.window());
    EXPECT_TRUE(shown.contains(program.placeOf(tip)));
    EXPECT_TRUE(shown.contains(program.placeOf(status)));
}

// A category without items: the notice with its picture, centred.
TEST_P(ContentLook, EmptyCategoryNotice)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    int empty = DT_None;
    for (int type : {DT_AudioBook, DT_VoiceMemo, DT_TVShows, DT_MusicVideo, DT_Timelapse, DT_Slomo, DT_Ringtone}) {
        if (empty == DT_None && categories->detailPage()->itemsOf(categories->getID() + CKvID(type)).isEmpty())
            empty = type;
    }
    ASSERT_NE(empty, DT_None);
    CMediaDetailPage* page = showMediaPage(*categories, empty);
    snapshot(program, QStringLiteral("empty-page"));

    EXPECT_EQ(page->pageTab()->currentIndex(), CDetailPage::NoItemPage);
    const QLabel* notice = page->noItemLabel();
    EXPECT_TRUE(labelFits(notice)) << notice->text().toStdString();
    EXPECT_EQ(notice->text(), QObject::tr("No %1 yet.").arg(typeDisplayName(empty)));
    const QRect area = program.placeOf(page->pageTab());
    const QRect text = program.placeOf(notice);
    EXPECT_LE(std::abs(text.center().x() - area.center().x()), 2);
}

TEST_P(ContentLook, MusicPageWithPlaylists)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const CKvID music = categories->getID() + CKvID(DT_Music);
    const QVector<CKvID> playlists = categories->detailPage()->itemsOf(music);
    ASSERT_GE(playlists.size(), 2) << "all songs and the demo playlists";

    // The music page where the category's details go, as the category
    // page builds it and hands the refreshed playlists over.
    auto* page = new CPlayListDetailPage(music, nullptr);
    page->buildPages();
    CCategoryDetailPage* detail = categories->detailPage();
    detail->addTab(page);
    emit categories->grid()->sigShowType(DT_Music);
    // Over the category's own page, which the click brought up.
    detail->setCurrentWidget(page, true);
    PlaylistView* list = page->rightPage()->playlistView();
    QSignalSpy loaded(list, &PlaylistView::sigShowMusic);
    page->setItems(playlists, false);
    ASSERT_TRUE(testsupport::waitUntil([&] { return loaded.count() == 1; }));
    // The first playlist is chosen, its first song checked.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
    SongDetailPage* songs = page->rightPage()->currentSongPage();
    ASSERT_NE(songs, nullptr);
    ASSERT_GT(songs->model()->checkableCount(), 0);
    songs->switchViewMode(false);
    songs->listView()->toggleCheck(songs->model()->index(0, 0).data(ItemIdRole).value<CKvID>());
    ASSERT_TRUE(testsupport::waitUntil([&] { return songs->model()->index(0, 0).data(CheckRectRole).isValid(); }));
    // The counts of the device page's categories, as the category page sends them.
    for (int type = DT_First; type <= DT_Last; ++type)
        page->toolBar()->categoryButton()->categoryMenu()->updateCount(
            type, detail->itemsOf(categories->getID() + CKvID(type)).size());
    page->toolBar()->onUpdateCnt(music, detail->itemsOf(categories->getID() + CKvID(DT_MusicAllSong)).size(), true);
    const QImage picture = snapshot(program, QStringLiteral("music-page"));

    EXPECT_EQ(list->model()->index(0, 0).data().toString(), QObject::tr("All songs"));
    EXPECT_EQ(list->width(), PlaylistRightPage::PlaylistColumnWidth - 1);
    EXPECT_TRUE(looktest::textFits(page->rightPage()->addButton()));
    EXPECT_TRUE(page->rightPage()->addButton()->isVisible());
    EXPECT_TRUE(page->statusBar()->isVisible());
    EXPECT_TRUE(page->statusBar()->text().contains(QStringLiteral("1/%1").arg(songs->model()->checkableCount())))
        << page->statusBar()->text().toStdString();
    // The chosen playlist's name is drawn in blue.
    const QRect chosen = list->visualRect(list->model()->index(1, 0))
                             .translated(program.placeOf(list->viewport()).topLeft());
    EXPECT_GT(pixelsNear(picture, chosen, QColor(51, 179, 238)), 15);
    EXPECT_GT(testsupport::distinctColours(picture, 64), 20);

    // The dialog that names a new playlist, over the page: the name of a
    // playlist the device has is refused, with the reason under it; then a
    // new name typed.
    const std::vector<PlaylistInfo> stored = listPlaylists(music);
    ASSERT_FALSE(stored.empty());
    const QString taken = QString::fromStdWString(stored.front().name);
    bool named = false;
    testsupport::PopupAnswerer answerer;
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* dialog = qobject_cast<CreatePlaylistDialog*>(popup);
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog->nameEdit(), taken);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QLabel* message = dialog->messageLabel();
        ASSERT_TRUE(testsupport::waitUntil([&] { return message->isVisible(); }));
        snapshot(program, QStringLiteral("create-playlist-name-taken"));
        EXPECT_TRUE(message->text().contains(taken)) << message->text().toStdString();
        EXPECT_TRUE(program.placeOf(dialog).contains(program.placeOf(message)));
        EXPECT_TRUE(looktest::textFits(message)) << message->text().toStdString();
        EXPECT_FALSE(dialog->okButton()->isEnabled());
        EXPECT_EQ(listPlaylists(music).size(), stored.size()) << "nothing created";
        dialog->nameEdit()->clear();
        QTest::keyClicks(dialog->nameEdit(), QStringLiteral("Road Trip 2"));
        EXPECT_FALSE(message->isVisible());
        QTest::qWait(50);
        snapshot(program, QStringLiteral("create-playlist"));
        named = true;
        EXPECT_EQ(dialog->size(), QSize(400, 240));
        EXPECT_TRUE(dialog->okButton()->isEnabled());
        EXPECT_TRUE(looktest::textFits(dialog->okButton()));
        const QRect edit = program.placeOf(dialog->nameEdit());
        EXPECT_TRUE(program.placeOf(dialog).contains(edit));
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (label->text() == QObject::tr("Playlist name")) {
                EXPECT_GE(label->width(), label->sizeHint().width()) << "the label is shown whole";
            }
        }
        dialog->reject();
    }));
    CreatePlaylistDialog dialog(CKvID(page->getID().toInt()) + CKvID(DT_Music), page);
    EXPECT_NE(dialog.exec(), 1);
    EXPECT_TRUE(named);
}

// The songs of a playlist sorted by a column keep that order when the music
// page is read again (its Refresh).
TEST_P(ContentLook, SongsKeepTheirSortAfterARefresh)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    emit categories->grid()->sigShowType(DT_Music);
    auto* page = dynamic_cast<CPlayListDetailPage*>(categories->detailPage()->pageOfType(DT_Music));
    ASSERT_NE(page, nullptr);
    const auto songPage = [&] { return page->rightPage()->currentSongPage(); };
    ASSERT_TRUE(testsupport::waitUntil([&] { return songPage() && songPage()->model()->rowCount() > 2; }));
    SongDetailPage* before = songPage();
    before->switchViewMode(false);
    const auto shownIds = [](SongDetailPage* songs) {
        QVector<CKvID> ids;
        for (int row = 0; row < songs->model()->rowCount(); ++row)
            ids.append(songs->model()->index(row, 0).data(ItemIdRole).value<CKvID>());
        return ids;
    };
    const QVector<CKvID> listed = shownIds(before);
    CItemListHeaderView* header = before->listView()->listHeader();
    const int artist = 1;
    const QPoint title(header->sectionViewportPosition(artist) + 30, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    const QVector<CKvID> sorted = shownIds(before);
    ASSERT_NE(sorted, listed) << "the demo songs are not listed by artist";

    const QPointer<SongDetailPage> old(before);
    categories->detailPage()->onToolBarOperate(TBO_REFRESH, page->getID());
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return !old && songPage() && songPage()->model()->rowCount() == sorted.size()
               && !categories->detailPage()->isBusy();
    }));
    snapshot(program, QStringLiteral("songs-sorted-after-refresh"));
    EXPECT_EQ(shownIds(songPage()), sorted);
    EXPECT_EQ(songPage()->listView()->listHeader()->sortState(artist), CItemListHeaderView::SortedDown);
}

TEST_P(ContentLook, PhotoViewerOnADemoPhoto)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    const CKvID root = categories->getID() + CKvID(DT_Photo);
    QVector<CKvID> photos = categories->detailPage()->itemsOf(root);
    ASSERT_GE(photos.size(), 3);
    ContentPage page(*categories, DT_Photo);
    auto* grid = page.show<CIconView>(photos);

    bool looked = false;
    // What the user sees once the second photo has loaded.
    const auto look = [&](ImageViewer* viewer) {
        viewer->bottomArea()->nextButton()->click();
        ASSERT_TRUE(
            testsupport::waitUntil([&] { return !viewer->isLoading() && !viewer->imageLabel()->pixmap().isNull(); }));
        QTest::qWait(100);
        const QImage picture = snapshot(program, QStringLiteral("photo-viewer"));
        looked = true;
        const QRect area = program.placeOf(viewer->imageLabel());
        EXPECT_EQ(area.size(), QSize(ImageLabel::AreaWidth, ImageLabel::AreaHeight));
        // The demo photo (320 x 240) is shown as it is: never enlarged.
        const QSize shown = viewer->imageLabel()->pixmap().size();
        EXPECT_EQ(shown, QSize(320, 240));
        EXPECT_GT(testsupport::distinctColours(picture.copy(area), 64), 20) << "a photo, not a blank";
        // The button bar is black with its four buttons, previous enabled now.
        ImageViewer::BottomArea* bar = viewer->bottomArea();
        const QRect barRect = program.placeOf(bar);
        EXPECT_GT(pixelsNear(picture, barRect, QColor(0, 0, 0)), barRect.width() * barRect.height() / 3);
        for (CIconButton* button :
             {bar->previousButton(), bar->nextButton(), bar->rotateLeftButton(), bar->rotateRightButton()}) {
            EXPECT_TRUE(button->isVisible());
            EXPECT_TRUE(barRect.contains(program.placeOf(button)));
        }
        EXPECT_TRUE(bar->previousButton()->isEnabled());
    };
    testsupport::PopupAnswerer answerer;
    // Looked at once the first photo shows, outside the wait for its load.
    std::function<void(ImageViewer*)> whenShown = [&](ImageViewer* viewer) {
        if (viewer->isLoading()) {
            QTimer::singleShot(10, [&, viewer] { whenShown(viewer); });
            return;
        }
        look(viewer);
        viewer->reject();
    };
    answerer.answerNext(testsupport::PopupAnswer::run([&](QWidget* popup) {
        auto* viewer = qobject_cast<ImageViewer*>(popup);
        ASSERT_NE(viewer, nullptr);
        whenShown(viewer);
    }));
    // What a double click on the first photo opens.
    ImageViewer viewer(grid->rootId(), page.model->index(0, 0), grid);
    viewer.exec();
    EXPECT_TRUE(looked);
}

// The notes sorted by a column keep that order when the list is read again
// after a note was saved, with the saved note at its sorted place.
TEST_P(ContentLook, NotesKeepTheirSortAfterASave)
{
    ShownProgram program(GetParam());
    CCategoryPage* categories = open(program);
    ASSERT_NE(categories, nullptr);
    emit categories->grid()->sigShowType(DT_Note);
    auto* page = dynamic_cast<CNoteDetailPage*>(categories->detailPage()->pageOfType(DT_Note));
    ASSERT_NE(page, nullptr);
    CItemListView* table = page->listView();
    CItemModel* model = page->model();
    ASSERT_TRUE(testsupport::waitUntil([&] { return table->isVisible() && model->rowCount() == 5; }));
    const auto shownKeys = [&] {
        QVector<int> keys;
        for (int row = 0; row < model->rowCount(); ++row)
            keys.append(lastSegment(model->index(row, 0).data(ItemIdRole).value<CKvID>()));
        return keys;
    };
    // The demo notes were modified in the order of their keys.
    CItemListHeaderView* header = table->listHeader();
    const int modified = 1;
    const QPoint title(header->sectionViewportPosition(modified) + 30, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
    ASSERT_EQ(shownKeys(), QVector<int>({5, 4, 3, 2, 1}));
    ASSERT_EQ(header->sortState(modified), CItemListHeaderView::SortedDown);

    // Note 2 edited and saved: now the last modified.
    const QRect row = table->visualRect(model->index(3, 0));
    COperatorWidget* panel = page->operatorWidget();
    testsupport::StepScript script({
        {[] { return true; },
         [&] { QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(row.left() + 150, row.center().y())); }},
        {[&] { return panel->count() == 1 && dynamic_cast<NoteDetailDialog*>(panel->widget(0)); },
         [&] {
             auto* editor = dynamic_cast<NoteDetailDialog*>(panel->widget(0));
             editor->editor()->setPlainText(QStringLiteral("Ideas\nA song about planes"));
             editor->saveButton()->click();
         }},
    });
    ASSERT_TRUE(testsupport::waitUntil([&] {
        return script.done() && panel->count() == 0 && model->rowCount() == 5 && !categories->detailPage()->isBusy();
    }));
    snapshot(program, QStringLiteral("notes-sorted-after-save"));
    EXPECT_EQ(shownKeys(), QVector<int>({2, 5, 4, 3, 1}));
    EXPECT_EQ(header->sortState(modified), CItemListHeaderView::SortedDown);
}

INSTANTIATE_TEST_SUITE_P(Languages, ContentLook, ::testing::Values(0, 2, 1),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

} // namespace
