// The view object over a folder device: cell values and texts of every
// column kind, the caches, name cells with icons, check counts sent to the
// device controller, and the item roles that read the device.

#include "ContentFixtures.h"
#include "ControllerHarness.h"
#include "DataType.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/text/DisplayText.h"
#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using contenttest::pngBytes;
using contenttest::TestItemView;
using controllertest::makeId;

namespace {

// Sets views and their list models over a device kept in a folder and compares the cells, texts,
// pictures, check counts and item roles they give. The fixture fills the device, starts the
// harness, writes the pictures and loads the message backup; viewOf then joins a model, its items
// and a view of one category. The view reads through DevBridge calls that the harness records, so
// a test clears the record first and looks for new calls to tell a cached answer from a device
// read. Cached cells outlive changes on the device until clearCaches, so the order of calls within
// a test matters.
constexpr int Device = 1;
constexpr int Songs = DT_MusicAllSong;
constexpr int Playlists = DT_Music;
constexpr int Movies = DT_Movies;
constexpr int Albums = DT_Album;
constexpr int Photos = DT_Photo;
constexpr int Podcasts = DT_PodCast;
constexpr int Notes = DT_Note;
constexpr int Messages = DT_Message;
constexpr int Contacts = DT_Contact;

// A model whose columns the test gives.
class CustomColumns : public CHeaderListModel
{
public:
    explicit CustomColumns(QVector<HeaderColumnInfo> table) : m_table(std::move(table)) { }

protected:
    // Being virtual, this is not reached by a call from the base class's constructor, so the
    // columns are there only once m_table is set.
    void setupColumns(QVector<HeaderColumnInfo>& columns) const override { columns = m_table; }

private:
    QVector<HeaderColumnInfo> m_table;
};

HeaderColumnInfo columnOf(int kind, std::list<std::wstring> keys)
{
    return CHeaderListModel::column(kind, QStringLiteral("c"), std::move(keys));
}

// A cell of every column kind with its value and text.
struct ColumnCase
{
    const char* what;
    int type;
    int key;
    HeaderColumnInfo column;
    // The type counts as well as the content: expectValue compares user types first, so a size has
    // to be written as qlonglong(2048), not as an int.
    QVariant value;
    QString text;
};

// One device with an item of every kind the lists show.
class ViewObjTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::FixtureDevice& phone = h.addDevice(Device);
        // The photo's own file is red and its PICTURE is green, so a test can tell from the colour
        // which of the two a cell was made from.
        photo = phone.addMedia(Photos, "red.png", pngBytes({640, 480}, Qt::red),
                               {{"A_CTIME", "int64", "1500000000"},
                                {"A_WIDTH", "int32", "640"},
                                {"A_HEIGTH", "int32", "480"},
                                {"PICTURE", "file", "pictures/square.png"}});
        smallPhoto = phone.addMedia(Photos, "small.png", pngBytes({100, 50}, Qt::blue),
                                    {{"PICTURE", "file", "pictures/small.png"}});
        // 2048 bytes give the text "2.00 KB". The blanks and the tab in the singer are there to be
        // simplified away. 3725000 ms are 3600 + 120 + 5 seconds, shown as 01:02:05.
        song = phone.addMedia(Songs, "song.mp3", std::string(2048, 'x'),
                              {{"ATT_SINGER", "text", "  Anna \t Berg "}, {"ATT_TRACKLENGTH", "int64", "3725000"}});
        // Has no track length, which makes it the case of a number that cannot be read. Its 1000
        // bytes and the 2048 of the first song add up to the 3048 expected of checked items.
        otherSong = phone.addMedia(Songs, "other.mp3", std::string(1000, 'y'));
        note = phone.addRecord(Notes, {{"SUBJECT", "text", "Shopping"},
                                       {"CONTENT", "text", "<div>Hello</div><div>big&nbsp; world</div>"},
                                       {"DATE_CREATED", "int64", "1400000000"}});
        anna = phone.addRecord(
            Contacts,
            {{"FIRST_NAME", "text", "Anna"}, {"LAST_NAME", "text", "Berg"}, {"IMAGE", "file", "pictures/anna.png"}});
        // The order of the two numbers matters: 111 is the first child and 222 the last, and the
        // child columns are told apart by them.
        phone.addRecord(Contacts, {{"TYPE", "text", "home"}, {"VALUE", "text", "111"}}, anna, "PHONE_NUMBER");
        phone.addRecord(Contacts, {{"TYPE", "text", "work"}, {"VALUE", "text", "222"}}, anna, "PHONE_NUMBER");
        solo = phone.addContact("Solo", "");
        thread = phone.addRecord(Messages, {{"IDENTIFIER", "text", "+49 555"}});
        // The later date is added last, so a column that takes the last child must give
        // 1500000000.
        phone.addRecord(Messages, {{"DATE", "int64", "1400000000"}, {"TEXT", "text", "first"}}, thread, "MESSAGE");
        phone.addRecord(Messages, {{"DATE", "int64", "1500000000"}, {"TEXT", "text", "last"}}, thread, "MESSAGE");
        album = phone.addRecord(Albums, {{"A_NAME", "text", "Trip"}, {"PICTURE", "file", "pictures/square.png"}}, 0, {},
                                true);
        episode = phone.addMedia(Podcasts, "episode.mp4", "video");
        talk = phone.addMedia(Podcasts, "talk.mp3", "audio");
        clip = phone.addMedia(Movies, "clip.mp4", "video");
        // Stored with characters that show nothing or turn the text around.
        disguised = phone.addMedia(
            Movies, "disguised.mp4", "video",
            {{"A_NAME", "text", "Holiday\u202Egpj.exe"}, {"ATT_SINGER", "text", "\u200BZero\u2060 Width\u2066"}});
        h.start();
        // PICTURE and IMAGE paths are relative to the folder of the item's own category, so
        // square.png is written once for the photos and once for the albums.
        testsupport::writeFileBytes(phone.categoryFolder(Photos) / "pictures/square.png",
                                    pngBytes({300, 300}, Qt::green));
        testsupport::writeFileBytes(phone.categoryFolder(Photos) / "pictures/small.png", pngBytes({100, 50}, Qt::blue));
        testsupport::writeFileBytes(phone.categoryFolder(Albums) / "pictures/square.png",
                                    pngBytes({300, 300}, Qt::green));
        testsupport::writeFileBytes(phone.categoryFolder(Contacts) / "pictures/anna.png",
                                    pngBytes({100, 100}, Qt::yellow));
        h.step();
        // Messages come from the backup, which is loaded first.
        ASSERT_EQ(DevBridge_LoadCategory(root(Messages), CKvID(1070)), 0u);
    }

    static CKvID item(int type, int key) { return makeId({Device, type, key}); }
    std::vector<ColumnCase> columnCases() const;
    static CKvID root(int type) { return makeId({Device, type}); }

    // A view of root over model, filled with items.
    std::unique_ptr<TestItemView> viewOf(int type, CItemModel* model, const QVector<CKvID>& items, bool isList = true)
    {
        auto view = std::make_unique<TestItemView>(isList);
        view->setRootId(root(type));
        view->setModel(model);
        model->addItems(items, false);
        return view;
    }

    controllertest::ControllerHarness h;
    // Keys the device hands out while SetUp fills it. They are the last segment of an item's id,
    // after the device and the category.
    int photo = 0, smallPhoto = 0, song = 0, otherSong = 0, note = 0, anna = 0, solo = 0, thread = 0, album = 0;
    int episode = 0, talk = 0, clip = 0, disguised = 0;
};

