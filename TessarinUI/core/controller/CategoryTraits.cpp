/*
 * Keeps two constant tables, one row per data type and one per category, and answers lookups and
 * ordered lists from them. categoryTraits() and categoryFacts() find a row by subtracting the
 * first key, so static_asserts stop the build when the rows do not follow their enum. The list
 * functions either pick rows and sort them by a place number, where 0 means not listed, or walk
 * the type table backwards. Import filters are put together during compilation from a hand-written
 * list and the shared extension table. The tables never change at run time, so the functions need
 * no call order.
 */
#include "core/controller/CategoryTraits.h"

#include "core/controller/ToolBarButtons.h"

#include "DataTypeTable.h"

#include <QtGlobal>

#include <algorithm>
#include <string_view>

namespace {

// Tool-bar button sets.
constexpr int kMedia = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_DELETE | TBO_REFRESH
                       | TBO_VIEW_LIST | TBO_VIEW_ICON;
// The playlist button is offered just for the two music rows, DT_MusicAllSong and DT_Music; the
// other audio types take kMedia.
constexpr int kSongs = kMedia | TBO_PLAYLIST;
// For albums, notes and contacts: the add button comes in, and the list and icon view buttons are
// left out.
constexpr int kContainers = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_ADD | TBO_DELETE
                            | TBO_REFRESH;
// The same as kContainers without the add button.
constexpr int kFiles = TBO_HOME | TBO_PC_TO_DEVICE | TBO_DEVICE_TO_DEVICE | TBO_DEVICE_TO_PC | TBO_DELETE | TBO_REFRESH;
// Leaves out both transfers that start from this view's add side, PC to device and device to
// device, but still holds delete, so items of these types can be removed.
constexpr int kReadOnly = TBO_HOME | TBO_DEVICE_TO_PC | TBO_DELETE | TBO_REFRESH;
// For messages and voice mail: neither delete nor a transfer to a device is offered, just the copy
// to the PC.
constexpr int kFromBackup = TBO_HOME | TBO_DEVICE_TO_PC | TBO_REFRESH;

// The buttons disabled while nothing is chosen.
constexpr std::array<int, 4> kSongChoice{TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE, TBO_PLAYLIST};
// Zeros fill the unused slots, since each row holds exactly four entries. Without the playlist
// entry this is kSongChoice.
constexpr std::array<int, 4> kItemChoice{TBO_DELETE, TBO_DEVICE_TO_PC, TBO_DEVICE_TO_DEVICE, 0};
// Used with kReadOnly for the camera roll and the photo stream: with nothing chosen just delete
// goes off, while the copy to the PC stays enabled.
constexpr std::array<int, 4> kDeleteChoice{TBO_DELETE, 0, 0, 0};
// Four empty slots: no button depends on a choice. Albums use it although their button set is not
// empty.
constexpr std::array<int, 4> kNoChoice{0, 0, 0, 0};

// Whether a pattern list ("*.mp3;*.wav") holds the pattern of an extension.
constexpr bool listsExtension(std::string_view patterns, std::string_view ext)
{
    while (!patterns.empty()) {
        // For the last pattern find() gives npos, and min() turns that into the length of what is
        // left. Looking for "wav" in "*.mp3;*.wav", the first round takes 5 characters, drops 6
        // and leaves "*.wav", which matches.
        const std::size_t end = std::min(patterns.find(';'), patterns.size());
        const std::string_view pattern = patterns.substr(0, end);
        // The length is compared first, so both substr() calls stay inside the pattern and "*.m4"
        // can't pass for "m4a". The comparison is exact, including case, so patterns and table
        // extensions must be spelled alike.
        if (pattern.size() == ext.size() + 2 && pattern.substr(0, 2) == "*." && pattern.substr(2) == ext)
            return true;
        // After the last pattern end + 1 would lie one past the end, which remove_prefix() does
        // not allow; the clamp empties the view instead and ends the loop.
        patterns.remove_prefix(std::min(end + 1, patterns.size()));
    }
    return false;
}

// The files of the kinds (a kvcore::FileKind mask) that the device library
// takes and a pattern list leaves out, in the shared table's order.
template <typename Each>
constexpr void forEachUnlisted(std::string_view patterns, unsigned kinds, Each each)
{
    // Both the size count and the text building go through this loop with the same arguments. That
    // keeps their totals equal; a condition added to just one of them would leave the array too
    // small or too long.
    for (const kvcore::FileExtension& file : kvcore::kFileExtensions)
        if ((file.kind & kinds) != 0 && file.import != kvcore::Import::Unconvertible
            && !listsExtension(patterns, file.ext))
            each(file.ext);
}

constexpr std::size_t withUnlistedSize(std::string_view patterns, unsigned kinds)
{
    // The extra 1 is for the closing zero that a C string needs.
    std::size_t size = patterns.size() + 1;
    // The 3 stands for the ";*." put before each extension. "*.pdf;*.epub" starts at 12 + 1 = 13,
    // and an unlisted extension of four letters would add 7.
    forEachUnlisted(patterns, kinds, [&size](std::string_view ext) { size += ext.size() + 3; });
    return size;
}

// A pattern list followed by the files of the kinds it leaves out
// (";*.heic;*.webp..."), so that a dialog shows its own patterns first and
// offers every file of those kinds the library stores.
template <std::size_t N>
constexpr std::array<char, N> withUnlisted(std::string_view patterns, unsigned kinds)
{
    // Starts out zero-filled. The appended text is one character shorter than N when N comes from
    // withUnlistedSize(), so the last zero stays and ends the string.
    std::array<char, N> out{};
    std::size_t at = 0;
    const auto append = [&out, &at](std::string_view text) {
        for (char c : text)
            out[at++] = c;
    };
    // The list's own patterns go first and unchanged. The additions each begin with a semicolon,
    // so the list must not be empty or end in one, or the filter would hold an empty pattern.
    append(patterns);
    forEachUnlisted(patterns, kinds, [&append](std::string_view ext) {
        append(";*.");
        append(ext);
    });
    return out;
}

// The filter a dialog shows: Listed, then what the library takes of Kinds.
template <const std::string_view& Listed, unsigned Kinds>
struct Offered
{
    // The array's length has to be a template argument, so the extension table is walked once for
    // the size and once for the text, both during compilation. As a static member the array lasts
    // for the whole program, which lets the table rows keep plain pointers into it.
    static constexpr auto patterns = withUnlisted<withUnlistedSize(Listed, Kinds)>(Listed, Kinds);
    static constexpr const char* filter() { return patterns.data(); }
};

using kvcore::FK_Audio;
using kvcore::FK_Book;
using kvcore::FK_Picture;
using kvcore::FK_Video;

// Import filters: each category's own list, then the other files of its
// kind that the library stores. The audio list of the importable table
// differs from the category's (no *.rm, *.mdi; *.ape added).
constexpr std::string_view kVideoListed = "*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv";
// Like the other lists here, this must be a constant at namespace scope: Offered takes it by
// reference as a template argument, which needs an object with static storage.
constexpr std::string_view kMusicListed = "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.wav;*.wma;*.mid;*.aac;*.ape";
// The eight video patterns followed by the ten music patterns. The two literals are joined by the
// compiler, so the semicolon ending the first is needed to keep "*.flv" and "*.mp3" apart. A
// change to the video or music list has to be repeated here.
constexpr std::string_view kPodcastListed = "*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv;"
                                            "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.wav;*.wma;*.mid;*.aac;*.ape";
constexpr std::string_view kPicturesListed = "*.jpg;*.bmp;*.jpeg;*.tiff;*.tif;*.png;*.gif";
constexpr std::string_view kBooksListed = "*.pdf;*.epub";
constexpr const char* kVideo = Offered<kVideoListed, FK_Video>::filter();
constexpr const char* kMusic = Offered<kMusicListed, FK_Audio>::filter();
// The mask covers both kinds, so a file of either kind that the list leaves out is added.
constexpr const char* kPodcast = Offered<kPodcastListed, FK_Audio | FK_Video>::filter();
constexpr const char* kPictures = Offered<kPicturesListed, FK_Picture>::filter();
constexpr const char* kBooks = Offered<kBooksListed, FK_Book>::filter();

using V = TransferViewGroup;
using D = DefaultView;
using P = DetailPageKind;
using M = ItemModelKind;

// clang-format off
constexpr std::array<CategoryTraits, kCategoryTraitsCount> kRows{{
//   type              category     grid          place 1-Click       place  PC     view         mask        selection      view     imp name                  filter               usage grid icon           page          model
    {DT_MusicAllSong,  CT_Audio,    CT_Audio,       0, CT_Audio,        1, true,  V::Audio,    kSongs,     kSongChoice,   D::List,  11, QT_TRANSLATE_NOOP("QObject", "Music"),              kMusic,              11,  11, nullptr,       P::Media,      M::Audio},
    {DT_Ringtone,      CT_Audio,    CT_Audio,       3, CT_Audio,        3, false, V::Audio,    kMedia,     kSongChoice,   D::List,  12, QT_TRANSLATE_NOOP("QObject", "Ringtone"),           "*.m4a;*.m4r",       12,  12, "ringtone",    P::Media,      M::Audio},
    {DT_AudioBook,     CT_Audio,    CT_Audio,       4, CT_Audio,        4, false, V::Audio,    kMedia,     kSongChoice,   D::List,  13, QT_TRANSLATE_NOOP("QObject", "Audiobook"),          "*.m4a;*.m4b;*.m4p;*.m4r;*.mp3;*.wav;*.wma;*.mid",
                                                                                                                                                                 13,  13, "audiobook",   P::Media,      M::Audio},
    {DT_Music,         CT_Audio,    CT_Audio,       1, CT_Audio,        0, false, V::Audio,    kSongs,     kSongChoice,   D::List,  14, QT_TRANSLATE_NOOP("QObject", "Music"),              kMusic,              11,  11, "music",       P::Playlist,   M::Audio},
    {DT_VoiceMemo,     CT_Audio,    CT_Audio,       2, CT_Audio,        2, false, V::Audio,    kMedia,     kSongChoice,   D::List,  15, QT_TRANSLATE_NOOP("QObject", "Voice Memo"),         "*.m4a",             14,  14, "vociememo",   P::Media,      M::Audio},
    {DT_Movies,        CT_Video,    CT_Video,       1, CT_Video,        1, true,  V::Videos,   kMedia,     kItemChoice,   D::Icon,   8, QT_TRANSLATE_NOOP("QObject", "Movie"),              kVideo,              31,  31, "movie",       P::Media,      M::Video},
    {DT_HomeVideo,     CT_Video,    CT_Video,       0, CT_Video,        0, false, V::Videos,   kMedia,     kItemChoice,   D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::Media,      M::Video},
    {DT_TVShows,       CT_Video,    CT_Video,       2, CT_Video,        2, false, V::Videos,   kMedia,     kItemChoice,   D::Icon,   9, QT_TRANSLATE_NOOP("QObject", "TV Show"),            kVideo,              33,  33, "tvshow",      P::Media,      M::Video},
    {DT_MusicVideo,    CT_Video,    CT_Video,       3, CT_Video,        3, false, V::Videos,   kMedia,     kItemChoice,   D::Icon,  10, QT_TRANSLATE_NOOP("QObject", "Music Video"),        kVideo,              32,  32, "music_video", P::Media,      M::Video},
    {DT_Timelapse,     CT_Video,    CT_Video,       0, CT_Video,        0, false, V::Videos,   kMedia,     kItemChoice,   D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::Media,      M::Video},
    {DT_Slomo,         CT_Video,    CT_Video,       0, CT_Video,        0, false, V::Videos,   kMedia,     kItemChoice,   D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::Media,      M::Video},
    {DT_Album,         CT_Picture,  CT_Picture,     2, CT_Picture,      2, false, V::Pictures, kContainers, kNoChoice,    D::Unset,  7, QT_TRANSLATE_NOOP("QObject", "Album"),              kPictures,           22,  22, "album",       P::Album,      M::Photo},
    {DT_PhotoLibrary,  CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, kFiles,     kItemChoice,   D::Unset,  0, nullptr,              nullptr,             21,  21, nullptr,       P::Photo,      M::Photo},
    {DT_Cameraroll,    CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, kReadOnly,  kDeleteChoice, D::Unset,  0, nullptr,              nullptr,             21,  21, nullptr,       P::Photo,      M::Photo},
    {DT_PhotoVideo,    CT_Video,    CT_Video,       0, CT_Video,        0, false, V::Videos,   kReadOnly | TBO_VIEW_LIST | TBO_VIEW_ICON, {TBO_DELETE, TBO_DEVICE_TO_PC, 0, 0},
                                                                                                                          D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::Media,      M::Video},
    {DT_PhotoStream,   CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, kReadOnly,  kDeleteChoice, D::Unset,  0, nullptr,              nullptr,             21,  21, nullptr,       P::Photo,      M::Photo},
    {DT_PhotoShare,    CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, kMedia,     kItemChoice,   D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::Photo,      M::Photo},
    {DT_Photo,         CT_Picture,  CT_Picture,     1, CT_Picture,      1, true,  V::Pictures, kFiles,     kItemChoice,   D::Unset,  6, QT_TRANSLATE_NOOP("QObject", "Photo"),              kPictures,           21,  21, "photo",       P::Photo,      M::Photo},
    {DT_Bursts,        CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, 0,          kNoChoice,     D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::Photo},
    {DT_Panoramas,     CT_Picture,  CT_Picture,     0, CT_Picture,      0, false, V::Pictures, 0,          kNoChoice,     D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::Photo},
    {DT_SafariBookmark, DT_SafariBookmark, DT_SafariBookmark, 0, DT_SafariBookmark, 0, false, V::None, 0,  kNoChoice,     D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::None},
    {DT_SafariHistory, DT_SafariHistory, DT_SafariHistory, 0, DT_SafariHistory, 0, false, V::None, 0,      kNoChoice,     D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::None},
    {DT_Book,          CT_Book,     CT_MoreDisplay, 1, CT_MoreDisplay,  5, true,  V::Other,    kFiles,     kItemChoice,   D::Unset,  5, QT_TRANSLATE_NOOP("QObject", "Book"),               kBooks,              81,   8, nullptr,       P::List,       M::Book},
    {DT_App,           CT_App,      CT_App,         1, CT_App,          0, false, V::None,     kFiles,     kItemChoice,   D::Unset, 16, QT_TRANSLATE_NOOP("QObject", "App"),                "*.ipa",              6,   6, nullptr,       P::List,       M::App},
    {DT_PodCast,       CT_Podcast,  CT_Podcast,     1, CT_MoreDisplay,  4, false, V::Other,    kMedia,     kItemChoice,   D::Icon,  17, QT_TRANSLATE_NOOP("QObject", "Podcast"),            kPodcast,             7,   7, nullptr,       P::Podcast,    M::Podcast},
    {DT_ItunesU,       DT_ItunesU,  DT_ItunesU,     0, DT_ItunesU,      0, false, V::None,     0,          kNoChoice,     D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::None},
    {DT_Note,          CT_Note,     CT_MoreDisplay, 2, CT_MoreDisplay,  3, false, V::Other,    kContainers, kItemChoice,  D::Unset,  3, QT_TRANSLATE_NOOP("QObject", "Note"),               "*.html",            82,  82, nullptr,       P::Note,       M::Notes},
    {DT_VoiceMail,     CT_VoiceMail, CT_MoreDisplay, 3, CT_MoreDisplay, 6, false, V::Other,    kFromBackup, {TBO_DEVICE_TO_PC, 0, 0, 0},
                                                                                                                          D::Unset,  4, QT_TRANSLATE_NOOP("QObject", "Voice Mail"),        "*.amr",             83,  83, nullptr,       P::NeedBackup, M::VoiceMail},
    {DT_Message,       CT_Message,  CT_Message,     1, CT_MoreDisplay,  2, false, V::Other,    kFromBackup, {TBO_DEVICE_TO_PC, 0, 0, 0},
                                                                                                                          D::Unset,  2, QT_TRANSLATE_NOOP("QObject", "Message"),          "*.html",             5,   5, nullptr,       P::NeedBackup, M::Messages},
    {DT_Contact,       CT_Contact,  CT_Contact,     1, CT_MoreDisplay,  1, true,  V::Other,    kContainers, kItemChoice,  D::Unset,  1, QT_TRANSLATE_NOOP("QObject", "Contact"),            "*.html",             4,   4, nullptr,       P::Contact,    M::Contacts},
    {DT_Calendar,      CT_Calendar, CT_Calendar,    0, CT_Calendar,     0, false, V::Other,    kReadOnly,  {TBO_DEVICE_TO_PC, TBO_DELETE, 0, 0},
                                                                                                                          D::Unset,  0, nullptr,              nullptr,              0,   0, nullptr,       P::None,       M::Calendar},
}};
// clang-format on

// Category filters. The picture and audio filters carry a mistyped pattern
// each (*.icon, *.mdi); the intended one follows it.
constexpr char kAudioFilter[] = "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.rm;*.wav;*.wma;*.mdi;*.mid;*.aac";
// Holds the same eight patterns as kVideoListed, but is not passed through Offered, so extensions
// added to the shared table do not appear in it.
constexpr char kVideoFilter[] = "*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv";
// Differs from kPicturesListed: "*.ico" is here and not there, while "*.jpeg" and "*.tif" are
// there and not here. One can't replace the other without changing which files match.
constexpr char kPictureFilter[] = "*.jpg;*.bmp;*.icon;*.ico;*.tiff;*.png;*.gif";
constexpr char kBookFilter[] = "*.pdf;*.epub";

// Marks a category without a default type. defaultTypesBelongToTheirCategory() skips these rows,
// so the value is not used as an index.
constexpr int kNo = DT_NoDefault;
using Pic = DefaultPicture;

// clang-format off
constexpr std::array<CategoryFacts, kCategoryFactsCount> kCategories{{
//   category       name          display name                                  default        filter          all  picture       button name                               button icon   large icon    tile name                                 stem     completion frames
    {CT_More,       "More",       nullptr,                                      kNo,           nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Audio,      "Audio",      QT_TRANSLATE_NOOP("QObject", "Audio"),        DT_Music,      kAudioFilter,    4, Pic::Audio,   QT_TRANSLATE_NOOP("QObject", "Audio"),    "audio_h",    "ic_audio",   QT_TRANSLATE_NOOP("QObject", "Audio"),    "audio", "transfer/audio_complete/audio00"},
    {CT_Video,      "Video",      QT_TRANSLATE_NOOP("QObject", "Video"),        kNo,           kVideoFilter,    3, Pic::Video,   QT_TRANSLATE_NOOP("QObject", "Video"),    "video_h",    "ic_video",   QT_TRANSLATE_NOOP("QObject", "Video"),    "video", "transfer/vide_complete/video00"},
    {CT_Picture,    "Picture",    QT_TRANSLATE_NOOP("QObject", "Picture"),      kNo,           kPictureFilter,  2, Pic::Album,   QT_TRANSLATE_NOOP("QObject", "Photo"),    "graphic_h",  "ic_graphic", QT_TRANSLATE_NOOP("QObject", "Photo"),    "photo", "transfer/photo_complete/photo00"},
    {CT_Bookmark,   "Bookmark",   QT_TRANSLATE_NOOP("QObject", "Bookmark"),     kNo,           nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Book,       "Book",       QT_TRANSLATE_NOOP("QObject", "Book"),         kNo,           kBookFilter,     1, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_App,        "App",        QT_TRANSLATE_NOOP("QObject", "App"),          DT_App,        nullptr,         0, Pic::None,    QT_TRANSLATE_NOOP("QObject", "App"),      "app_stores", nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Podcast,    "Podcast",    QT_TRANSLATE_NOOP("QObject", "Podcast"),      DT_PodCast,    nullptr,         0, Pic::Podcast, QT_TRANSLATE_NOOP("QObject", "Podcast"),  "podcasts",   nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Note,       "Note",       QT_TRANSLATE_NOOP("QObject", "Note"),         DT_Note,       nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_VoiceMail,  "Voice Mail", QT_TRANSLATE_NOOP("QObject", "Voice Mail"),   DT_VoiceMail,  nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Message,    "Message",    QT_TRANSLATE_NOOP("QObject", "Message"),      DT_Message,    nullptr,         0, Pic::None,    QT_TRANSLATE_NOOP("QObject", "Message"),  "messages",   nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Contact,    "Contact",    QT_TRANSLATE_NOOP("QObject", "Contact"),      DT_Contact,    nullptr,         0, Pic::None,    QT_TRANSLATE_NOOP("QObject", "Contact"),  "contacts",   nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_Calendar,   "Calendar",   nullptr,                                      DT_Calendar,   nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_AllFiles,   "",           nullptr,                                      kNo,           nullptr,         0, Pic::None,    nullptr,                                  nullptr,      nullptr,      nullptr,                                  nullptr, nullptr},
    {CT_MoreDisplay, "",          QT_TRANSLATE_NOOP("QObject", "More"),         kNo,           nullptr,         0, Pic::None,    QT_TRANSLATE_NOOP("QObject", "More"),     "mores",      nullptr,      QT_TRANSLATE_NOOP("QObject", "More"),     "other", "transfer/other_complete/other00"},
}};
// clang-format on

// Whether a table holds one row per key from first on, in key order.
template <typename Row, std::size_t N, typename Key>
constexpr bool oneRowPerKey(const std::array<Row, N>& table, int first, Key key)
{
    // Row i must have the key first + i. Two swapped rows, or one left out in the middle, make the
    // first misplaced key differ, and the result is false.
    for (std::size_t i = 0; i < N; ++i)
        if (key(table[i]) != first + static_cast<int>(i))
            return false;
    return true;
}
// categoryTraits() indexes the table with type - DT_First and does not compare the row's own type.
// A row out of order would quietly hand out another type's name, filter and buttons.
// typesDescending() relies on the same order.
static_assert(oneRowPerKey(kRows, DT_First, [](const CategoryTraits& row) { return row.type; }),
              "one row per data type, in EDataType order");
// categoryFacts() indexes in the same way from CT_More on, so a new category needs its row at the
// matching position.
static_assert(oneRowPerKey(kCategories, CT_More, [](const CategoryFacts& row) { return row.category; }),
              "one row per category, in ECategory order");

// Finds the row of each default type by index, which is right because the order of kRows has been
// asserted above. For example, CT_Audio names DT_Music, and the row of DT_Music has the category
// CT_Audio, so it passes.
constexpr bool defaultTypesBelongToTheirCategory()
{
    for (const CategoryFacts& facts : kCategories)
        if (facts.defaultType != DT_NoDefault && kRows[facts.defaultType - DT_First].category != facts.category)
            return false;
    return true;
}
// Changing a default type, or moving a type to another category, must keep the two tables in step
// or the build stops here.
static_assert(defaultTypesBelongToTheirCategory(), "a category's page opens with one of its own types");

// The keys of the rows that pass, ordered by place (a place of 0 leaves a row out).
template <typename Row, std::size_t N, typename Pass, typename Place, typename Key>
QVector<int> keysByPlace(const std::array<Row, N>& table, Pass pass, Place place, Key key)
{
    // Pointers are sorted instead of rows, because the table is constant and its rows are large. N
    // slots are enough, as a row is entered at most once.
    std::array<const Row*, N> rows{};
    int count = 0;
    // The place is tested before pass(), so a row with place 0 is out whatever the other condition
    // says.
    for (const Row& row : table)
        if (place(row) > 0 && pass(row))
            rows[count++] = &row;
    // Sorts just the filled part; the slots behind count are null and must not reach the
    // comparison. std::sort does not keep the order of equal elements, so rows that can appear in
    // one list need different places. Gaps between places do no harm.
    std::sort(rows.begin(), rows.begin() + count,
              [&place](const Row* a, const Row* b) { return place(*a) < place(*b); });
    // Stays empty when no row passes, so an unknown group gives an empty list and not an error.
    QVector<int> keys;
    for (int i = 0; i < count; ++i)
        keys.append(key(*rows[i]));
    return keys;
}

template <typename Pass, typename Place>
QVector<int> typesByPlace(Pass pass, Place place)
{
    // Fixes the table and the key, so callers give just the condition and the place column that
    // orders their list.
    return keysByPlace(kRows, pass, place, [](const CategoryTraits& row) { return row.type; });
}

// Highest type first, the order in which the pages have always listed them.
template <typename Pass>
QVector<int> typesDescending(Pass pass)
{
    QVector<int> types;
    // The static_assert on kRows guarantees rising types, so walking backwards gives falling ones
    // without a sort. Reordering the data types therefore also reorders these lists.
    for (auto row = kRows.crbegin(); row != kRows.crend(); ++row)
        if (pass(*row))
            types.append(row->type);
    return types;
}

} // namespace

