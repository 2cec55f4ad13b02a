/*
 * Pins down the fixed tables that tie data types, categories, names, file filters and statistics
 * codes together. Types and categories are both plain ints: types lie low, named categories run
 * from 34, and a type without a category stands for itself. The expected values are written out as
 * numbers and compared over ranges wider than the tables, so that inputs with no entry are covered
 * too. Names are lookup keys and stay as they are, while display names go through Qt's
 * translation, which one test replaces with a translator of its own.
 */
#include "core/controller/DataCategory.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(DataCategory, CategoryOfEveryType)
{
    std::map<int, int> expected;
    for (int t : {0, 1, 2, 3, 4})
        expected[t] = CT_Audio;
    for (int t : {5, 6, 7, 8, 9, 10, 14})
        expected[t] = CT_Video;
    for (int t : {11, 12, 13, 15, 16, 17, 18, 19})
        expected[t] = CT_Picture;
    expected[22] = CT_Book;
    expected[23] = CT_App;
    expected[24] = CT_Podcast;
    expected[26] = CT_Note;
    expected[27] = CT_VoiceMail;
    expected[28] = CT_Message;
    expected[29] = CT_Contact;
    expected[30] = CT_Calendar;
    // Types with no entry, such as 20, 21 and 25, come back unchanged, and so do numbers outside
    // the table: -3 gives -3 and 50 gives 50.
    for (int t = -3; t <= 50; ++t) {
        const auto it = expected.find(t);
        EXPECT_EQ(categoryOfType(t), it == expected.end() ? t : it->second) << "type " << t;
    }
}

TEST(DataCategory, CategoryNamesFiltersAndDefaults)
{
    struct Row
    {
        int category;
        const char* name;
        const char* displayName;
        int defaultType;
        int fromName; // categoryFromName(name)
    };
    // A default type other than 33 belongs to the row's own category: 35 gives 3, which the file
    // type table lists under 35. The last column shows where a name does not lead back: 47, 48, 49
    // and 3 all end at 34.
    const Row rows[] = {
        {34, "More", "", 33, 34},
        {35, "Audio", "Audio", 3, 35},
        {36, "Video", "Video", 33, 36},
        {37, "Picture", "Picture", 33, 37},
        {38, "Bookmark", "Bookmark", 33, 38},
        {39, "Book", "Book", 33, 39},
        {40, "App", "App", 23, 40},
        {41, "Podcast", "Podcast", 24, 41},
        {42, "Note", "Note", 26, 42},
        {43, "Voice Mail", "Voice Mail", 27, 43},
        {44, "Message", "Message", 28, 44},
        {45, "Contact", "Contact", 29, 45},
        {46, "Calendar", "", 30, 46},
        {47, "", "", 33, 34},
        {48, "", "More", 33, 34},
        {49, "", "", 33, 34},
        {3, "", "", 33, 34},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.category);
        EXPECT_EQ(categoryName(row.category), QLatin1String(row.name));
        EXPECT_EQ(categoryDisplayName(row.category), QLatin1String(row.displayName));
        EXPECT_EQ(defaultTypeOfCategory(row.category), row.defaultType);
        EXPECT_EQ(categoryFromName(QLatin1String(row.name)), row.fromName);
    }
    // The lookup is case-sensitive: one letter in the wrong case counts as an unknown name.
    EXPECT_EQ(categoryFromName(QStringLiteral("audio")), CT_More);
    EXPECT_EQ(categoryFromName(QStringLiteral("Voice mail")), CT_More);

    const QString audio = QStringLiteral("*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.rm;*.wav;*.wma;*.mdi;*.mid;*.aac");
    const QString video = QStringLiteral("*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv");
    const QString picture = QStringLiteral("*.jpg;*.bmp;*.icon;*.ico;*.tiff;*.png;*.gif");
    // The filter of 47 is made of the book, picture, video and audio lists in that order, with
    // nothing removed, so *.rm stands in it twice. A change to one list changes this one as well.
    const std::map<int, QString> filters{{35, audio},
                                         {36, video},
                                         {37, picture},
                                         {39, QStringLiteral("*.pdf;*.epub")},
                                         {47, QStringLiteral("*.pdf;*.epub;") + picture + ";" + video + ";" + audio}};
    for (int category = 30; category <= 50; ++category) {
        const auto it = filters.find(category);
        EXPECT_EQ(categoryFileFilter(category), it == filters.end() ? QString() : it->second) << category;
    }
}