// Compares the two struct types field by field instead of relying on QVariant's equality for them.
// An icon must be null whatever the expected node holds, so this fits only name cells without a
// picture. A failed ASSERT leaves this helper, not the test that called it.
void expectValue(const QVariant& value, const QVariant& expected)
{
    // Equality alone might let a converted value pass, such as an int for a qlonglong, or take an
    // invalid value for an empty string.
    ASSERT_EQ(value.userType(), expected.userType());
    if (value.userType() == qMetaTypeId<resolutionNode>()) {
        EXPECT_EQ(value.value<resolutionNode>().width, expected.value<resolutionNode>().width);
        EXPECT_EQ(value.value<resolutionNode>().height, expected.value<resolutionNode>().height);
    } else if (value.userType() == qMetaTypeId<iconNameNode>()) {
        EXPECT_EQ(value.value<iconNameNode>().name, expected.value<iconNameNode>().name);
        EXPECT_TRUE(value.value<iconNameNode>().icon.isNull());
    } else {
        EXPECT_EQ(value, expected);
    }
}

// The item keys exist only after SetUp, so the cases are built inside a running test and not
// handed to gtest as parameters.
std::vector<ColumnCase> ViewObjTest::columnCases() const
{
    HeaderColumnInfo resolution = columnOf(CK_RESOLUTION, {L"A_WIDTH", L"A_HEIGTH"});
    // Joins 640 and 480 to "640X480". The one-key case below leaves the separator unset and
    // expects a blank, "0 0".
    resolution.separator = L"X";
    HeaderColumnInfo named = columnOf(CK_TEXT, {L"FIRST_NAME", L"LAST_NAME"});
    // The message thread has neither first nor last name, so its text comes from IDENTIFIER, "+49
    // 555". Anna has both names, and the fallback stays unused.
    named.fallbackKeys = {L"IDENTIFIER"};
    HeaderColumnInfo lastPhone = columnOf(CK_CHILD_TEXT, {L"PHONE_NUMBER"});
    // The column's key names the list of children and childKey the attribute read from the chosen
    // child.
    lastPhone.childKey = L"VALUE";
    HeaderColumnInfo firstPhone = lastPhone;
    // The copies that leave this flag alone expect the last child: 222 for the phone, the message
    // of 1500000000 for the dates.
    firstPhone.useLastChild = false;
    HeaderColumnInfo messageDate = columnOf(CK_CHILD_TEXT, {L"MESSAGE"});
    messageDate.childKey = L"DATE";
    messageDate.childValueKind = ChildDate;
    HeaderColumnInfo messageNumber = messageDate;
    messageNumber.childValueKind = ChildNumber;
    HeaderColumnInfo messageTime = messageDate;
    // Neither ChildDate nor ChildNumber; the case below expects the date together with the time.
    messageTime.childValueKind = 16;

    const QString noText;
    // An item without children gives an empty string as its value, while a column without keys or
    // of an unknown kind gives an invalid QVariant. The text is empty in all three. The note keeps
    // its markup in the value and loses it only in the text. The photo has no SUBJECT, yet its
    // name cell gives the file name.
    return {
        {"size", Songs, song, columnOf(CK_SIZE, {L"A_SZIE"}), qlonglong(2048), QStringLiteral("2.00 KB")},
        {"date", Notes, note, columnOf(CK_DATE, {L"DATE_CREATED"}), qlonglong(1400000000),
         dateText(Device, 1400000000)},
        {"date and time", Photos, photo, columnOf(CK_DATETIME, {L"A_CTIME"}), qlonglong(1500000000),
         dateTimeText(Device, 1500000000)},
        {"duration", Songs, song, columnOf(CK_DURATION, {L"ATT_TRACKLENGTH"}), qlonglong(3725000),
         QStringLiteral("01:02:05")},
        {"unreadable number", Songs, otherSong, columnOf(CK_DURATION, {L"ATT_TRACKLENGTH"}), qlonglong(0),
         QStringLiteral("00:00:00")},
        {"text, simplified", Songs, song, columnOf(CK_TEXT, {L"ATT_SINGER"}), QStringLiteral("Anna Berg"),
         QStringLiteral("Anna Berg")},
        {"text without invisible characters", Movies, disguised, columnOf(CK_TEXT, {L"ATT_SINGER"}),
         QStringLiteral("Zero Width"), QStringLiteral("Zero Width")},
        {"title without a bidi override", Movies, disguised, columnOf(CK_TEXT, {L"A_NAME"}),
         QStringLiteral("Holidaygpj.exe"), QStringLiteral("Holidaygpj.exe")},
        {"joined names", Contacts, anna, named, QStringLiteral("Anna Berg"), QStringLiteral("Anna Berg")},
        {"fallback keys", Messages, thread, named, QStringLiteral("+49 555"), QStringLiteral("+49 555")},
        {"last child", Contacts, anna, lastPhone, QStringLiteral("222"), QStringLiteral("222")},
        {"first child", Contacts, anna, firstPhone, QStringLiteral("111"), QStringLiteral("111")},
        {"no children", Contacts, solo, lastPhone, QString(), noText},
        {"child date", Messages, thread, messageDate, dateText(Device, 1500000000), dateText(Device, 1500000000)},
        {"child number", Messages, thread, messageNumber, QStringLiteral("1500000000"), QStringLiteral("1500000000")},
        {"child date and time", Messages, thread, messageTime, dateTimeText(Device, 1500000000),
         dateTimeText(Device, 1500000000)},
        {"resolution", Photos, photo, resolution, QVariant::fromValue(resolutionNode{640, 480}),
         QStringLiteral("640X480")},
        {"resolution of one key", Photos, photo, columnOf(CK_RESOLUTION, {L"A_WIDTH"}),
         QVariant::fromValue(resolutionNode{0, 0}), QStringLiteral("0 0")},
        {"note text", Notes, note, columnOf(CK_NOTE_TEXT, {L"CONTENT"}),
         QStringLiteral("<div>Hello</div><div>big&nbsp; world</div>"), QStringLiteral("Hello big world")},
        {"name of a list row", Photos, photo, columnOf(CK_ICON_NAME, {L"SUBJECT", L"A_ICON"}),
         QVariant::fromValue(iconNameNode{QStringLiteral("red.png"), QPixmap()}), QStringLiteral("red.png")},
        {"name of a list row without a bidi override", Movies, disguised,
         columnOf(CK_ICON_NAME, {L"A_NAME", L"A_ICON"}),
         QVariant::fromValue(iconNameNode{QStringLiteral("Holidaygpj.exe"), QPixmap()}),
         QStringLiteral("Holidaygpj.exe")},
        {"unset kind", Photos, photo, HeaderColumnInfo(),
         QVariant::fromValue(iconNameNode{QStringLiteral("red.png"), QPixmap()}), QStringLiteral("red.png")},
        {"no keys", Photos, photo, columnOf(CK_TEXT, {}), QVariant(), noText},
        {"unknown kind", Photos, photo, columnOf(999, {L"A_NAME"}), QVariant(), noText},
    };
}

