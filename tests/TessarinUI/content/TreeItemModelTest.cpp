// The item model base, the tree item model and the item model over cells
// held in memory: sorting, check states, removal, thumbnails and roles.

#include "ControllerHarness.h"
#include "DataType.h"
#include "TessarinUI/widgets/PlaceholderRes.h"
#include "ViewerDoubles.h"
#include "content/models/CellValues.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "core/settings/UiLanguage.h"

#include "support/QtWait.h"

#include "HeapInUse.h"

#include <QPixmapCache>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

using contenttest::TableViewer;
using controllertest::makeId;

namespace {

constexpr int Device = 1;
constexpr int Songs = DT_MusicAllSong;
constexpr int NameColumn = 0;
constexpr int ArtistColumn = 1;
constexpr int SizeColumn = 2;

CKvID song(int key)
{
    return makeId({Device, Songs, key});
}

// A song list over in-memory cells: name, artist and size per key.
class SongList : public testing::Test
{
protected:
    void SetUp() override { model.attachViewer(&viewer); }

    CKvID add(int key, const char* name, const char* artist = "", qlonglong size = 0, bool excluded = false)
    {
        viewer.setCell(key, NameColumn, QString::fromUtf8(name));
        viewer.setCell(key, ArtistColumn, QString::fromUtf8(artist));
        viewer.setCell(key, SizeColumn, size);
        model.addItem(song(key), excluded);
        return song(key);
    }

    CKvID shownItem(int row) const { return model.index(row, 0).data(ItemIdRole).value<CKvID>(); }

    // The names in the order the views show them.
    QStringList shownNames() const
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << viewer.cell(lastSegment(shownItem(row)), NameColumn).toString();
        return names;
    }

    TableViewer viewer;
    CAudioListModel model;
};

QStringList names(const char* spaced)
{
    return QString::fromLatin1(spaced).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST_F(SongList, FirstSortShowsAscendingThenEachSortFlipsWithoutReading)
{
    add(1, "b");
    add(2, "d");
    add(3, "a");
    add(4, "c");
    EXPECT_EQ(shownNames(), names("b d a c"));
    QSignalSpy begun(&model, &CBaseItemModel::sigSortBegin);
    QSignalSpy ended(&model, &CBaseItemModel::sigSortEnd);

    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("a b c d"));
    EXPECT_FALSE(model.isDescending(NameColumn));
    EXPECT_EQ(model.currentSortColumn(), NameColumn);
    ASSERT_EQ(begun.count(), 1);
    EXPECT_EQ(begun.at(0).at(0).toInt(), NameColumn);
    EXPECT_EQ(ended.count(), 1);

    const int reads = viewer.cellReads;
    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("d c b a"));
    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("a b c d"));
    EXPECT_EQ(viewer.cellReads, reads) << "a repeated sort only flips the order";

    // A new item goes to the end of the stored order and shows every column
    // ascending; the next sort sorts again, ascending, whatever was shown before.
    model.sort(NameColumn);
    EXPECT_TRUE(model.isDescending(NameColumn));
    add(5, "e");
    EXPECT_EQ(shownNames(), names("a b c d e"));
    EXPECT_FALSE(model.isSortCurrent(NameColumn));
    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("a b c d e"));
    EXPECT_GT(viewer.cellReads, reads) << "after an addition the column is sorted again";
    add(6, "0");
    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("0 a b c d e"));
    EXPECT_TRUE(model.isSortCurrent(NameColumn));

    // Another column sorts in full; its first sort is ascending too.
    model.sort(SizeColumn);
    EXPECT_FALSE(model.isDescending(SizeColumn));
    // Back to a column sorted before: ascending again.
    model.sort(NameColumn);
    EXPECT_EQ(shownNames(), names("0 a b c d e"));
}

// Names sort as people read them: numbers by value, letters by the
// collation of the program's language, case ignored.
struct CollationCase
{
    int languageId; // as the language menu numbers them
    const char* language;
    std::vector<const char*> stored;
    std::vector<const char*> ascending;
};

void PrintTo(const CollationCase& c, std::ostream* out)
{
    *out << c.language;
}

class SortedNames : public SongList, public testing::WithParamInterface<CollationCase>
{
protected:
    void TearDown() override { setAppLanguageId(kLanguageIdUnread); }
};