const std::array<CategoryTraits, kCategoryTraitsCount>& categoryTraitsTable()
{
    // Returns the table itself and not a copy; it lives as long as the program, so pointers to its
    // rows may be kept.
    return kRows;
}

const CategoryTraits* categoryTraits(int type)
{
    // Types outside the table give null, DT_NoDefault included if it lies outside the range, so
    // callers must check the result before using it.
    if (type < DT_First || type > DT_Last)
        return nullptr;
    // The first type has index 0. The row fits the type because of the order asserted above.
    return &kRows[type - DT_First];
}

const std::array<CategoryFacts, kCategoryFactsCount>& categoryFactsTable()
{
    return kCategories;
}

const CategoryFacts* categoryFacts(int category)
{
    // Relies on CT_More being the first category and CT_MoreDisplay the last. A category added
    // beyond either end would get null until this range is widened.
    if (category < CT_More || category > CT_MoreDisplay)
        return nullptr;
    return &kCategories[category - CT_More];
}

QVector<int> allFilesCategories()
{
    // With the places in the table this gives CT_Book, CT_Picture, CT_Video, CT_Audio. The other
    // categories have place 0 and are left out.
    return keysByPlace(
        kCategories, [](const CategoryFacts&) { return true; },
        [](const CategoryFacts& row) { return row.allFilesPlace; },
        [](const CategoryFacts& row) { return row.category; });
}