TEST_F(ViewObjTest, EveryColumnKindGivesItsValueAndText)
{
    for (const ColumnCase& c : columnCases()) {
        SCOPED_TRACE(c.what);
        // A new model and view for each case, so nothing cached for one column kind can answer for
        // the next.
        auto* model = new CustomColumns({c.column});
        const auto view = viewOf(c.type, model, {item(c.type, c.key)});
        const QModelIndex index = model->index(0, 0);
        // The false asks for no refresh, so the value read here may be kept and used for the text
        // in the next line.
        expectValue(view->cellData(item(c.type, c.key), index, false), c.value);
        EXPECT_EQ(view->displayText(item(c.type, c.key), index), c.text);
    }
}

// Rows filled ahead of the paint give the values and texts of cells read one
// by one, and a paint of them reads nothing more.
TEST_F(ViewObjTest, FilledRowsHoldTheValuesAndTextsOfSingleReads)
{
    for (const ColumnCase& c : columnCases()) {
        SCOPED_TRACE(c.what);
        auto* model = new CustomColumns({c.column});
        const auto view = viewOf(c.type, model, {item(c.type, c.key)});
        // Both row numbers are inclusive: 0, 0 fills the one row there is.
        view->fillRows(0, 0);
        // Cleared after the fill, so that a call found below can only come from the reads that
        // stand for the paint.
        devbridgetest::clearCalls();
        const QModelIndex index = model->index(0, 0);
        EXPECT_EQ(view->displayText(item(c.type, c.key), index), c.text);
        expectValue(view->cellData(item(c.type, c.key), index, false), c.value);
        EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty());
        // The child columns read through GetChildren, so an empty record of attribute reads alone
        // would not show that they were cached.
        EXPECT_TRUE(h.calls("DevBridge_GetChildren").empty());
    }
}

