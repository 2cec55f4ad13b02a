// The list models: column tables, per-category answers, headers in the
// current language, the photo list's album rules and the model factory.

#include "ControllerHarness.h"
#include "ViewerDoubles.h"
#include "content/models/ItemRoles.h"
#include "content/models/ListModels.h"
#include "content/models/SafariListModel.h"
#include "content/views/ViewObj.h"
#include "core/tasks/SignalCenter.h"
#include "core/tasks/UIObject.h"

#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using contenttest::TableViewer;
using controllertest::makeId;

namespace {

using Keys = std::list<std::wstring>;

// The expected descriptor of one column. Keys are compared as an ordered list, so FIRST_NAME
// before LAST_NAME is part of the expectation.
struct ColumnCase
{
    const char* title;
    int kind;
    Keys keys;
};

// What one model must answer when it is freshly made, holds no items and has a list viewer
// attached.
struct ModelCase
{
    const char* name;
    // Returns a new model that belongs to the caller; the test puts it into a unique_ptr at once.
    std::function<CHeaderListModel*()> make;
    std::vector<ColumnCase> columns;
    // Column index, or -1, which lies outside every table. Apps, podcasts, bookmarks and iTunes U
    // expect -1.
    int defaultSort;
    // Compared as a plain answer and not tied to the column kinds: the messages row expects 2 with
    // only two columns. Check it against columnCount() before using it as an index.
    int sizeColumn;
    bool iconCell; // hasIconCell of column 0
    bool nameIconInList; // nameCellHasIcon of column 0 with a list viewer attached
    int rowButtons;
};

// Wraps the constructor of one model type in a common function type, so that a single table can
// hold them all. Model needs a default constructor and must derive from CHeaderListModel. Each
// call makes another object.
template <typename Model>
std::function<CHeaderListModel*()> maker()
{
    return [] { return new Model; };
}

// Built at the first call and kept for later ones. The table holds makers, not models, so building
// it creates no QObject.
const std::vector<ModelCase>& modelCases()
{
    // Rows read in the order of ModelCase: photo has four columns, sorts by column 0, names column
    // 2 for sizes, has an icon cell but no name icon in a list, and answers 2 for rowButtons. Keys
    // are compared letter by letter, so A_SZIE and A_HEIGTH must stay spelled as the models spell
    // them.
    static const std::vector<ModelCase> cases = {
        {"photo",
         maker<CPhotoListModel>(),
         {{"Name", CK_ICON_NAME, {L"A_NAME", L"A_ICON"}},
          {"Date", CK_DATETIME, {L"A_CTIME"}},
          {"Size", CK_SIZE, {L"A_SZIE"}},
          {"Resolution", CK_RESOLUTION, {L"A_WIDTH", L"A_HEIGTH"}}},
         0,
         2,
         true,
         false,
         2},
        {"audio",
         maker<CAudioListModel>(),
         {{"Name", CK_ICON_NAME, {L"A_NAME", L"A_ICON"}},
          {"Artist", CK_TEXT, {L"ATT_SINGER"}},
          {"Size", CK_SIZE, {L"A_SZIE"}},
          {"Time", CK_DURATION, {L"ATT_TRACKLENGTH"}}},
         0,
         2,
         true,
         false,
         2},
        {"video",
         maker<CVedioListModel>(),
         {{"Name", CK_ICON_NAME, {L"A_NAME", L"A_ICON"}},
          {"Date", CK_DATETIME, {L"A_CTIME"}},
          {"Size", CK_SIZE, {L"A_SZIE"}},
          {"Time", CK_DURATION, {L"ATT_TRACKLENGTH"}}},
         0,
         2,
         true,
         false,
         2},
        {"book",
         maker<CBookListModel>(),
         {{"Name", CK_TEXT, {L"A_NAME"}},
          {"Author", CK_TEXT, {L"ARTIST"}},
          {"Size", CK_SIZE, {L"A_SZIE"}},
          {"Format", CK_TEXT, {L"EXTENSION"}}},
         0,
         -1,
         false,
         false,
         2},
        {"app",
         maker<CAppListModel>(),
         {{"Name", CK_ICON_NAME, {L"A_NAME", L"A_ICON"}},
          {"Document Size", CK_SIZE, {L"ATT_APP_DOC_SIZE"}},
          {"App Size", CK_SIZE, {L"ATT_APP_SOFTWARE_SIZE"}},
          {"Version", CK_TEXT, {L"ATT_APP_VERSION"}}},
         -1,
         2,
         true,
         true,
         3},
        {"podcast",
         maker<CPodCastListModel>(),
         {{"Name", CK_ICON_NAME, {L"A_NAME", L"A_ICON"}},
          {"Album", CK_TEXT, {L"A_ALBUM"}},
          {"Artist", CK_TEXT, {L"ATT_SINGER"}},
          {"Time", CK_DURATION, {L"ATT_TRACKLENGTH"}},
          {"Size", CK_SIZE, {L"A_SZIE"}}},
         -1,
         4,
         true,
         true,
         3},
        {"notes",
         maker<CNotesListModel>(),
         {{"Date Created", CK_DATE, {L"DATE_CREATED"}}, {"Date Modified", CK_DATE, {L"DATE_MODIFIED"}}},
         0,
         -1,
         false,
         false,
         3},
        {"voicemail",
         maker<CVoiceMailListModel>(),
         {{"Date", CK_DATETIME, {L"DATE"}},
          {"Number", CK_TEXT, {L"SENDER"}},
          {"Size", CK_SIZE, {L"A_SZIE"}},
          {"Time", CK_DURATION, {L"DURATION"}}},
         0,
         2,
         false,
         false,
         0},
        {"messages",
         maker<CMessagesListModel>(),
         {{"Date", CK_CHILD_TEXT, {L"MESSAGE"}}, {"Name", CK_TEXT, {L"FIRST_NAME", L"LAST_NAME"}}},
         1,
         2,
         false,
         false,
         0},
        {"contacts",
         maker<CContactListModel>(),
         {{"Name", CK_ICON_NAME, {L"FIRST_NAME", L"LAST_NAME", L"IMAGE"}},
          {"Number", CK_CHILD_TEXT, {L"PHONE_NUMBER"}}},
         0,
         -1,
         true,
         true,
         3},
        {"calendar",
         maker<CCalendarListModel>(),
         {{"Start Date", CK_DATE, {L"STARTDATE"}},
          {"End Date", CK_DATE, {L"ENDDATE"}},
          {"Title", CK_TEXT, {L"SUMMARY"}},
          {"Notes", CK_TEXT, {L"DESCRIPTION"}}},
         0,
         2,
         false,
         false,
         3},
        {"safari history",
         maker<CSafariHistoryListModel>(),
         {{"Date", CK_DATETIME, {L"VISIT_TIME"}}, {"Title", CK_TEXT, {L"TITLE"}}, {"URL", CK_TEXT, {L"URL"}}},
         0,
         -1,
         false,
         false,
         0},
        {"itunes u", maker<CiTunesUListModel>(), {}, -1, 2, false, false, 3},
        {"bookmarks",
         maker<CSafariListModel>(),
         {{"Name", CK_TEXT, {L"A_NAME"}}, {"URL", CK_TEXT, {L"URL"}}},
         -1,
         -1,
         false,
         false,
         3},
    };
    return cases;
}

TEST(ListModels, ColumnTablesAndAnswers)
{
    // Made without an argument this is a list viewer; the tests below pass false for a grid. It is
    // declared outside the loop so that it outlives each model attached to it.
    TableViewer list;
    for (const ModelCase& c : modelCases()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CHeaderListModel> model(c.make());
        model->attachViewer(&list);
        // Stops the test on a mismatch, because the loop below indexes columns by the expected
        // table.
        ASSERT_EQ(model->columnCount(), static_cast<int>(c.columns.size()));
        for (size_t i = 0; i < c.columns.size(); ++i) {
            const HeaderColumnInfo info = model->columnInfo(static_cast<int>(i));
            EXPECT_EQ(info.title, QLatin1String(c.columns[i].title)) << i;
            // The title reaches a view through headerData and other callers through columnInfo;
            // both must give the same text.
            EXPECT_EQ(model->headerData(static_cast<int>(i), Qt::Horizontal).toString(), info.title);
            EXPECT_EQ(info.kind, c.columns[i].kind) << i;
            EXPECT_EQ(info.keys, c.columns[i].keys) << i;
            // Checked in both directions: column 0 of contacts is CK_ICON_NAME and needs an icon,
            // column 0 of notes is CK_DATE and must have none.
            EXPECT_EQ(info.kind == CK_ICON_NAME, !info.icon.isNull()) << "name columns bring their icon, " << i;
        }
        EXPECT_EQ(model->defaultSortColumn(), c.defaultSort);
        // No sort has been requested yet, so the current column has to start at the default one.
        EXPECT_EQ(model->currentSortColumn(), c.defaultSort);
        EXPECT_EQ(model->sizeColumn(), c.sizeColumn);
        // The model holds no items here, so the answer must come from the column and not from the
        // data of a row.
        EXPECT_EQ(model->hasIconCell(model->index(0, 0)), c.iconCell);
        EXPECT_FALSE(model->hasIconCell(model->index(0, 1)));
        // Differs from hasIconCell, because it also depends on the viewer. Photo, audio and video
        // have an icon cell but answer false in a list; apps, podcasts and contacts answer true.
        EXPECT_EQ(model->nameCellHasIcon(model->index(0, 0)), c.nameIconInList);
        EXPECT_EQ(model->rowButtons(), c.rowButtons);
        EXPECT_FALSE(model->isDeleteButtonHidden());
        // Outside the table: an unset descriptor and no title.
        EXPECT_EQ(model->columnInfo(7).kind, CK_UNSET);
        EXPECT_TRUE(model->headerData(7, Qt::Horizontal).toString().isEmpty());
        // The list has children below the root only, also while empty.
        EXPECT_TRUE(model->hasChildren());
        EXPECT_FALSE(model->isThumbnailColumn(0)) << "no list has a picture column";
    }
}

// Covers the descriptor fields the table above leaves out. The models are temporaries, so each
// descriptor is copied before its model dies, and none of them has a viewer: columnInfo must work
// without one.
TEST(ListModels, ColumnDetails)
{
    const HeaderColumnInfo resolution = CPhotoListModel().columnInfo(3);
    // Resolution is made of two keys, width and height, and the name column of messages likewise
    // of two; their separators are "X" and a single space.
    EXPECT_EQ(resolution.separator, L"X");
    const HeaderColumnInfo name = CMessagesListModel().columnInfo(1);
    EXPECT_EQ(name.fallbackKeys, Keys{L"IDENTIFIER"});
    EXPECT_EQ(name.separator, L" ");
    // The two CK_CHILD_TEXT columns need a second key besides the one in the table: MESSAGE goes
    // with DATE here, PHONE_NUMBER with VALUE for contacts.
    const HeaderColumnInfo date = CMessagesListModel().columnInfo(0);
    EXPECT_EQ(date.childKey, L"DATE");
    EXPECT_EQ(date.childValueKind, ChildDate);
    const HeaderColumnInfo number = CContactListModel().columnInfo(1);
    EXPECT_EQ(number.childKey, L"VALUE");
    EXPECT_EQ(number.childValueKind, ChildText);
    EXPECT_TRUE(number.useLastChild);
    CSafariHistoryListModel history;
    EXPECT_EQ(history.columnInfo(0).width, 135);
    EXPECT_EQ(history.columnInfo(1).width, 300);
    EXPECT_EQ(history.columnInfo(2).width, 312);
    CSafariListModel bookmarks;
    EXPECT_EQ(bookmarks.columnInfo(0).width, 400);
    EXPECT_EQ(bookmarks.columnInfo(1).width, 335);
    // Not every model sets widths: a column of the audio list answers 0, while the Safari columns
    // above have their own.
    EXPECT_EQ(CAudioListModel().columnInfo(1).width, 0);
}

TEST(ListModels, NameCellsOfTheGridCarryIcons)
{
    // The grid counterpart of the viewer used for the table, where the same audio model answers
    // false. It is declared first so that it outlives the models attached to it.
    TableViewer grid(false);
    CAudioListModel songs;
    songs.attachViewer(&grid);
    EXPECT_TRUE(songs.nameCellHasIcon(songs.index(0, 0)));
    // Without a viewer the model cannot tell list from grid; it must answer false and not reach
    // for a missing viewer.
    CAudioListModel detached;
    EXPECT_FALSE(detached.nameCellHasIcon(detached.index(0, 0)));
    // Apps, podcasts and contacts: the name column only, whatever the view.
    CAppListModel apps;
    apps.attachViewer(&grid);
    EXPECT_FALSE(apps.nameCellHasIcon(apps.index(0, 1)));
}

// Tells albums (type 11) from photos (type 17) by id. Albums and the placeholder can be renamed in
// place, photos cannot, and the placeholder can never be checked.
TEST(ListModels, PhotoListAlbumRules)
{
    CPhotoListModel model;
    TableViewer viewer(false);
    model.attachViewer(&viewer);
    const CKvID photo = makeId({1, 17, 4});
    const CKvID album = makeId({1, 11, 20});
    const CKvID placeholder = makeId({1, 11, AlbumNewPlaceholder});
    // Shares its last segment with the placeholder but has type 17. It catches a rule that looks
    // at the key alone and forgets the type.
    const CKvID sameKeyPhoto = makeId({1, 17, AlbumNewPlaceholder});
    // The flag checks below count on this order: row 0 is the photo, 1 the album, 2 the
    // placeholder.
    model.addItems({photo, album, placeholder, sameKeyPhoto}, false);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsSelectable);

