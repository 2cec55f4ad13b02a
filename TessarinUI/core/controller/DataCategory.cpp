#include "core/controller/DataCategory.h"

#include <QCoreApplication>

#include <array>
#include <utility>

namespace {

QString translated(const char* text)
{
    return QCoreApplication::translate("QObject", text);
}

// Picture and audio filters carry a mistyped pattern each (*.icon, *.mdi);
// the intended one follows it.
const char kAudioFilter[] = "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.rm;*.wav;*.wma;*.mdi;*.mid;*.aac";
const char kVideoFilter[] = "*.mp4;*.mov;*.m4v;*.wmv;*.rm;*.mkv;*.avi;*.flv";
const char kPictureFilter[] = "*.jpg;*.bmp;*.icon;*.ico;*.tiff;*.png;*.gif";
const char kBookFilter[] = "*.pdf;*.epub";

const char kImportPictures[] = "*.jpg;*.bmp;*.jpeg;*.tiff;*.tif;*.png;*.gif";
const char kImportMusic[] = "*.mp3;*.m4a;*.m4b;*.m4p;*.m4r;*.wav;*.wma;*.mid;*.aac;*.ape";

struct ImportRow
{
    int dataType;
    const char* name;
    QString filter;
};

std::array<ImportRow, 17> importRows()
{
    const QString video = QLatin1String(kVideoFilter);
    return {{
        {DT_Contact, QT_TRANSLATE_NOOP("QObject", "Contact"), QStringLiteral("*.html")},
        {DT_Message, QT_TRANSLATE_NOOP("QObject", "Message"), QStringLiteral("*.html")},
        {DT_Note, QT_TRANSLATE_NOOP("QObject", "Note"), QStringLiteral("*.html")},
        {DT_VoiceMail, QT_TRANSLATE_NOOP("QObject", "Voice Mail"), QStringLiteral("*.amr")},
        {DT_Book, QT_TRANSLATE_NOOP("QObject", "Book"), QLatin1String(kBookFilter)},
        {DT_Photo, QT_TRANSLATE_NOOP("QObject", "Photo"), QLatin1String(kImportPictures)},
        {DT_Album, QT_TRANSLATE_NOOP("QObject", "Album"), QLatin1String(kImportPictures)},
        {DT_Movies, QT_TRANSLATE_NOOP("QObject", "Movie"), video},
        {DT_TVShows, QT_TRANSLATE_NOOP("QObject", "TV Show"), video},
        {DT_MusicVideo, QT_TRANSLATE_NOOP("QObject", "Music Video"), video},
        {DT_MusicAllSong, QT_TRANSLATE_NOOP("QObject", "Music"), QLatin1String(kImportMusic)},
        {DT_Ringtone, QT_TRANSLATE_NOOP("QObject", "Ringtone"), QStringLiteral("*.m4a;*.m4r")},
        {DT_AudioBook, QT_TRANSLATE_NOOP("QObject", "Audiobook"),
         QStringLiteral("*.m4a;*.m4b;*.m4p;*.m4r;*.mp3;*.wav;*.wma;*.mid")},
        {DT_Music, QT_TRANSLATE_NOOP("QObject", "Music"), QLatin1String(kImportMusic)},
        {DT_VoiceMemo, QT_TRANSLATE_NOOP("QObject", "Voice Memo"), QStringLiteral("*.m4a")},
        {DT_App, QT_TRANSLATE_NOOP("QObject", "App"), QStringLiteral("*.ipa")},
        {DT_PodCast, QT_TRANSLATE_NOOP("QObject", "Podcast"), video + QLatin1Char(';') + QLatin1String(kImportMusic)},
    }};
}

// Category names; categoryDisplayName translates the same texts.
const char* nameOfCategory(int category)
{
    switch (category) {
    case CT_More: return QT_TRANSLATE_NOOP("QObject", "More");
    case CT_Audio: return QT_TRANSLATE_NOOP("QObject", "Audio");
    case CT_Video: return QT_TRANSLATE_NOOP("QObject", "Video");
    case CT_Picture: return QT_TRANSLATE_NOOP("QObject", "Picture");
    case CT_Bookmark: return QT_TRANSLATE_NOOP("QObject", "Bookmark");
    case CT_Book: return QT_TRANSLATE_NOOP("QObject", "Book");
    case CT_App: return QT_TRANSLATE_NOOP("QObject", "App");
    case CT_Podcast: return QT_TRANSLATE_NOOP("QObject", "Podcast");
    case CT_Note: return QT_TRANSLATE_NOOP("QObject", "Note");
    case CT_VoiceMail: return QT_TRANSLATE_NOOP("QObject", "Voice Mail");
    case CT_Message: return QT_TRANSLATE_NOOP("QObject", "Message");
    case CT_Contact: return QT_TRANSLATE_NOOP("QObject", "Contact");
    case CT_Calendar: return "Calendar";
    default: return "";
    }
}

} // namespace

int categoryOfType(int type)
{
    switch (type) {
    case DT_MusicAllSong: case DT_Ringtone: case DT_AudioBook: case DT_Music: case DT_VoiceMemo:
        return CT_Audio;
    case DT_Movies: case DT_HomeVideo: case DT_TVShows: case DT_MusicVideo: case DT_Timelapse: case DT_Slomo:
    case DT_PhotoVideo:
        return CT_Video;
    case DT_Album: case DT_PhotoLibrary: case DT_Cameraroll: case DT_PhotoStream: case DT_PhotoShare:
    case DT_Photo: case DT_Bursts: case DT_Panoramas:
        return CT_Picture;
    case DT_Book: return CT_Book;
    case DT_App: return CT_App;
    case DT_PodCast: return CT_Podcast;
    case DT_Note: return CT_Note;
    case DT_VoiceMail: return CT_VoiceMail;
    case DT_Message: return CT_Message;
    case DT_Contact: return CT_Contact;
    case DT_Calendar: return CT_Calendar;
    default: return type;
    }
}