TEST_P(SortedNames, AsPeopleReadThem)
{
    const CollationCase& c = GetParam();
    setAppLanguageId(c.languageId);
    ASSERT_EQ(languageCode(appLanguageId()), QString::fromLatin1(c.language));
    int key = 0;
    for (const char* name : c.stored)
        add(++key, name);
    model.sort(NameColumn);
    QStringList expected;
    for (const char* name : c.ascending)
        expected << QString::fromUtf8(name);
    EXPECT_EQ(shownNames(), expected);
    model.sort(NameColumn);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(shownNames(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SortedNames,
    testing::Values(CollationCase{0,
                                  "en",
                                  {"Tone 10", "Tone 2", "Zoë", "Åsa", "tone 1", "Émile", "apple", "Edgar"},
                                  {"apple", "Åsa", "Edgar", "Émile", "tone 1", "Tone 2", "Tone 10", "Zoë"}},
                    CollationCase{2,
                                  "de",
                                  {"Zebra", "Äpfel", "Apfel", "Track 100", "Track 9", "Öl", "Ofen"},
                                  {"Apfel", "Äpfel", "Ofen", "Öl", "Track 9", "Track 100", "Zebra"}},
                    CollationCase{3,
                                  "fr",
                                  {"été 12", "Été 3", "zèbre", "abricot", "Élan"},
                                  {"abricot", "Élan", "Été 3", "été 12", "zèbre"}}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_F(SongList, EqualValuesSwapAtEachFullSort)
{
    add(1, "x", "same");
    add(2, "y", "same");
    add(3, "z", "zzz");
    model.sort(ArtistColumn); // ascending: same, same, zzz
    const CKvID first = shownItem(0);
    const CKvID second = shownItem(1);
    add(4, "w", "zzz");
    model.sort(ArtistColumn); // sorted in full again after the addition
    EXPECT_EQ(shownItem(0), second);
    EXPECT_EQ(shownItem(1), first);
    // Texts that differ only in case are equal values: the newest of them
    // comes first after the next full sort.
    add(5, "v", "Same");
    model.sort(ArtistColumn);
    EXPECT_EQ(viewer.cell(lastSegment(shownItem(0)), NameColumn).toString(), QStringLiteral("v"));
}

TEST_F(SongList, ResetEmptiesAndForgetsTheSort)
{
    add(1, "a");
    model.sort(SizeColumn);
    ASSERT_EQ(model.currentSortColumn(), SizeColumn);
    QSignalSpy checked(&model, &CBaseItemModel::checkedNodesChanged);
    model.setCheckState(song(1), ItemChecked, false);
    model.reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.checkedCount(), 0);
    EXPECT_EQ(model.checkState(song(1)), 0);
    EXPECT_EQ(model.currentSortColumn(), model.defaultSortColumn());
    EXPECT_EQ(checked.count(), 0);
}

TEST_F(SongList, CheckStatesAndCounts)
{
    const CKvID a = add(1, "a");
    const CKvID b = add(2, "b");
    const CKvID locked = add(3, "locked", "", 0, true);
    EXPECT_EQ(model.checkableCount(), 2);
    EXPECT_TRUE(model.hasCheckableItems());

    // Each step: item, state, the checked count afterwards.
    struct Step
    {
        CKvID item;
        int state;
        int count;
    };
    const Step steps[] = {
        {a, ItemChecked, 1},       {a, ItemChecked, 1}, // again: unchanged
        {b, ItemChecked, 2},       {a, ItemUnchecked, 1},     {locked, ItemChecked, 1}, // excluded: nothing changes
        {a, ItemPartlyChecked, 1}, // partly checked is not counted either way
        {a, ItemUnchecked, 1},     {b, ItemPartlyChecked, 0}, {b, ItemChecked, 1},
    };
    for (const Step& step : steps) {
        model.setCheckState(step.item, step.state, false);
        EXPECT_EQ(model.checkedCount(), step.count) << "after setting " << step.state;
    }
    EXPECT_EQ(model.checkState(locked), 0);
    // What the list does not hold cannot be checked; a second addition is no second row.
    model.setCheckState(song(42), ItemChecked, false);
    EXPECT_EQ(model.checkState(song(42)), 0);
    EXPECT_EQ(model.checkedCount(), 1);
    model.addItem(a, false);
    EXPECT_EQ(model.rowCount(), 3);

    QSignalSpy changed(&model, &CBaseItemModel::checkedNodesChanged);
    model.setCheckState(a, ItemChecked, true);
    model.setCheckState(a, ItemUnchecked, false);
    model.setCheckStates({a, b, locked}, ItemChecked);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 2);
    EXPECT_EQ(changed.at(1).at(0).toInt(), 2);

    std::list<CKvID> out{makeId({9})};
    qint64 total = 0;
    model.checkedItems(&out, &total);
    EXPECT_EQ(out, (std::list<CKvID>{makeId({9}), a, b}));

    struct GroupCase
    {
        QVector<CKvID> ids;
        int state;
    };
    model.setCheckState(b, ItemUnchecked, false);
    const CKvID half = add(4, "half");
    model.setCheckState(half, ItemPartlyChecked, false);
    for (const GroupCase& c : {GroupCase{{}, 2}, GroupCase{{a}, 2}, GroupCase{{a, b}, 1}, GroupCase{{b}, 0},
                               GroupCase{{a, half}, 1}, GroupCase{{b, half, b}, 1}, GroupCase{{song(99)}, 0}})
        EXPECT_EQ(model.groupCheckState(c.ids), c.state) << c.ids.size();
}

TEST_F(SongList, CheckedSizesAddUpOnlyWithASizeColumn)
{
    const CKvID a = add(1, "a", "", 1000);
    const CKvID b = add(2, "b", "", 24);
    model.setCheckStates({a, b}, ItemChecked);
    std::list<CKvID> out;
    qint64 total = 5; // the caller's start value stays
    model.checkedItems(&out, &total);
    EXPECT_EQ(total, 1029);
    EXPECT_EQ(model.itemSize(a), 1000);

    CBookListModel books; // no size column
    books.attachViewer(&viewer);
    books.addItem(a, false);
    books.setCheckState(a, ItemChecked, false);
    total = 0;
    books.checkedItems(&out, &total);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(books.itemSize(a), 0);
}

TEST_F(SongList, RemovedItemTakesItsCheckRectangleAndQueuedThumbnailWithIt)
{
    const CKvID a = add(1, "a", "", 10);
    const CKvID b = add(2, "b", "", 20);
    const CKvID c = add(3, "c", "", 30, true);
    model.setCheckStates({a, b}, ItemChecked);
    model.setData(model.index(0, 0), QRect(1, 2, 3, 4), CheckRectRole);
    QPixmapCache::clear();
    for (int row = 0; row < 3; ++row)
        model.thumbnail(model.index(row, 0)); // rows 0, 1, 2 wait for their pictures

    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy refreshed(&model, &CBaseItemModel::notifyUIRefresh);
    QSignalSpy checked(&model, &CBaseItemModel::checkedNodesChanged);
    model.removeItem(model.index(0, 0), a);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(checked.count(), 0);
    EXPECT_EQ(model.checkedCount(), 1);
    std::list<CKvID> out;
    model.checkedItems(&out, nullptr);
    EXPECT_EQ(out, std::list<CKvID>{b});
    EXPECT_EQ(model.checkState(a), 0);

    // The queued rows follow their items: b and c load, nothing loads for a.
    QList<CKvID> loaded;
    viewer.loader = [&](const QModelIndex& index, QPixmap& outPixmap) {
        loaded << index.data(ItemIdRole).value<CKvID>();
        outPixmap = QPixmap(1, 1);
        return true;
    };
    model.loadNextThumbnail();
    model.loadNextThumbnail();
    model.loadNextThumbnail();
    EXPECT_EQ(loaded, (QList<CKvID>{b, c}));

    // Nothing of a comes back with it; the excluded entry of c went with c.
    model.removeItem(model.index(1, 0), c);
    EXPECT_EQ(model.checkableCount(), 1);
    model.addItem(a, false);
    model.addItem(c, false);
    EXPECT_FALSE(model.index(1, 0).data(CheckRectRole).isValid());
    model.setCheckState(c, ItemChecked, false);
    EXPECT_EQ(model.checkState(c), ItemChecked);
    EXPECT_EQ(model.checkableCount(), 3);

    // An item that is not listed removes nothing and announces nothing.
    model.removeItem(model.index(0, 0), song(77));
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(SongList, RemovalFindsTheShownRowWhileDescending)
{
    add(1, "a");
    add(2, "b");
    const CKvID c = add(3, "c");
    model.sort(NameColumn); // ascending
    model.sort(NameColumn); // shown c b a
    ASSERT_EQ(shownItem(0), c);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
    model.removeItem(model.index(0, 0), c);
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    EXPECT_EQ(shownNames(), names("b a"));
    // A stale index still removes the item it names, at its own row.
    model.removeItem(model.index(0, 0), song(1));
    EXPECT_EQ(removed.at(1).at(1).toInt(), 1);
    EXPECT_EQ(shownNames(), names("b"));
}

TEST_F(SongList, ThumbnailsQueueOnceLoadOldestFirstAndSkipRowsScrolledAway)
{
    for (int key = 1; key <= 4; ++key)
        add(key, "n");
    QPixmapCache::clear();
    QList<int> loadedRows;
    viewer.loader = [&](const QModelIndex& index, QPixmap& out) {
        loadedRows << index.row();
        out = QPixmap(3, 3);
        out.fill(Qt::red);
        return true;
    };
    model.thumbnail(model.index(0, 0));
    model.thumbnail(model.index(1, 0));
    model.thumbnail(model.index(0, 0)); // already queued
    model.thumbnail(model.index(3, 0));
    viewer.visibleRows = {1, 3};
    model.loadNextThumbnail(); // row 0 scrolled away: dropped, row 1 loads
    EXPECT_EQ(loadedRows, QList<int>{1});
    model.loadNextThumbnail();
    model.loadNextThumbnail();
    EXPECT_EQ(loadedRows, (QList<int>{1, 3}));

    const QPixmap shown = model.index(1, 0).data(Qt::DecorationRole).value<QPixmap>();
    EXPECT_EQ(shown.size(), QSize(3, 3));
    EXPECT_EQ(shown.toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(loadedRows.size(), 2) << "a cached picture is not loaded again";

    // Row 0 was dropped: painting it again queues it again.
    viewer.visibleRows.clear();
    model.thumbnail(model.index(0, 0));
    model.loadNextThumbnail();
    EXPECT_EQ(loadedRows, (QList<int>{1, 3, 0}));
}

TEST_F(SongList, ResetEmptiesTheThumbnailsOfEveryModel)
{
    add(1, "a");
    CAudioListModel other;
    TableViewer otherViewer;
    other.attachViewer(&otherViewer);
    other.addItem(makeId({2, Songs, 1}), false);
    QPixmapCache::clear();
    for (CAudioListModel* m : {&model, &other}) {
        m->thumbnail(m->index(0, 0));
        m->loadNextThumbnail();
    }
    const QString key = other.keyOf(makeId({2, Songs, 1}));
    QPixmap cached;
    ASSERT_TRUE(QPixmapCache::find(key, &cached));
    model.reset();
    EXPECT_FALSE(QPixmapCache::find(key, &cached));
}

// Lists are reset more often than Qt's cache sweeps the keys of dropped
// pictures (every 30 s): the sweep must still free them, or a program
// whose lists refresh again and again grows by every key for good.
TEST_F(SongList, ResetLeavesNoKeysOfDroppedPicturesBehind)
{
    const auto heapMiB = [] { return static_cast<double>(heapBytesInUse()) / (1024 * 1024); };
    QPixmap picture(1, 1);
    picture.fill(Qt::gray);
    const double before = heapMiB();
    const auto keyOf = [](int i) { return QStringLiteral("a picture the reset drops, number %1").arg(i); };
    for (int i = 0; i < 20000; ++i)
        QPixmapCache::insert(keyOf(i), picture);
    ASSERT_GT(heapMiB(), before + 2) << "20000 keys take room";
    model.reset();
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find(keyOf(19999), &cached));
    EXPECT_TRUE(testsupport::waitUntil([&] { return heapMiB() < before + 1; }, 60000))
        << "still held: " << heapMiB() - before << " MiB";
}

TEST_F(SongList, RolesOfRows)
{
    const CKvID a = add(1, "a", "Anna");
    const QModelIndex first = model.index(0, ArtistColumn);
    EXPECT_EQ(first.data(ItemIdRole).value<CKvID>(), a);
    EXPECT_EQ(first.data(Qt::ToolTipRole).toString(), QStringLiteral("Anna"));
    EXPECT_FALSE(first.data(Qt::DisplayRole).isValid()) << "the views draw the texts";
    for (int role : {CheckRectRole, DeleteRectRole, DetailRectRole}) {
        EXPECT_FALSE(first.data(role).isValid());
        EXPECT_FALSE(model.setData(first, QRect(role, 0, 5, 5), role));
        EXPECT_EQ(first.data(role).toRect(), QRect(role, 0, 5, 5));
    }
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setData(first, QRect(), CheckRectRole);
    EXPECT_EQ(changed.count(), 0) << "painting stores rectangles without repainting";

    // Flat: row as internal id whatever the parent, no parent, no rows below a row.
    const QModelIndex odd = model.index(5, 2, first);
    EXPECT_EQ(odd.internalId(), 5u);
    EXPECT_FALSE(model.parent(odd).isValid());
    EXPECT_EQ(model.rowCount(first), 0);
    EXPECT_FALSE(model.index(3, 0).data(ItemIdRole).value<CKvID>().size());
}

TEST_F(SongList, AddingAnnouncesAndScrollsEveryViewToTheTop)
{
    TableViewer grid(false);
    model.attachViewer(&grid);
    QSignalSpy refreshed(&model, &CBaseItemModel::notifyUIRefresh);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.addItems({song(1), song(2), song(3)}, false);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(viewer.scrollsToTop, 1);
    EXPECT_EQ(grid.scrollsToTop, 1);
    EXPECT_EQ(model.itemIds(), (QVector<CKvID>{song(1), song(2), song(3)}));

    // The first visible viewer is active; cells come from the list viewer.
    viewer.visible = false;
    EXPECT_EQ(model.activeViewer(), &grid);
    EXPECT_EQ(model.listViewer(), &viewer);
    grid.visible = false;
    EXPECT_EQ(model.activeViewer(), &grid) << "none visible: the last attached";
    model.detachViewer(&grid);
    EXPECT_EQ(model.activeViewer(), &viewer);
}

// A list filled anew keeps the listing's vector itself when no item repeats
// and each item once when some do; checks and removals still find every item.
TEST_F(SongList, AFillSharesTheListingAndKeepsEachItemOnce)
{
    QVector<CKvID> listed;
    for (int key = 1; key <= 5000; ++key)
        listed.append(song(key));
    model.addItems(listed, false);
    EXPECT_EQ(model.rowCount(), 5000);
    EXPECT_EQ(model.itemIds().constData(), listed.constData()) << "the rows share the listing";
    EXPECT_EQ(model.checkState(song(4000)), ItemUnchecked);
    model.setCheckState(song(4000), ItemChecked, false);
    model.setCheckState(song(6000), ItemChecked, false);
    EXPECT_EQ(model.checkedCount(), 1);
    EXPECT_EQ(model.checkState(song(4000)), ItemChecked);
    model.removeItem(QModelIndex(), song(4000));
    EXPECT_EQ(model.checkedCount(), 0);
    EXPECT_EQ(model.rowCount(), 4999);

    model.reset();
    QVector<CKvID> repeated = listed;
    repeated.insert(10, song(3));
    repeated.append(song(5000));
    model.addItems(repeated, false);
    EXPECT_EQ(model.itemIds(), listed);
    model.addItems({song(5001), song(2)}, false);
    EXPECT_EQ(model.rowCount(), 5001);
}

TEST(ItemModel, ThumbnailKeysTellDevicesCategoriesAndAlbumsApart)
{
    CPhotoListModel model;
    const CKvID ids[] = {makeId({1, 17, 65069}), makeId({2, 17, 65069}), makeId({1, 13, 65069}),
                         makeId({1, 11, 12, 65069}), makeId({1, 11, 13, 65069})};
    QSet<QString> keys;
    for (const CKvID& id : ids)
        keys.insert(model.keyOf(id));
    EXPECT_EQ(keys.size(), 5);
    EXPECT_EQ(model.keyOf(makeId({1, 17, 65069})), model.keyOf(makeId({1, 17, 65069})));
    EXPECT_FALSE(model.keyOf(CKvID()).isNull());
}

// Default pictures in distinct colours, to tell which one a model shows.
class DefaultPictures : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* files[] = {"default_photo",        "bg_video",         "bg_audio",
                               "default_recentdelete", "bg_podcast_audio", "bg_podcast_mov"};
        for (int i = 0; i < 6; ++i)
            res.addImage(QStringLiteral("tableList/%1.png").arg(QLatin1String(files[i])), colours[i], 20, 10);
    }

    QColor colourOf(const QPixmap& pixmap) const { return pixmap.toImage().pixelColor(70, 70); }

    PlaceholderRes res;
    const QColor colours[6] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
};

TEST_F(DefaultPictures, KindsAndTheirPictures)
{
    CAudioListModel model;
    EXPECT_EQ(model.defaultPixmap(0).size(), QSize(140, 140));
    struct Case
    {
        int kind;
        int colour;
    };
    for (const Case& c : {Case{0, 0}, Case{-3, 0}, Case{12, 0}, Case{10, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0},
                          Case{4, 3}, Case{5, 0}, Case{6, 1}, Case{7, 0}, Case{8, 4}, Case{9, 5}})
        EXPECT_EQ(colourOf(model.defaultPixmap(c.kind)), colours[c.colour]) << c.kind;

    model.setDefaultPixmapKind(9);
    model.setDefaultPixmapKind(10);
    model.setDefaultPixmapKind(-1);
    EXPECT_EQ(model.defaultPixmapKind(), 9);

    // Filling sets the kind from the category of the first item; nothing for no items.
    CAudioListModel songs;
    songs.addItems({}, false);
    EXPECT_EQ(songs.defaultPixmapKind(), 0);
    songs.addItems({song(1)}, false);
    EXPECT_EQ(songs.defaultPixmapKind(), 2);
    CPhotoListModel albums;
    albums.addItems({makeId({1, 11, 35})}, false);
    EXPECT_EQ(albums.defaultPixmapKind(), 4);
}

TEST_F(DefaultPictures, ShownWhileLoadingByCategoryAndAlbum)
{
    CPhotoListModel model;
    TableViewer viewer(false);
    model.attachViewer(&viewer);
    model.addItems({makeId({1, 17, 1}), makeId({1, 11, 13}), makeId({1, 11, 35})}, false);
    QPixmapCache::clear();
    EXPECT_EQ(colourOf(model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>()), colours[0]);
    EXPECT_EQ(colourOf(model.index(2, 0).data(Qt::DecorationRole).value<QPixmap>()), colours[3]);

    // A picture that could not be read shows the model's default.
    model.setDefaultPixmapKind(1);
    viewer.loader = [](const QModelIndex&, QPixmap& out) {
        out = QPixmap();
        return true;
    };
    model.loadNextThumbnail();
    EXPECT_EQ(colourOf(model.index(0, 0).data(Qt::DecorationRole).value<QPixmap>()), colours[1]);

    // Category pictures: none for notes and books.
    CNotesListModel notes;
    TableViewer noteViewer;
    notes.attachViewer(&noteViewer);
    notes.addItem(makeId({1, 26, 4}), false);
    EXPECT_TRUE(notes.categoryPixmap(notes.index(0, 0)).isNull());
    EXPECT_EQ(colourOf(model.categoryPixmap(model.index(2, 0))), colours[3]);
}

TEST_F(DefaultPictures, OneSetServesEveryModel)
{
    CAudioListModel songs;
    CVedioListModel videos;
    for (int kind = 0; kind < CBaseItemModel::DefaultPixmapCount; ++kind)
        EXPECT_EQ(songs.defaultPixmap(kind).cacheKey(), videos.defaultPixmap(kind).cacheKey()) << kind;
}

TEST(BaseItemModel, CacheLimitIsSetForAllModels)
{
    QPixmapCache::setCacheLimit(10);
    CAudioListModel model;
    EXPECT_EQ(QPixmapCache::cacheLimit(), 32768);
}

} // namespace