// A row's plain attributes come in one read; a failed read falls back to
// single reads, which give each cell what they can.
TEST_F(ViewObjTest, AFilledRowIsReadInOneCall)
{
    auto* songs = new CAudioListModel;
    const auto view = viewOf(Songs, songs, {item(Songs, song), item(Songs, otherSong)});
    devbridgetest::clearCalls();
    view->fillRows(0, 1);
    const auto reads = h.calls("DevBridge_GetAttributes");
    // One read for each of the two rows, whatever the number of columns.
    ASSERT_EQ(reads.size(), 2u);
    for (const auto& read : reads) {
        for (const wchar_t* key : {L"A_NAME", L"ATT_SINGER", L"A_SZIE", L"ATT_TRACKLENGTH"})
            EXPECT_NE(read.arguments.find(key), std::wstring::npos) << key;
        // A_ICON belongs to the name column's keys, so the row's read has to leave it out on
        // purpose.
        EXPECT_EQ(read.arguments.find(L"A_ICON"), std::wstring::npos) << "pictures stay out of the row's read";
    }
    EXPECT_EQ(view->displayText(item(Songs, song), songs->index(0, 1)), QStringLiteral("Anna Berg"));
    EXPECT_EQ(view->displayText(item(Songs, song), songs->index(0, 3)), QStringLiteral("01:02:05"));

    // The row's read fails: the cells are read one by one.
    view->clearCaches();
    constexpr DevBridgeStatus Unreadable = 0xE0045;
    // Hits any read that asks for ATT_SINGER: the row's joint read and then the singer's own
    // single read. It has to last beyond the first failure, or the second of these would succeed.
    // Reads of the other keys alone still work.
    devbridgetest::failCalls({.function = "DevBridge_GetAttributes", .key = L"ATT_SINGER"}, Unreadable, -1);
    view->fillRows(0, 0);
    // Lifted before the cells are looked at. The singer still comes out empty although the device
    // could now give it, so the single reads were made, and their results cached, during fillRows.
    devbridgetest::clearFailures();
    EXPECT_EQ(view->displayText(item(Songs, song), songs->index(0, 1)), QString());
    EXPECT_EQ(view->displayText(item(Songs, song), songs->index(0, 3)), QStringLiteral("01:02:05"));
    EXPECT_EQ(view->cellData(item(Songs, song), songs->index(0, 0), false).value<iconNameNode>().name,
              QStringLiteral("song.mp3"));
}