QVector<int> gridTypes(int gridGroup)
{
    // Groups by gridGroup, which can differ from the row's category. CT_Audio gives DT_Music,
    // DT_VoiceMemo, DT_Ringtone, DT_AudioBook, with DT_MusicAllSong left out by its place 0.
    // CT_MoreDisplay gives DT_Book, DT_Note, DT_VoiceMail, while messages and contacts form groups
    // of their own.
    return typesByPlace([gridGroup](const CategoryTraits& row) { return row.gridGroup == gridGroup; },
                        [](const CategoryTraits& row) { return row.gridPlace; });
}

QVector<int> oneClickTiles(int group, bool fromPc)
{
    // This grouping is separate from the grid's: CT_MoreDisplay gives DT_Contact, DT_Message,
    // DT_Note, DT_PodCast, DT_Book, DT_VoiceMail.
    return typesByPlace(
        [group, fromPc](const CategoryTraits& row) {
            // With fromPc set, just the rows flagged for it remain. CT_MoreDisplay then shrinks to
            // DT_Contact and DT_Book, and CT_Audio to DT_MusicAllSong. Without it the flag is
            // ignored.
            return row.oneClickGroup == group && (!fromPc || row.oneClickFromPc);
        },
        [](const CategoryTraits& row) { return row.oneClickPlace; });
}

QVector<int> importableTypes()
{
    // The import place alone decides. The places run from 1 to 17 without a gap, from DT_Contact
    // to DT_PodCast; types without an import name and filter, such as DT_Slomo, have 0.
    return typesByPlace([](const CategoryTraits&) { return true; },
                        [](const CategoryTraits& row) { return row.importPlace; });
}

QVector<int> backupBasedTypes()
{
    // The flag comes from the shared data type table, not from kRows. The pointer is used
    // directly, so each type in kRows must have facts there.
    return typesDescending([](const CategoryTraits& row) { return kvcore::dataTypeFacts(row.type)->backupBased; });
}

QVector<int> cloudSyncedTypes()
{
    // A type counts as synced when its iCloud entry in the shared table is not empty; what the
    // entry says plays no part. As above, each type needs its facts in that table.
    return typesDescending([](const CategoryTraits& row) { return !kvcore::dataTypeFacts(row.type)->iCloud.empty(); });
}
