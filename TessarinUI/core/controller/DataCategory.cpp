/*
 * Answers questions about data types and categories by looking up rows in the tables that
 * CategoryTraits.h supplies. An id is reduced to a type, the type to a category, and the category
 * to its name, filter or default type. The import table is built again for each search by type or
 * name, so its display names follow the translation in force at the call. A failed lookup gives a
 * neutral value instead of an error.
 */
#include "core/controller/DataCategory.h"

#include "core/controller/CategoryTraits.h"

#include <QCoreApplication>

namespace {

QString translated(const char* text)
{
    // The context has to match the one the texts are filed under in the translation files;
    // otherwise Qt returns the source text.
    return QCoreApplication::translate("QObject", text);
}

// The untranslated name of a category; "" for none.
const char* nameOfCategory(int category)
{
    const CategoryFacts* facts = categoryFacts(category);
    return facts ? facts->name : "";
}

} // namespace

int categoryOfType(int type)
{
    const CategoryTraits* row = categoryTraits(type);
    return row ? row->category : type;
}

int typeOfId(const CKvID& id)
{
    // In a one-segment id the type stands where deviceOf reads: [5] and [1, 5, 9] both give 5.
    return id.segmentCount() > 1 ? id.typeOf() : id.deviceOf();
}

int categoryOfId(const CKvID& id)
{
    return categoryOfType(typeOfId(id));
}

CKvID rootId(const CKvID& id)
{
    // deviceOf gives -1 for an empty id, and CKvID(-1) would be a one-segment id, not an empty
    // one.
    return id.segmentCount() == 0 ? CKvID() : CKvID(id.deviceOf());
}

QString categoryName(int category)
{
    return QLatin1String(nameOfCategory(category));
}

QString categoryDisplayName(int category)
{
    const CategoryFacts* facts = categoryFacts(category);
    return facts && facts->displayName ? translated(facts->displayName) : QString();
}

int categoryFromName(const QString& name)
{
    // Nameless rows are skipped, so an empty text ends at CT_More instead of matching the first
    // category without a name.
    for (const CategoryFacts& facts : categoryFactsTable())
        if (*facts.name && name == QLatin1String(facts.name))
            return facts.category;
    return CT_More;
}

int defaultTypeOfCategory(int category)
{
    const CategoryFacts* facts = categoryFacts(category);
    return facts ? facts->defaultType : DT_NoDefault;
}

QString categoryFileFilter(int category)
{
    if (category == CT_AllFiles) {
        QStringList filters;
        // Each listed category must have a facts row, as the pointer is used untested. Parts "*.a"
        // and "*.b" give "*.a;*.b".
        for (int part : allFilesCategories())
            filters.append(QLatin1String(categoryFacts(part)->fileFilter));
        return filters.join(QLatin1Char(';'));
    }
    const CategoryFacts* facts = categoryFacts(category);
    return facts && facts->fileFilter ? QLatin1String(facts->fileFilter) : QString();
}

QList<FileTypeInfo> fileTypeTable()
{
    QList<FileTypeInfo> table;
    for (int type : importableTypes()) {
        // Every importable type needs a traits row for the same reason. The name stays
        // untranslated to serve as the search key.
        const CategoryTraits& row = *categoryTraits(type);
        table.append({type, row.category, translated(row.importName), QLatin1String(row.importName),
                      QLatin1String(row.importFilter)});
    }
    return table;
}

FileTypeInfo fileTypeInfoByType(int type)
{
    // The temporary table lives only as long as the loop, so the row is returned by value.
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
    // The plain name is the translation key here, unlike in categoryDisplayName: category 34 gets
    // a display name from "More" here but an empty one there.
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