// However many rows are filled, the caches keep their bound, and the rows
// asked for last are cached.
TEST_F(ViewObjTest, FillingManyRowsKeepsTheCachesBounded)
{
    auto* songs = new CAudioListModel;
    QVector<CKvID> many;
    // One row for each place in the cache, under keys far above those of the fixture's songs; the
    // real song appended after them goes one beyond the limit.
    for (int key = 1; key <= static_cast<int>(CViewObj::CellCacheLimit); ++key)
        many.append(item(Songs, 100000 + key));
    many.append(item(Songs, song));
    const auto view = viewOf(Songs, songs, many);
    const quint64 starts = view->cacheStarts();
    view->fillRows(0, many.size() - 1);
    EXPECT_LE(view->cachedCellCount(), CViewObj::CellCacheLimit);
    EXPECT_LE(view->cachedTextCount(), CViewObj::CellCacheLimit);
    // Filling the last row by itself must leave it cached, whatever the long fill before it
    // dropped.
    view->fillRows(many.size() - 1, many.size() - 1);
    EXPECT_LE(view->cachedCellCount(), CViewObj::CellCacheLimit);
    // The counter must have moved: the bound was kept by starting the caches anew, not by leaving
    // cells out.
    EXPECT_GT(view->cacheStarts(), starts);
    devbridgetest::clearCalls();
    EXPECT_EQ(view->displayText(item(Songs, song), songs->index(many.size() - 1, 1)), QStringLiteral("Anna Berg"));
    EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty());
}

