/*
 * Compares the tables that describe data types and categories with a second copy written out here
 * by number, so a changed value has to be changed in both places. The type and category tests look
 * up each expected row by its number and compare it field by field, while the list tests check the
 * orders derived from the places in those rows. The last part tests the table of classes per kind
 * with small classes of its own, both its check for completeness and the making of objects from
 * it.
 */
#include "core/controller/CategoryTraits.h"

#include "DataTypeTable.h"

#include <gtest/gtest.h>

#include <QString>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

// Every row against the published tables, written out by number: the
// category of a type, the button of the category page that counts it and
// its place there, the 1-Click group and tile place (and whether the PC
// fills it), the transfer panel's group, the tool-bar mask with its
// selection-dependent buttons, the default view (0 unset, 1 list, 2 icon),
// the place among importable types, the usage code, the picture stem, the
// backup and iCloud flags, and the page and model classes.
struct Expected
{
    // The category and the two groups are separate numbers because a type can be shown under a
    // heading other than its own category. Type 22 belongs to category 39 but sits in group 48 on
    // both pages; type 28 has its own button, 44, and yet its tile is in group 48.
    int category;
    int gridGroup;
    // Places count from 1 within a group, and 0 keeps the type out of that group's list. Type 0
    // has 0 here and tile place 1, so it has a tile but no entry on the category page.
    int gridPlace;
    int oneClickGroup;
    int oneClickPlace;
    bool fromPc;
    int viewGroup;
    int mask;
    // Compared as a whole array, so the order counts and unused slots must be 0. Type 14 has
    // 0x4000 before 0x400, type 30 the reverse.
    std::array<int, 4> selection;
    int view;
    // Runs from 1 to 17 over all importable types without regard to category; 0 means not
    // importable, and those rows have no import name either.
    int importPlace;
    const char* importName;
    // Independent of the import place: types 12, 13 and 15 cannot be imported but still carry 21,
    // and types 0 and 3 share 11.
    int usage;
    const char* icon;
    bool backup;
    bool cloud;
    DetailPageKind page;
    ItemModelKind model;
};

using P = DetailPageKind;
using M = ItemModelKind;

// These buttons need not all be in the row's mask. Types 1, 2 and 4 use this set with the mask
// 0x154544, which lacks 0x10, while types 0 and 3 have 0x154554, which contains it. The mask and
// the buttons are therefore compared separately.
const std::array<int, 4> kSong{0x4000, 0x400, 0x100, 0x10};
const std::array<int, 4> kItem{0x4000, 0x400, 0x100, 0};
// Not only for rows with an empty mask: type 11 has the mask 0x15544 and still no button that
// depends on the selection.
const std::array<int, 4> kNone{0, 0, 0, 0};

