/*
 * Maps PC file names to the data types they can become, and builds and applies the pattern lists
 * for file dialogs. Two sources are used: the rows of fileTypeTable() with their patterns, and the
 * shared extension table, which knows what an import converts. Pattern matching ignores case by
 * upper-casing both sides.
 */
#include "transfer/TransferFileTypes.h"

#include "content/views/ToolBarOp.h"

#include "DataTypeTable.h"

#include <QFileInfo>
#include <QSet>

#include <set>

namespace {

// The upper-cased extensions of a pattern list. An empty part (a list
// ending in ";", as importFilePatterns makes them) is no extension: a name
// ending in "." matches nothing.
QSet<QString> extensionsOf(const QString& filter)
{
    // "*.jpg;*.png;" gives JPG and PNG.
    QSet<QString> extensions;
    for (const QString& part : QString(filter).remove(QStringLiteral("*.")).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        extensions.insert(part.toUpper());
    return extensions;
}

QString extensionOf(const QString& path)
{
    return path.split(QLatin1Char('.')).last();
}

// The shared table's row of a file's extension; null for one it does not know.
const kvcore::FileExtension* extensionRow(const QString& path)
{
    // Unlike extensionOf(), a name without a dot has an empty suffix here.
    return kvcore::fileExtension(QFileInfo(path).suffix().toLower().toStdString());
}

} // namespace

FileTypeInfo fileTypeOfPath(const QString& path, bool soundAlone)
{
    // This branch is taken when soundAlone changes the kind the extension stands for. The row then
    // comes from the type of the sound, without the toolbar check made below.
    if (const kvcore::FileExtension* row = extensionRow(path); row && kvcore::fileKindOf(*row, soundAlone) != row->kind)
        return fileTypeInfoByType(kvcore::typeOfExtension(row->ext, true));
    const QString ext = extensionOf(path);
    for (const FileTypeInfo& info : fileTypeTable()) {
        if (filterHasExtension(info.fileFilter, ext) && (toolBarMask(info.dataType, false) & TBO_PC_TO_DEVICE))
            return info;
    }
    return FileTypeInfo();
}

bool filterHasExtension(const QString& filter, const QString& ext)
{
    return extensionsOf(filter).contains(ext.toUpper());
}

bool isRecordFileType(int dataType)
{
    // DT_None is answered before categoryOfType() is asked about it.
    if (dataType == DT_None)
        return false;
    const int category = categoryOfType(dataType);
    return category == CT_Note || category == CT_Message || category == CT_Contact || category == CT_Calendar;
}

QString importFilePatterns(bool forImport, bool withoutApps)
{
    const int bit = forImport ? TBO_PC_TO_DEVICE : TBO_DEVICE_TO_DEVICE;
    // The set both sorts and removes duplicates: rows "*.png;*.jpg" and "*.jpg" come out as
    // "*.jpg;*.png;". Patterns that differ in case stay separate.
    std::set<QString> patterns;
    for (const FileTypeInfo& info : fileTypeTable()) {
        if (!(toolBarMask(info.dataType, false) & bit) || (withoutApps && info.dataType == DT_App))
            continue;
        for (const QString& part : info.fileFilter.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns.insert(part);
    }
    QString out;
    for (const QString& pattern : patterns)
        out += pattern + QLatin1Char(';');
    return out;
}

bool filterSupportedFiles(QStringList* files, const QString& filter)
{
    if (!files)
        return false;
    // A filter without patterns gives an empty set, so the list is emptied and the answer is
    // false.
    const QSet<QString> extensions = extensionsOf(filter);
    QStringList kept;
    for (const QString& file : *files) {
        if (extensions.contains(extensionOf(file).toUpper()))
            kept << file;
    }
    *files = kept;
    return !files->isEmpty();
}

bool convertedOnImport(const QString& path)
{
    const kvcore::FileExtension* row = extensionRow(path);
    // An extension the table does not know has no row and counts as not converted; the two
    // functions below treat it the same way.
    return row && row->import == kvcore::Import::Converted;
}

bool isSongConvertedOnImport(const QString& path, bool soundAlone)
{
    const kvcore::FileExtension* row = extensionRow(path);
    return row && row->import == kvcore::Import::Converted && kvcore::fileKindOf(*row, soundAlone) == kvcore::FK_Audio;
}

bool unconvertibleOnImport(const QString& path)
{
    const kvcore::FileExtension* row = extensionRow(path);
    return row && row->import == kvcore::Import::Unconvertible;
}
