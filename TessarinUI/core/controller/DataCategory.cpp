#include "core/controller/DataCategory.h"

#include "core/controller/CategoryTraits.h"

#include <QCoreApplication>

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
    const CategoryTraits* row = categoryTraits(type);
    return row ? row->category : type;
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
    for (int type : importableTypes()) {
        const CategoryTraits& row = *categoryTraits(type);
        table.append({type, row.category, translated(row.importName), QLatin1String(row.importName),
                      QLatin1String(row.importFilter)});
    }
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
    return backupBasedTypes();
}

QVector<int> noteContactTypes()
{
    return cloudSyncedTypes();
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
    const CategoryTraits* row = categoryTraits(type);
    return row ? row->usageCode : 0;
}