const std::map<int, Expected>& expectedRows()
{
    // Holds one row for each type from 0 to 30 without a gap, including types that no page shows.
    // The size comparison in the test relies on that.
    static const std::map<int, Expected> rows{
        {0,
         {35, 35, 0, 35, 1, true, 3, 0x154554, kSong, 1, 11, "Music", 11, nullptr, false, false, P::Media, M::Audio}},
        {1,
         {35, 35, 3, 35, 3, false, 3, 0x154544, kSong, 1, 12, "Ringtone", 12, "ringtone", false, false, P::Media,
          M::Audio}},
        {2,
         {35, 35, 4, 35, 4, false, 3, 0x154544, kSong, 1, 13, "Audiobook", 13, "audiobook", false, false, P::Media,
          M::Audio}},
        {3,
         {35, 35, 1, 35, 0, false, 3, 0x154554, kSong, 1, 14, "Music", 11, "music", false, false, P::Playlist,
          M::Audio}},
        {4,
         {35, 35, 2, 35, 2, false, 3, 0x154544, kSong, 1, 15, "Voice Memo", 14, "vociememo", false, false, P::Media,
          M::Audio}},
        {5, {36, 36, 1, 36, 1, true, 2, 0x154544, kItem, 2, 8, "Movie", 31, "movie", false, false, P::Media, M::Video}},
        {6, {36, 36, 0, 36, 0, false, 2, 0x154544, kItem, 0, 0, nullptr, 0, nullptr, false, false, P::Media, M::Video}},
        {7,
         {36, 36, 2, 36, 2, false, 2, 0x154544, kItem, 2, 9, "TV Show", 33, "tvshow", false, false, P::Media,
          M::Video}},
        {8,
         {36, 36, 3, 36, 3, false, 2, 0x154544, kItem, 2, 10, "Music Video", 32, "music_video", false, false, P::Media,
          M::Video}},
        {9, {36, 36, 0, 36, 0, false, 2, 0x154544, kItem, 0, 0, nullptr, 0, nullptr, false, false, P::Media, M::Video}},
        {10,
         {36, 36, 0, 36, 0, false, 2, 0x154544, kItem, 0, 0, nullptr, 0, nullptr, false, false, P::Media, M::Video}},
        {11,
         {37, 37, 2, 37, 2, false, 1, 0x15544, kNone, 0, 7, "Album", 22, "album", false, false, P::Album, M::Photo}},
        {12,
         {37, 37, 0, 37, 0, false, 1, 0x14544, kItem, 0, 0, nullptr, 21, nullptr, false, false, P::Photo, M::Photo}},
        {13,
         {37,
          37,
          0,
          37,
          0,
          false,
          1,
          0x14404,
          {0x4000, 0, 0, 0},
          0,
          0,
          nullptr,
          21,
          nullptr,
          false,
          false,
          P::Photo,
          M::Photo}},
        {14,
         {36,
          36,
          0,
          36,
          0,
          false,
          2,
          0x154404,
          {0x4000, 0x400, 0, 0},
          0,
          0,
          nullptr,
          0,
          nullptr,
          false,
          false,
          P::Media,
          M::Video}},
        {15,
         {37,
          37,
          0,
          37,
          0,
          false,
          1,
          0x14404,
          {0x4000, 0, 0, 0},
          0,
          0,
          nullptr,
          21,
          nullptr,
          false,
          false,
          P::Photo,
          M::Photo}},
        {16,
         {37, 37, 0, 37, 0, false, 1, 0x154544, kItem, 0, 0, nullptr, 0, nullptr, false, false, P::Photo, M::Photo}},
        {17, {37, 37, 1, 37, 1, true, 1, 0x14544, kItem, 0, 6, "Photo", 21, "photo", false, false, P::Photo, M::Photo}},
        {18, {37, 37, 0, 37, 0, false, 1, 0, kNone, 0, 0, nullptr, 0, nullptr, false, false, P::None, M::Photo}},
        {19, {37, 37, 0, 37, 0, false, 1, 0, kNone, 0, 0, nullptr, 0, nullptr, false, false, P::None, M::Photo}},
        {20, {20, 20, 0, 20, 0, false, 5, 0, kNone, 0, 0, nullptr, 0, nullptr, false, false, P::None, M::None}},
        {21, {21, 21, 0, 21, 0, false, 5, 0, kNone, 0, 0, nullptr, 0, nullptr, false, false, P::None, M::None}},
        {22, {39, 48, 1, 48, 5, true, 0, 0x14544, kItem, 0, 5, "Book", 81, nullptr, false, false, P::List, M::Book}},
        {23, {40, 40, 1, 40, 0, false, 5, 0x14544, kItem, 0, 16, "App", 6, nullptr, false, false, P::List, M::App}},
        {24,
         {41, 41, 1, 48, 4, false, 0, 0x154544, kItem, 2, 17, "Podcast", 7, nullptr, false, false, P::Podcast,
          M::Podcast}},
        {25, {25, 25, 0, 25, 0, false, 5, 0, kNone, 0, 0, nullptr, 0, nullptr, false, false, P::None, M::None}},
        {26, {42, 48, 2, 48, 3, false, 0, 0x15544, kItem, 0, 3, "Note", 82, nullptr, false, true, P::Note, M::Notes}},
        {27,
         {43,
          48,
          3,
          48,
          6,
          false,
          0,
          0x10404,
          {0x400, 0, 0, 0},
          0,
          4,
          "Voice Mail",
          83,
          nullptr,
          true,
          false,
          P::NeedBackup,
          M::VoiceMail}},
        {28,
         {44,
          44,
          1,
          48,
          2,
          false,
          0,
          0x10404,
          {0x400, 0, 0, 0},
          0,
          2,
          "Message",
          5,
          nullptr,
          true,
          false,
          P::NeedBackup,
          M::Messages}},
        {29,
         {45, 45, 1, 48, 1, true, 0, 0x15544, kItem, 0, 1, "Contact", 4, nullptr, false, true, P::Contact,
          M::Contacts}},
        {30,
         {46,
          46,
          0,
          46,
          0,
          false,
          0,
          0x14404,
          {0x400, 0x4000, 0, 0},
          0,
          0,
          nullptr,
          0,
          nullptr,
          false,
          false,
          P::None,
          M::Calendar}},
    };
    return rows;
}

// Gives a null pointer a text of its own. QString treats a null and an empty string as equal, so
// without this a missing name would pass for an empty one; category 47 has both, an empty name and
// no display name.
QString text(const char* value)
{
    return value ? QString::fromLatin1(value) : QStringLiteral("<none>");
}