int typeOfId(const CKvID& id)
{
    return id.size() > 4 ? id.tail().toInt() : id.toInt();
}

int categoryOfId(const CKvID& id)
{
    return categoryOfType(typeOfId(id));
}

CKvID rootId(const CKvID& id)
{
    return id.size() < 4 ? CKvID() : CKvID(id.toInt());
}

QString categoryName(int category)
{
    return QLatin1String(nameOfCategory(category));
}

QString categoryDisplayName(int category)
{
    switch (category) {
    case CT_More: case CT_Calendar: case CT_AllFiles:
        return QString();
    case CT_MoreDisplay:
        return QObject::tr("More");
    default: {
        const char* name = nameOfCategory(category);
        return *name ? translated(name) : QString();
    }
    }
}

int categoryFromName(const QString& name)
{
    static constexpr std::pair<const char*, int> kNames[] = {
        {"Picture", CT_Picture}, {"Video", CT_Video}, {"Audio", CT_Audio}, {"Book", CT_Book},
        {"Note", CT_Note}, {"Voice Mail", CT_VoiceMail}, {"Podcast", CT_Podcast}, {"Message", CT_Message},
        {"Contact", CT_Contact}, {"Calendar", CT_Calendar}, {"Bookmark", CT_Bookmark}, {"App", CT_App},
    };
    for (const auto& [text, category] : kNames)
        if (name == QLatin1String(text))
            return category;
    return CT_More;
}

int defaultTypeOfCategory(int category)
{
    switch (category) {
    case CT_Audio: return DT_Music;
    case CT_App: return DT_App;
    case CT_Podcast: return DT_PodCast;
    case CT_Note: return DT_Note;
    case CT_VoiceMail: return DT_VoiceMail;
    case CT_Message: return DT_Message;
    case CT_Contact: return DT_Contact;
    case CT_Calendar: return DT_Calendar;
    default: return DT_NoDefault;
    }
}

QString categoryFileFilter(int category)
{
    switch (category) {
    case CT_Audio: return QLatin1String(kAudioFilter);
    case CT_Video: return QLatin1String(kVideoFilter);
    case CT_Picture: return QLatin1String(kPictureFilter);
    case CT_Book: return QLatin1String(kBookFilter);
    case CT_AllFiles:
        return QStringList{QLatin1String(kBookFilter), QLatin1String(kPictureFilter), QLatin1String(kVideoFilter),
                           QLatin1String(kAudioFilter)}
            .join(QLatin1Char(';'));
    default: return QString();
    }
}

QList<FileTypeInfo> fileTypeTable()
{
    QList<FileTypeInfo> table;
    for (const ImportRow& row : importRows())
        table.append({row.dataType, categoryOfType(row.dataType), translated(row.name), QLatin1String(row.name),
                      row.filter});
    return table;
}

FileTypeInfo fileTypeInfoByType(int type)
{
    for (const FileTypeInfo& info : fileTypeTable())
        if (info.dataType == type)
            return info;
    return {};
}

FileTypeInfo fileTypeInfoByName(const QString& name)
{
    for (const FileTypeInfo& info : fileTypeTable())
        if (info.name == name)
            return info;
    return {};
}

int typeFromName(const QString& name)
{
    return fileTypeInfoByName(name).dataType;
}

QString typeDisplayName(int type)
{
    return fileTypeInfoByType(type).displayName;
}

FileTypeInfo categoryTypeInfo(int category)
{
    FileTypeInfo info;
    info.name = categoryName(category);
    info.displayName = info.name.isEmpty() ? QString() : translated(info.name.toLatin1().constData());
    info.fileFilter = categoryFileFilter(category);
    return info;
}

FileTypeInfo categoryTypeInfoByName(const QString& name)
{
    return categoryTypeInfo(categoryFromName(name));
}

FileTypeInfo categoryTypeInfoOfType(int type)
{
    return categoryTypeInfo(categoryOfType(type));
}

QVector<int> messageVoiceMailTypes()
{
    return {DT_Message, DT_VoiceMail};
}

QVector<int> noteContactTypes()
{
    return {DT_Contact, DT_Note};
}

bool isMessageOrVoiceMailType(int type)
{
    return messageVoiceMailTypes().contains(type);
}

bool isNoteOrContactType(int type)
{
    return noteContactTypes().contains(type);
}

bool isBookType(int type)
{
    return type == DT_Book;
}

bool isMusicType(int type)
{
    return type == DT_MusicAllSong || type == DT_Music;
}

int statsCodeOfCategory(int type)
{
    switch (type) {
    case DT_MusicAllSong: case DT_Music: return 11;
    case DT_Ringtone: return 12;
    case DT_AudioBook: return 13;
    case DT_VoiceMemo: return 14;
    case DT_Movies: return 31;
    case DT_TVShows: return 33;
    case DT_MusicVideo: return 32;
    case DT_Album: return 22;
    case DT_PhotoLibrary: case DT_Cameraroll: case DT_PhotoStream: case DT_Photo: return 21;
    case DT_Book: return 81;
    case DT_App: return 6;
    case DT_PodCast: return 7;
    case DT_Note: return 82;
    case DT_VoiceMail: return 83;
    case DT_Message: return 5;
    case DT_Contact: return 4;
    default: return 0;
    }
}