TEST_F(ViewObjTest, PicturesFitTheirTilesAndFallBack)
{
    struct Case
    {
        const char* what;
        int type;
        int key;
        bool isList;
        QSize size;
    };
    // The sizes come from the PICTURE files: square.png is 300 by 300 and shrinks to 130 for an
    // album and 140 for a photo, while small.png is 100 by 50 and keeps its size.
    const Case cases[] = {
        {"album tile", Albums, album, false, {130, 130}},
        {"photo tile", Photos, photo, false, {140, 140}},
        {"never enlarged", Photos, smallPhoto, false, {100, 50}},
        {"in the table", Photos, photo, true, {140, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* custom = new CustomColumns({columnOf(CK_THUMBNAIL, {L"PICTURE"})});
        const auto view = viewOf(c.type, custom, {item(c.type, c.key)}, c.isList);
        const QPixmap picture = view->cellData(item(c.type, c.key), custom->index(0, 0), false).value<QPixmap>();
        EXPECT_EQ(picture.size(), c.size);
    }
    // Without a picture a tile shows the category's default (photos: the general one).
    auto* custom = new CustomColumns({columnOf(CK_THUMBNAIL, {L"NO_PICTURE"})});
    const auto view = viewOf(Photos, custom, {item(Photos, photo)}, false);
    const QPixmap fallback = view->cellData(item(Photos, photo), custom->index(0, 0), true).value<QPixmap>();
    // Null pixmaps share one cache key, so without this check the comparison below could pass with
    // no picture at all.
    ASSERT_FALSE(custom->defaultPixmap(0).isNull());
    // Equal cache keys mean the very same picture, not one that merely looks alike.
    EXPECT_EQ(fallback.cacheKey(), custom->defaultPixmap(0).cacheKey());
}

TEST_F(ViewObjTest, CachedValuesStayUntilTheCachesAreCleared)
{
    auto* model = new CustomColumns({columnOf(CK_TEXT, {L"SUBJECT"}), columnOf(CK_TEXT, {})});
    const auto view = viewOf(Notes, model, {item(Notes, note)});
    const QModelIndex cell = model->index(0, 0);
    EXPECT_EQ(view->cellData(item(Notes, note), cell, false).toString(), QStringLiteral("Shopping"));
    EXPECT_EQ(view->displayText(item(Notes, note), cell), QStringLiteral("Shopping"));

    // Changes the note on the device behind the view's back; the view is not told and has to go on
    // showing what it cached.
    ASSERT_EQ(DevBridge_SetAttributes(item(Notes, note), {L"SUBJECT"}, {CKvVarValue(std::wstring(L"Groceries"))}), 0u);
    ASSERT_EQ(DevBridge_Commit(item(Notes, note)), 0u);
    devbridgetest::clearCalls();
    EXPECT_EQ(view->cellData(item(Notes, note), cell, false).toString(), QStringLiteral("Shopping"));
    EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty()) << "a cached cell is not read again";
    // A refresh reads afresh but leaves the first value cached.
    EXPECT_EQ(view->cellData(item(Notes, note), cell, true).toString(), QStringLiteral("Groceries"));
    // Code that changes an item must therefore clear the caches: a refreshed read alone does not
    // update the cell or its text.
    EXPECT_EQ(view->cellData(item(Notes, note), cell, false).toString(), QStringLiteral("Shopping"));
    EXPECT_EQ(view->displayText(item(Notes, note), cell), QStringLiteral("Shopping"));
    view->clearCaches();
    EXPECT_EQ(view->cellData(item(Notes, note), cell, false).toString(), QStringLiteral("Groceries"));
    EXPECT_EQ(view->displayText(item(Notes, note), cell), QStringLiteral("Groceries"));

    // Items are read under the view's root, whatever else their ids hold.
    view->clearCaches();
    // The view takes only the last segment, the note's key, from this id and reads it under its
    // own device and category. The caches were just cleared, so the answer is a fresh read.
    EXPECT_EQ(view->cellData(makeId({7, 99, note}), cell, false).toString(), QStringLiteral("Groceries"));
}

TEST_F(ViewObjTest, CachesStayWithinTheirBoundsOverManyItems)
{
    // The text column fills the cell and text caches and the thumbnail column the picture cells,
    // which have a smaller bound of their own to be tested.
    auto* model = new CustomColumns({columnOf(CK_TEXT, {L"A_NAME"}), columnOf(CK_THUMBNAIL, {L"NO_PICTURE"})});
    const auto view = viewOf(Photos, model, {item(Photos, photo)});
    const QModelIndex text = model->index(0, 0);
    const QModelIndex picture = model->index(0, 1);
    // Every item shows the default picture: each one a cached picture cell.
    for (int key = 1; key <= 2 * static_cast<int>(CViewObj::PictureCellLimit); ++key) {
        ASSERT_FALSE(view->cellData(item(Photos, 1000 + key), picture, false).value<QPixmap>().isNull());
        // Checked after each item, as the bound must hold at every moment and not just at the end;
        // ASSERT stops at the first key that breaks it.
        ASSERT_LE(view->cachedPictureCount(), CViewObj::PictureCellLimit) << key;
    }
    // Caching nothing would also keep the bound, so at least one picture must remain.
    EXPECT_GT(view->cachedPictureCount(), 0u);
    // Runs 100 items past the limit, so the caches are seen both when they reach the bound and
    // when they fill again after it.
    for (int key = 1; key <= static_cast<int>(CViewObj::CellCacheLimit) + 100; ++key) {
        view->displayText(item(Photos, 100000 + key), text);
        ASSERT_LE(view->cachedCellCount(), CViewObj::CellCacheLimit) << key;
        ASSERT_LE(view->cachedTextCount(), CViewObj::CellCacheLimit) << key;
    }
    // What was read last is still cached: not read from the device again.
    devbridgetest::clearCalls();
    view->displayText(item(Photos, 100000 + static_cast<int>(CViewObj::CellCacheLimit) + 100), text);
    EXPECT_TRUE(h.calls("DevBridge_GetAttributes").empty());
}

TEST_F(ViewObjTest, NameCellsWithAndWithoutIcons)
{
    // Contacts in the table: the joined name and the photo at the column icon's size.
    auto* contacts = new CContactListModel;
    const auto table = viewOf(Contacts, contacts, {item(Contacts, anna), item(Contacts, solo)});
    const QSize iconSize = contacts->columnInfo(0).icon.size();
    // With an empty icon the size comparison below would say nothing.
    ASSERT_FALSE(iconSize.isEmpty()) << "the list's icon comes from the resources";
    const iconNameNode withPhoto = table->cellData(item(Contacts, anna), contacts->index(0, 0), false)
                                       .value<iconNameNode>();
    EXPECT_EQ(withPhoto.name, QStringLiteral("Anna Berg"));
    EXPECT_EQ(withPhoto.icon.size(), iconSize);
    // Yellow is the colour of anna.png, so this is her photo brought to the icon's size and not
    // the column's own icon.
    EXPECT_EQ(withPhoto.icon.toImage().pixelColor(2, 2), QColor(Qt::yellow));
    const iconNameNode withoutPhoto = table->cellData(item(Contacts, solo), contacts->index(1, 0), false)
                                          .value<iconNameNode>();
    EXPECT_EQ(withoutPhoto.name, QStringLiteral("Solo"));
    // Without a photo the contact gets the column's icon itself, as the equal cache keys show.
    EXPECT_EQ(withoutPhoto.icon.cacheKey(), contacts->columnInfo(0).icon.cacheKey());
    EXPECT_EQ(table->displayText(item(Contacts, anna), contacts->index(0, 0)), QStringLiteral("Anna Berg"));

    // Songs in the table: the name alone, read from "A_NAME" only.
    auto* songs = new CAudioListModel;
    const auto songTable = viewOf(Songs, songs, {item(Songs, song)});
    devbridgetest::clearCalls();
    const iconNameNode name = songTable->cellData(item(Songs, song), songs->index(0, 0), false).value<iconNameNode>();
    EXPECT_EQ(name.name, QStringLiteral("song.mp3"));
    EXPECT_TRUE(name.icon.isNull());
    const auto reads = h.calls("DevBridge_GetAttributes");
    ASSERT_EQ(reads.size(), 1u);
    // The record writes the keys of a read in braces, so finding "{A_NAME}" with both braces means
    // that no other key was asked for.
    EXPECT_NE(reads.front().arguments.find(L"{A_NAME}"), std::wstring::npos);

    // The grid: names only until a refresh loads the picture, or the category default.
    auto* gridSongs = new CAudioListModel;
    const auto grid = viewOf(Songs, gridSongs, {item(Songs, song)}, false);
    EXPECT_TRUE(grid->cellData(item(Songs, song), gridSongs->index(0, 0), false).value<iconNameNode>().icon.isNull());
    // The refresh is what brings the icon. The song has no picture, so the tile gets default
    // picture 2, the one for songs.
    const iconNameNode tile = grid->cellData(item(Songs, song), gridSongs->index(0, 0), true).value<iconNameNode>();
    EXPECT_EQ(tile.name, QStringLiteral("song.mp3"));
    EXPECT_EQ(tile.icon.cacheKey(), gridSongs->defaultPixmap(2).cacheKey());

    // A name column of one key has no name and no icon.
    auto* single = new CustomColumns({columnOf(CK_ICON_NAME, {L"A_NAME"})});
    const auto singleGrid = viewOf(Photos, single, {item(Photos, photo)}, false);
    // Even a refresh gives nothing here, though the photo does have an A_NAME: a name cell needs
    // both a name key and a picture key.
    const iconNameNode empty = singleGrid->cellData(item(Photos, photo), single->index(0, 0), true)
                                   .value<iconNameNode>();
    EXPECT_TRUE(empty.name.isEmpty());
    EXPECT_TRUE(empty.icon.isNull());
}

TEST_F(ViewObjTest, GridThumbnailsComeFromTheNameCell)
{
    auto* photos = new CPhotoListModel;
    const auto grid = viewOf(Photos, photos, {item(Photos, photo)}, false);
    // The tasks get this object's address, so it is declared outside the lambda and outlives each
    // load.
    CThreadOwerObj owner;
    // The picture arrives with the end of its task, on the GUI thread.
    const auto load = [&](CViewObj& view, const QModelIndex& index, QPixmap& out) {
        // Empty until the callback has run, which keeps "not finished yet" apart from "finished
        // without a picture".
        std::optional<bool> loaded;
        view.startThumbnail(index, &owner, [&](bool done, const QPixmap& picture) {
            loaded = done;
            out = picture;
        });
        // The callback writes to loaded and out by reference, so the lambda waits for it before
        // these go out of scope.
        EXPECT_TRUE(testsupport::waitUntil([&] { return loaded.has_value(); }));
        return loaded.value_or(false);
    };
    QPixmap out;
    ASSERT_TRUE(load(*grid, photos->index(0, 0), out));
    EXPECT_LE(out.width(), CViewObj::GridIconSize);
    const QColor centre = out.toImage().pixelColor(out.width() / 2, out.height() / 2);
    // Red is the photo's own file, while its PICTURE attribute is green. The limits leave room for
    // small colour changes from scaling.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);

    auto* tablePhotos = new CPhotoListModel;
    const auto table = viewOf(Photos, tablePhotos, {item(Photos, photo)}, true);
    // The callback still comes for a table, with false, so a caller that waits for it is not left
    // waiting.
    EXPECT_FALSE(load(*table, tablePhotos->index(0, 0), out)) << "the table loads no thumbnails";
}

TEST_F(ViewObjTest, ChecksReportTheCountsOfTheCategory)
{
    auto* songs = new CAudioListModel;
    const auto view = viewOf(Songs, songs, {item(Songs, song), item(Songs, otherSong)});
    // Looks up the newest report at each call, so it has to be called right after the action it
    // checks.
    const auto last = [&] { return h.delegate.refreshes().back(); };
    view->toggleCheck(item(Songs, song));
    EXPECT_EQ(songs->checkState(item(Songs, song)), ItemChecked);
    // The last two numbers are the checked items and the items that can be checked.
    EXPECT_EQ(last(), (controllertest::CountRefresh{Device, Songs, 1, 2}));
    view->toggleCheck(item(Songs, song));
    EXPECT_EQ(last(), (controllertest::CountRefresh{Device, Songs, 0, 2}));
    view->setAllChecked(true);
    EXPECT_EQ(last(), (controllertest::CountRefresh{Device, Songs, 2, 2}));
    EXPECT_EQ(view->itemCount(), 2);

    std::list<CKvID> checked;
    qint64 total = 0;
    view->checkedIds(&checked, &total);
    EXPECT_EQ(checked, (std::list<CKvID>{item(Songs, song), item(Songs, otherSong)}));
    // 2048 + 1000 bytes, added to the 0 that total starts with.
    EXPECT_EQ(total, 3048);

    const size_t reports = h.delegate.refreshes().size();
    view->setReportCounts(false);
    // The boxes are cleared all the same; only the report to the controller stays out, as the
    // unchanged number of refreshes shows.
    view->setAllChecked(false);
    EXPECT_EQ(h.delegate.refreshes().size(), reports);

    // A playlist's song list keeps single checks to itself; checking all is reported.
    auto* playlist = new CAudioListModel;
    // The view's root is the playlist category while its item is a song, so the two differ in
    // type.
    const auto playlistView = viewOf(Playlists, playlist, {item(Songs, song)});
    playlistView->toggleCheck(item(Songs, song));
    EXPECT_EQ(playlist->checkedCount(), 1);
    EXPECT_EQ(h.delegate.refreshes().size(), reports);
    playlistView->setAllChecked(true);
    // The report carries the category of the view's root, Playlists, and not that of the song it
    // holds.
    EXPECT_EQ(last(), (controllertest::CountRefresh{Device, Playlists, 1, 1}));
}

TEST_F(ViewObjTest, ItemRolesReadTheDevice)
{
    struct Case
    {
        int type;
        int key;
        bool video;
        const char* duration;
    };
    // Key 9999 names no song on the device: the roles then give no video and a zero duration
    // instead of failing.
    const Case cases[] = {
        {Podcasts, episode, true, "00:00:00"}, {Podcasts, talk, false, "00:00:00"}, {Movies, clip, true, "00:00:00"},
        {Songs, song, false, "01:02:05"},      {Songs, 9999, false, "00:00:00"},
    };
    for (const Case& c : cases) {
        // No view takes this model, so the test owns it, and the roles have to read the device
        // from the item's id alone.
        std::unique_ptr<CItemModel> model(CViewObj::createModel(root(c.type)));
        model->addItem(item(c.type, c.key), false);
        EXPECT_EQ(model->index(0, 0).data(IsVideoRole).toBool(), c.video) << c.type << "/" << c.key;
        EXPECT_EQ(model->index(0, 0).data(DurationTextRole).toString(), QLatin1String(c.duration));
    }

    // A podcast list takes the default picture of its first episode.
    CPodCastListModel videos;
    videos.addItems({item(Podcasts, episode), item(Podcasts, talk)}, false);
    EXPECT_EQ(videos.defaultPixmapKind(), 9);
    // The category picture goes by the row and not by the list: row 1 is the audio episode and
    // gets picture 8, although the list's default is 9.
    EXPECT_EQ(videos.categoryPixmap(videos.index(1, 0)).cacheKey(), videos.defaultPixmap(8).cacheKey());
    CPodCastListModel audio;
    audio.addItems({item(Podcasts, talk)}, false);
    EXPECT_EQ(audio.defaultPixmapKind(), 8);
    CVedioListModel movies;
    movies.addItems({item(Movies, clip)}, false);
    EXPECT_EQ(movies.defaultPixmapKind(), 1);
}

TEST_F(ViewObjTest, ModelsAskTheirListViewForCellsUntilItGoes)
{
    auto* songs = new CAudioListModel;
    // Not const, unlike the views of the other tests, because this one is dropped halfway through.
    auto table = viewOf(Songs, songs, {item(Songs, song), item(Songs, otherSong)});
    TestItemView grid(false);
    grid.setRootId(root(Songs));
    grid.setModel(songs); // a second view of the same model, now its owner
    songs->sort(0); // ascending
    songs->sort(0);
    // The first sort puts other.mp3 before song.mp3 and the second only flips the order, so the
    // song is now in row 0.
    EXPECT_EQ(songs->index(0, 0).data(ItemIdRole).value<CKvID>(), item(Songs, song)) << "descending by name";
    EXPECT_EQ(songs->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Anna Berg"));
    // The list view is still there to give the size cell, 2048 bytes as stored.
    EXPECT_EQ(songs->itemSize(item(Songs, song)), 2048);

    // The model outlives a view that goes first and never asks it again.
    table.reset();
    // With the table gone the grid is the only viewer left, so it stands in as the list viewer
    // although it is not a list.
    EXPECT_EQ(songs->listViewer(), &grid);
    // The tool tip of column 0 is the cell value as it is, here a name node and not a plain
    // string, now read through the grid.
    EXPECT_EQ(songs->index(0, 0).data(Qt::ToolTipRole).value<iconNameNode>().name, QStringLiteral("song.mp3"));
}

} // namespace