    // The placeholder is part of the batch on purpose: it must be skipped while the photo and the
    // album beside it are still checked.
    model.setCheckStates({photo, album, placeholder}, ItemChecked);
    EXPECT_EQ(model.checkState(photo), ItemChecked);
    EXPECT_EQ(model.checkState(album), ItemChecked);
    EXPECT_EQ(model.checkState(placeholder), ItemUnchecked);
    // The same key under another type is an ordinary item.
    model.setCheckState(sameKeyPhoto, ItemChecked, false);
    EXPECT_EQ(model.checkState(sameKeyPhoto), ItemChecked);
}

// A model is no widget, so its titles change only when retranslateAll reaches it. The test goes to
// German and back, and leaves the program in English for the tests after it.
TEST(ListModels, HeadersFollowTheLanguage)
{
    CAudioListModel model;
    ASSERT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Artist"));
    QTranslator german;
    // Loaded and checked before it is installed, so a failure here leaves the language of the
    // program as it was.
    ASSERT_TRUE(german.load(QStringLiteral(TESSARIN_BIN_DIR "/language/kv_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Created just before retranslateAll, so it counts the signals of that call alone. One signal
    // is expected for the whole header, not one for each of its four columns.
    QSignalSpy changed(&model, &QAbstractItemModel::headerDataChanged);
    CUIObject::retranslateAll();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Interpret"));
    EXPECT_EQ(model.columnInfo(3).title, QStringLiteral("Zeit"));
    EXPECT_EQ(changed.count(), 1) << "an open list repaints its header";
    // Must come before the next retranslateAll, otherwise the titles would be looked up in German
    // again.
    QCoreApplication::removeTranslator(&german);
    CUIObject::retranslateAll();
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Artist"));
}

// Stands in the namespace and not inside its test, because moc cannot handle local classes. The
// SLOT() string below needs the meta-object, hence Q_OBJECT and the .moc include at the end.
class CountReceiver : public QObject
{
    Q_OBJECT

public:
    // One entry per signal, so a test sees repeated announcements as well as the last value.
    QList<int> counts;

public slots:
    void onChecked(int count) { counts << count; }
};

// Checks the class made for a category and that the factory also makes the model known to the
// signal hub, which connects it to receivers by signature.
TEST(ListModels, FactoryMakesTheListOfEachCategory)
{
    struct Case
    {
        int type;
        const char* className; // empty: no list
    };
    // Several types share a class: 0 and 3 give the audio list, 11 and 13 the photo list. Types
    // 20, 21, 25 and 34 have no list, and the factory must answer with a null pointer for them.
    const Case cases[] = {
        {0, "CAudioListModel"},
        {3, "CAudioListModel"},
        {5, "CVedioListModel"},
        {13, "CPhotoListModel"},
        {11, "CPhotoListModel"},
        {22, "CBookListModel"},
        {23, "CAppListModel"},
        {24, "CPodCastListModel"},
        {26, "CNotesListModel"},
        {27, "CVoiceMailListModel"},
        {28, "CMessagesListModel"},
        {29, "CContactListModel"},
        {30, "CCalendarListModel"},
        {20, ""},
        {21, ""},
        {25, ""},
        {34, ""},
    };
    CountReceiver receiver;
    // Registered before any model is made. With a direct connection the slot runs inside
    // setCheckState, so the count can be read on the next line without an event loop.
    CSignalCenter::instance()->addReceiver(&receiver, SIGNAL(checkedNodesChanged(int)), SLOT(onChecked(int)),
                                           Qt::DirectConnection);
    for (const Case& c : cases) {
        std::unique_ptr<CItemModel> model(CViewObj::createModel(makeId({1, c.type})));
        if (!*c.className) {
            EXPECT_EQ(model, nullptr) << c.type;
            continue;
        }
        ASSERT_NE(model, nullptr) << c.type;
        // Compares the name of the most derived class; a cast would also accept a subclass.
        EXPECT_STREQ(model->metaObject()->className(), c.className);
        // The unique_ptr deletes the model, so it must not have a parent that would delete it as
        // well.
        EXPECT_EQ(model->parent(), nullptr);
        // Pages hear the check counts of every model the factory made.
        receiver.counts.clear();
        model->addItem(makeId({1, c.type, 5}), false);
        model->setCheckState(makeId({1, c.type, 5}), ItemChecked, true);
        EXPECT_EQ(receiver.counts, QList<int>{1}) << c.type;
    }
    // A dead model is forgotten by the hub: a later receiver meets no dangling emitter.
    CountReceiver late;
    // The models of all thirteen list categories died at the end of their rounds. Registering now
    // would touch one of them if the hub had kept its pointer.
    CSignalCenter::instance()->addReceiver(&late, SIGNAL(checkedNodesChanged(int)), SLOT(onChecked(int)),
                                           Qt::DirectConnection);
    EXPECT_TRUE(late.counts.isEmpty());
}

} // namespace

#include "ListModelsTest.moc"