TEST(DataCategory, FileTypeTableInOrder)
{
    // Each list as it has always read, then the other files of its kinds the
    // device library stores, in the order of its table.
    const QString pictures = QStringLiteral("*.jpg;*.bmp;*.jpeg;*.tiff;*.tif;*.png;*.gif;*.heic;*.webp");
    // The lists are kept in pieces because the podcast entry joins them in another order than
    // videos and music do. The "other" pieces begin with ";" and can be appended directly; these
    // need a separator put in between.
    const QString videoList = QStringLiteral("*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv");
    const QString otherVideos = QStringLiteral(";*.webm;*.mpg;*.mpeg;*.3gp;*.rmvb");
    // Not the same as the filter of category 35: *.ape is added, *.rm and *.mdi are absent.
    const QString musicList = QStringLiteral("*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.wav;*.wma;*.mid;*.aac;*.ape");
    const QString otherSongs = QStringLiteral(";*.aif;*.aiff;*.flac;*.ogg;*.oga;*.opus");
    const QString videos = videoList + otherVideos;
    const QString music = musicList + otherSongs;
    // The order is part of the contract, since a lookup by name returns the first match: "Music"
    // stands here for type 0 and again for type 3, and only type 0 is found by name.
    const QList<FileTypeInfo> expected{
        {29, 45, "Contact", "Contact", "*.html"},
        {28, 44, "Message", "Message", "*.html"},
        {26, 42, "Note", "Note", "*.html"},
        {27, 43, "Voice Mail", "Voice Mail", "*.amr"},
        {22, 39, "Book", "Book", "*.pdf;*.epub;*.ibooks"},
        {17, 37, "Photo", "Photo", pictures},
        {11, 37, "Album", "Album", pictures},
        {5, 36, "Movie", "Movie", videos},
        {7, 36, "TV Show", "TV Show", videos},
        {8, 36, "Music Video", "Music Video", videos},
        {0, 35, "Music", "Music", music},
        {1, 35, "Ringtone", "Ringtone", "*.m4a;*.m4r"},
        {2, 35, "Audiobook", "Audiobook", "*.m4a;*.m4b;*.m4p;*.m4r;*.mp3;*.wav;*.wma;*.mid"},
        {3, 35, "Music", "Music", music},
        {4, 35, "Voice Memo", "Voice Memo", "*.m4a"},
        {23, 40, "App", "App", "*.ipa"},
        {24, 41, "Podcast", "Podcast", videoList + ";" + musicList + otherSongs + otherVideos},
    };
    EXPECT_EQ(fileTypeTable(), expected);
}

TEST(DataCategory, FileTypeLookups)
{
    // A default-constructed record is also what a failed lookup returns, so callers can tell a
    // miss by dataType -1.
    const FileTypeInfo none;
    EXPECT_EQ(none.dataType, -1);
    EXPECT_EQ(none.category, 34);

    EXPECT_EQ(fileTypeInfoByName(QStringLiteral("Music")).dataType, 0) << "first match wins";
    EXPECT_EQ(fileTypeInfoByName(QStringLiteral("music")), none);
    EXPECT_EQ(fileTypeInfoByType(3).name, QStringLiteral("Music"));
    // Type 30 has a category but no entry in the file type table, so neither its number nor the
    // name "Calendar" finds one.
    EXPECT_EQ(fileTypeInfoByType(30), none);
    EXPECT_EQ(typeFromName(QStringLiteral("Calendar")), -1);
    EXPECT_EQ(typeFromName(QStringLiteral("TV Show")), 7);
    EXPECT_EQ(typeFromName(QStringLiteral("TVShows")), -1);
    EXPECT_EQ(typeDisplayName(27), QStringLiteral("Voice Mail"));
    EXPECT_EQ(typeDisplayName(6), QString());

    // A category's record has no type of its own: dataType stays -1 and the category field stays
    // at its default 34, even for 47.
    const FileTypeInfo all = categoryTypeInfo(47);
    EXPECT_EQ(all.name, QString());
    EXPECT_EQ(all.fileFilter, categoryFileFilter(47));
    EXPECT_EQ(all.dataType, -1);
    EXPECT_EQ(all.category, 34);
    const FileTypeInfo more = categoryTypeInfo(34);
    EXPECT_EQ(more.name, QStringLiteral("More"));
    EXPECT_EQ(more.displayName, QStringLiteral("More"));
    EXPECT_EQ(more.fileFilter, QString());
    EXPECT_EQ(categoryTypeInfoByName(QStringLiteral("Picture")), categoryTypeInfo(37));
    EXPECT_EQ(categoryTypeInfoByName(QStringLiteral("nothing")).name, QStringLiteral("More"));
    // The type is first turned into its category: 14 is a video type and gives the record of 36,
    // while 20 stays 20, for which there is no name.
    EXPECT_EQ(categoryTypeInfoOfType(14), categoryTypeInfo(36));
    EXPECT_EQ(categoryTypeInfoOfType(20).name, QString());
}