TEST(CategoryTraits, EveryRowMatchesThePublishedTables)
{
    // The loop only visits expected rows, so this comparison is what notices an extra row in the
    // real table.
    ASSERT_EQ(categoryTraitsTable().size(), expectedRows().size());
    for (const auto& [type, want] : expectedRows()) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        const CategoryTraits* row = categoryTraits(type);
        // Stops the test at a missing row, because the lines below read through the pointer.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->type, type);
        EXPECT_EQ(row->category, want.category);
        EXPECT_EQ(row->gridGroup, want.gridGroup);
        EXPECT_EQ(row->gridPlace, want.gridPlace);
        EXPECT_EQ(row->oneClickGroup, want.oneClickGroup);
        EXPECT_EQ(row->oneClickPlace, want.oneClickPlace);
        EXPECT_EQ(row->oneClickFromPc, want.fromPc);
        EXPECT_EQ(static_cast<int>(row->viewGroup), want.viewGroup);
        EXPECT_EQ(row->toolBarMask, want.mask);
        EXPECT_EQ(row->selectionButtons, want.selection);
        EXPECT_EQ(static_cast<int>(row->defaultView), want.view);
        EXPECT_EQ(row->importPlace, want.importPlace);
        EXPECT_EQ(text(row->importName), text(want.importName));
        // The filter's content is not compared, only that it is present exactly when there is an
        // import name.
        EXPECT_EQ(row->importFilter == nullptr, want.importName == nullptr);
        EXPECT_EQ(row->usageCode, want.usage);
        EXPECT_EQ(text(row->iconStem), text(want.icon));
        // The backup and iCloud flags are not part of the traits row; they come from the library's
        // own facts about the type.
        EXPECT_EQ(kvcore::dataTypeFacts(type)->backupBased, want.backup);
        EXPECT_EQ(!kvcore::dataTypeFacts(type)->iCloud.empty(), want.cloud);
        EXPECT_EQ(row->page, want.page);
        EXPECT_EQ(row->model, want.model);
    }
}

TEST(CategoryTraits, NoRowOutsideTheDataTypes)
{
    // 31 is the first number after the last type. 35 and 48 are valid as category or group numbers
    // and must still not be found as types.
    for (int type : {-1, 31, 32, 33, 34, 35, 48})
        EXPECT_EQ(categoryTraits(type), nullptr) << type;
}

TEST(CategoryTraits, OrderedListsFollowThePlaces)
{
    // The lists follow the place and not the type number: in group 35 type 3 has place 1, type 4
    // place 2, type 1 place 3 and type 2 place 4. Type 0 has place 0 and drops out.
    const QVector<int> audio{3, 4, 1, 2};
    const QVector<int> picture{17, 11};
    const QVector<int> video{5, 7, 8};
    const QVector<int> more{22, 26, 27};
    EXPECT_EQ(gridTypes(35), audio);
    EXPECT_EQ(gridTypes(37), picture);
    EXPECT_EQ(gridTypes(36), video);
    EXPECT_EQ(gridTypes(48), more);
    EXPECT_EQ(gridTypes(45), QVector<int>{29});
    // Type 30 is in group 46 but at place 0, so the group exists and its list is empty.
    EXPECT_EQ(gridTypes(46), QVector<int>{});

    const QVector<int> moreTiles{29, 28, 26, 24, 22, 27};
    // The same order as the full list, reduced to the types the PC can fill: 29 at place 1 and 22
    // at place 5 keep their order and the rest drop out.
    const QVector<int> moreFromPc{29, 22};
    const QVector<int> audioTiles{0, 4, 1, 2};
    EXPECT_EQ(oneClickTiles(48, false), moreTiles);
    EXPECT_EQ(oneClickTiles(48, true), moreFromPc);
    EXPECT_EQ(oneClickTiles(35, false), audioTiles);
    EXPECT_EQ(oneClickTiles(35, true), QVector<int>{0});

    // This order crosses the categories: 29 has import place 1 and 24 has 17. The two shorter
    // lists below agree with it, as 28 at place 2 comes before 27 at place 4, and 29 at place 1
    // before 26 at place 3.
    const QVector<int> importable{29, 28, 26, 27, 22, 17, 11, 5, 7, 8, 0, 1, 2, 3, 4, 23, 24};
    EXPECT_EQ(importableTypes(), importable);
    EXPECT_EQ(backupBasedTypes(), (QVector<int>{28, 27}));
    EXPECT_EQ(cloudSyncedTypes(), (QVector<int>{29, 26}));
}

