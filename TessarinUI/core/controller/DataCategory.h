#pragma once

// Data types (EDataType, the second segment of category and item ids), the
// categories that group them (ECategory), their names, the table of data
// types that can be imported from the PC with their file-dialog filters, the
// membership tests and the usage-statistics code of a data type.
// Every lookup builds its table anew; nothing is cached.

#include "DataType.h"
#include "KvID.h"

#include <QList>
#include <QString>
#include <QVector>

// One row of the table of importable data types.
struct FileTypeInfo
{
    int dataType = DT_None;
    int category = CT_More;
    QString displayName; // translated
    QString name; // untranslated; also part of icon file names
    QString fileFilter; // "*.ext" patterns joined by ";"

    bool operator==(const FileTypeInfo&) const = default;
};

// Data types 0-30 map to their category; every other value comes back unchanged.
int categoryOfType(int type);
// Untranslated name ("More" for 34, "Calendar" for 46; empty for 47, 48 and unknown values).
QString categoryName(int category);
// Translated name (empty for 34, 46, 47 and unknown values; "More" for 48).
QString categoryDisplayName(int category);
// Exact, case-sensitive; CT_More for any other text.
int categoryFromName(const QString& name);
int defaultTypeOfCategory(int category);
QString categoryFileFilter(int category);

// The data type of an id: its second segment, or the first for a one-segment
// id; -1 for an empty id.
int typeOfId(const CKvID& id);
int categoryOfId(const CKvID& id);
// The device id at the root of an id; empty for an empty id.
CKvID rootId(const CKvID& id);

// The 17 importable data types in their fixed order.
QList<FileTypeInfo> fileTypeTable();
// First matching row, else the default FileTypeInfo.
FileTypeInfo fileTypeInfoByType(int type);
FileTypeInfo fileTypeInfoByName(const QString& name);
int typeFromName(const QString& name);
QString typeDisplayName(int type);

// Name, translated name and filter of a category; dataType and category keep their defaults.
FileTypeInfo categoryTypeInfo(int category);
FileTypeInfo categoryTypeInfoByName(const QString& name);
FileTypeInfo categoryTypeInfoOfType(int type);

bool isMessageOrVoiceMailType(int type); // 28, 27
bool isNoteOrContactType(int type); // 29, 26
bool isBookType(int type); // 22
bool isMusicType(int type); // 0, 3
QVector<int> messageVoiceMailTypes(); // {28, 27}
QVector<int> noteContactTypes(); // {29, 26}

// The usage-statistics code of a data type; 0 for types without one
// (the ECategory values included).
int statsCodeOfCategory(int type);