class GermanTexts : public QTranslator
{
public:
    // A null QString tells Qt that this translator has no text, and the source text is used
    // instead. Only texts looked up in the context "QObject" are answered.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QLatin1String(context) != QLatin1String("QObject"))
            return QString();
        if (QLatin1String(source) == QLatin1String("Voice Mail"))
            return QStringLiteral("Sprachnachricht");
        if (QLatin1String(source) == QLatin1String("More"))
            return QStringLiteral("Mehr");
        return QString();
    }
    // No translation file is loaded, so the base class would report this translator as empty.
    bool isEmpty() const override { return false; }
};

TEST(DataCategory, DisplayNamesAreTranslatedNamesAreNot)
{
    GermanTexts german;
    // The translator acts on the whole application, and other tests expect the English texts. The
    // checks are EXPECT, not ASSERT, so a failed one still reaches the removal at the end.
    QCoreApplication::installTranslator(&german);
    EXPECT_EQ(categoryDisplayName(43), QStringLiteral("Sprachnachricht"));
    EXPECT_EQ(categoryName(43), QStringLiteral("Voice Mail"));
    EXPECT_EQ(categoryDisplayName(48), QStringLiteral("Mehr"));
    EXPECT_EQ(categoryTypeInfo(34).displayName, QStringLiteral("Mehr"));
    EXPECT_EQ(fileTypeInfoByType(27).displayName, QStringLiteral("Sprachnachricht"));
    EXPECT_EQ(fileTypeInfoByType(27).name, QStringLiteral("Voice Mail"));
    EXPECT_EQ(fileTypeInfoByName(QStringLiteral("Voice Mail")).dataType, 27);
    QCoreApplication::removeTranslator(&german);
}

TEST(DataCategory, MembershipTests)
{
    const std::set<int> messageOrVoiceMail{27, 28}, noteOrContact{26, 29}, book{22}, music{0, 3};
    // The range goes on into the category numbers, which must not pass for types: 42 is the
    // category of notes, but only 26 is a note type.
    for (int t = -1; t <= 48; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(isMessageOrVoiceMailType(t), messageOrVoiceMail.count(t) == 1);
        EXPECT_EQ(isNoteOrContactType(t), noteOrContact.count(t) == 1);
        EXPECT_EQ(isBookType(t), book.count(t) == 1);
        EXPECT_EQ(isMusicType(t), music.count(t) == 1);
    }
    // Unlike the sets above, these lists have a fixed order, with 29 before 26 and 28 before 27.
    EXPECT_EQ(noteContactTypes(), (QVector<int>{29, 26}));
    EXPECT_EQ(messageVoiceMailTypes(), (QVector<int>{28, 27}));
}

TEST(DataCategory, IdsAndTheirTypes)
{
    auto idOf = [](std::initializer_list<int> segments) {
        CKvID id;
        for (int segment : segments)
            id.append(CKvID(segment));
        return id;
    };
    struct Case
    {
        CKvID id;
        int type;
        int category;
        CKvID root;
    };
    // The first segment is the root and the second the type: {1, 29, 5, 9} gives root {1} and type
    // 29, and deeper segments play no part. An id of one segment is its own root and its number is
    // the type, so {2} gives 2. An empty id gives -1 for type and category.
    const Case cases[] = {
        {idOf({2, 13}), 13, CT_Picture, idOf({2})},
        {idOf({2}), 2, CT_Audio, idOf({2})},
        {CKvID(), -1, -1, CKvID()},
        {idOf({1, 29, 5, 9}), 29, CT_Contact, idOf({1})},
        {idOf({0, 20, 3}), 20, 20, idOf({0})},
        {idOf({-1, 26}), 26, CT_Note, idOf({-1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(typeOfId(c.id), c.type);
        EXPECT_EQ(categoryOfId(c.id), c.category);
        EXPECT_EQ(rootId(c.id), c.root);
    }
}

TEST(DataCategory, StatsCodeOfEveryType)
{
    // The function is given types here, not categories, and types of one category can have
    // different codes: 0 and 3 give 11, but 1 gives 12. Types without an entry, such as 6 or 14,
    // give 0.
    const std::map<int, int> codes{{0, 11}, {3, 11},  {1, 12},  {2, 13},  {4, 14},  {5, 31},  {7, 33},
                                   {8, 32}, {11, 22}, {12, 21}, {13, 21}, {15, 21}, {17, 21}, {22, 81},
                                   {23, 6}, {24, 7},  {26, 82}, {27, 83}, {28, 5},  {29, 4}};
    for (int t = -2; t <= 50; ++t) {
        const auto it = codes.find(t);
        EXPECT_EQ(statsCodeOfCategory(t), it == codes.end() ? 0 : it->second) << "type " << t;
    }
}

} // namespace