// Every category row against the published tables, by number: the
// untranslated and the shown name, the type its page opens with (33 for
// none), the file filter (the picture and audio filters keep their mistyped
// pattern, the intended one after it), the items' default thumbnail, the
// category page's button (name, header picture, large picture) and the
// 1-Click tile group (name, picture stem, completion frames).
struct ExpectedCategory
{
    // The names are separate fields because they differ within a row: category 37 is "Picture"
    // here and "Photo" on its button and tile, and 48 has an empty name but is shown as "More".
    const char* name;
    const char* displayName;
    // Where it is not 33, the type belongs to the same category in the table of types, as 23 does
    // to 40 and 3 to 35. Category 36 has types and still opens with none.
    int defaultType;
    const char* filter;
    DefaultPicture picture;
    const char* buttonName;
    const char* buttonIcon;
    const char* buttonLargeIcon;
    // The three tile fields are set together, and only for 35, 36, 37 and 48, the groups that have
    // tiles in the table of types.
    const char* tileName;
    const char* tileStem;
    const char* tileCompletion;
};

using Pic = DefaultPicture;

const std::map<int, ExpectedCategory>& expectedCategories()
{
    // Holds the numbers 34 to 48 without a gap, including rows that have no button and no tile.
    static const std::map<int, ExpectedCategory> rows{
        {34, {"More", nullptr, 33, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {35,
         {"Audio", "Audio", 3, "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.rm;*.wav;*.wma;*.mdi;*.mid;*.aac", Pic::Audio, "Audio",
          "audio_h", "ic_audio", "Audio", "audio", "transfer/audio_complete/audio00"}},
        {36,
         {"Video", "Video", 33, "*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv", Pic::Video, "Video", "video_h",
          "ic_video", "Video", "video", "transfer/vide_complete/video00"}},
        {37,
         {"Picture", "Picture", 33, "*.jpg;*.bmp;*.icon;*.ico;*.tiff;*.png;*.gif", Pic::Album, "Photo", "graphic_h",
          "ic_graphic", "Photo", "photo", "transfer/photo_complete/photo00"}},
        {38, {"Bookmark", "Bookmark", 33, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {39, {"Book", "Book", 33, "*.pdf;*.epub", Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {40, {"App", "App", 23, nullptr, Pic::None, "App", "app_stores", nullptr, nullptr, nullptr, nullptr}},
        {41,
         {"Podcast", "Podcast", 24, nullptr, Pic::Podcast, "Podcast", "podcasts", nullptr, nullptr, nullptr, nullptr}},
        {42, {"Note", "Note", 26, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {43,
         {"Voice Mail", "Voice Mail", 27, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {44, {"Message", "Message", 28, nullptr, Pic::None, "Message", "messages", nullptr, nullptr, nullptr, nullptr}},
        {45, {"Contact", "Contact", 29, nullptr, Pic::None, "Contact", "contacts", nullptr, nullptr, nullptr, nullptr}},
        {46, {"Calendar", nullptr, 30, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {47, {"", nullptr, 33, nullptr, Pic::None, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}},
        {48,
         {"", "More", 33, nullptr, Pic::None, "More", "mores", nullptr, "More", "other",
          "transfer/other_complete/other00"}},
    };
    return rows;
}

TEST(CategoryTraits, EveryCategoryRowMatchesThePublishedTables)
{
    // Catches a row added to the real table but not here, which the loop over the expected rows
    // would miss.
    ASSERT_EQ(categoryFactsTable().size(), expectedCategories().size());
    for (const auto& [category, want] : expectedCategories()) {
        SCOPED_TRACE(testing::Message() << "category " << category);
        const CategoryFacts* row = categoryFacts(category);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->category, category);
        EXPECT_EQ(text(row->name), text(want.name));
        EXPECT_EQ(text(row->displayName), text(want.displayName));
        EXPECT_EQ(row->defaultType, want.defaultType);
        EXPECT_EQ(text(row->fileFilter), text(want.filter));
        EXPECT_EQ(row->picture, want.picture);
        EXPECT_EQ(text(row->buttonName), text(want.buttonName));
        EXPECT_EQ(text(row->buttonIcon), text(want.buttonIcon));
        EXPECT_EQ(text(row->buttonLargeIcon), text(want.buttonLargeIcon));
        EXPECT_EQ(text(row->tileName), text(want.tileName));
        EXPECT_EQ(text(row->tileStem), text(want.tileStem));
        EXPECT_EQ(text(row->tileCompletion), text(want.tileCompletion));
    }
}

TEST(CategoryTraits, NoCategoryRowOutsideTheCategories)
{
    // The values lie on both sides of the range 34 to 48: 33, which marks "no type", is just below
    // it and 49 just above. 0 and 30 are valid data types but not categories.
    for (int category : {-1, 0, 30, 33, 49, 5120})
        EXPECT_EQ(categoryFacts(category), nullptr) << category;
}

TEST(CategoryTraits, AllFilesJoinBookPictureVideoAndAudio)
{
    // These are the four categories that have a file filter in the rows above. The order is part
    // of the expectation, and it is not the numeric one.
    EXPECT_EQ(allFilesCategories(), (QVector<int>{39, 37, 36, 35}));
}

// The tables of classes per kind, on kinds of their own.
enum class Shape : int
{
    // None is 0 and Count is 4, so the real kinds are 1 to 3 and a complete table has three
    // entries.
    None,
    Square,
    Circle,
    Star,
    Count
};

// The virtual destructor is required because the test deletes the made objects through this base.
// The size starts at 0, so a 7 can only have come from the constructor's argument.
struct Figure
{
    virtual ~Figure() = default;
    virtual Shape shape() const = 0;
    int size = 0;
};

// Reports its template argument as its shape, which lets a test tell from the object alone which
// class the table has made.
template <Shape S>
struct ShapeFigure : Figure
{
    explicit ShapeFigure(int figureSize) { size = figureSize; }
    Shape shape() const override { return S; }
};

using FigureClass = KindClass<Shape, Figure, int>;
using FigureTable = std::array<FigureClass, 3>;

// The entry for a kind stands one place before its number, since None has no entry: Square is 1
// and stands at index 0, Star is 3 and stands at index 2.
constexpr FigureTable kInOrder{{
    FigureClass::of<ShapeFigure<Shape::Square>>(Shape::Square),
    FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
    FigureClass::of<ShapeFigure<Shape::Star>>(Shape::Star),
}};
// A constant expression in every build, also where the undefined-behaviour
// checks keep a function's address from being compared at compile time.
static_assert(coversEveryKindInOrder(kInOrder));

// Each wrong table breaks one aspect of the rule, so a check that looked only at the size or only
// at the kinds present would let at least one of them through.
TEST(KindClassTable, AcceptsOnlyEveryKindAfterNoneInOrder)
{
    constexpr FigureTable swapped{{
        FigureClass::of<ShapeFigure<Shape::Square>>(Shape::Square),
        FigureClass::of<ShapeFigure<Shape::Star>>(Shape::Star),
        FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
    }};
    // The size is right and the kinds never go down, but Star is missing. A check for ascending
    // order has to be strict to refuse this one.
    constexpr FigureTable twice{{
        FigureClass::of<ShapeFigure<Shape::Square>>(Shape::Square),
        FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
        FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
    }};
    constexpr std::array<FigureClass, 2> missingLast{{
        FigureClass::of<ShapeFigure<Shape::Square>>(Shape::Square),
        FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
    }};
    // The three real kinds are complete and in order here, so only the extra entry in front can be
    // the reason for refusal. None has no class of its own, hence the borrowed Square.
    constexpr std::array<FigureClass, 4> withNone{{
        FigureClass::of<ShapeFigure<Shape::Square>>(Shape::None),
        FigureClass::of<ShapeFigure<Shape::Square>>(Shape::Square),
        FigureClass::of<ShapeFigure<Shape::Circle>>(Shape::Circle),
        FigureClass::of<ShapeFigure<Shape::Star>>(Shape::Star),
    }};
    const std::array<std::pair<const char*, bool>, 5> cases{{
        {"in order", coversEveryKindInOrder(kInOrder)},
        {"swapped", coversEveryKindInOrder(swapped)},
        {"a kind twice", coversEveryKindInOrder(twice)},
        {"last kind missing", coversEveryKindInOrder(missingLast)},
        {"an entry for None", coversEveryKindInOrder(withNone)},
    }};
    // Only the first case may pass. The std::string makes this a comparison of the text; two plain
    // literals would be compared by address.
    for (const auto& [name, covers] : cases)
        EXPECT_EQ(covers, name == std::string("in order")) << name;
}

TEST(KindClassTable, MakesTheClassOfEachKind)
{
    for (Shape shape : {Shape::Square, Shape::Circle, Shape::Star}) {
        // make() hands over a new object that the caller owns. Its reported shape shows both that
        // the lookup found the right entry and that the entry is tied to the right class.
        const std::unique_ptr<Figure> figure(entryOfKind(kInOrder, shape).make(7));
        EXPECT_EQ(figure->shape(), shape) << static_cast<int>(shape);
        EXPECT_EQ(figure->size, 7) << "the arguments reach the constructor";
    }
}

} // namespace
