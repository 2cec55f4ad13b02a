#pragma once

// The PC files an import leaves out before its copy, each named in the
// result with the reason for it.

#include <QString>
#include <QVector>

enum class LeftOutReason
{
    None, // nothing takes the file: its type, or its lack of one, says so
    NotThisCategory, // the category imported into takes no files of its type
    CannotBeConverted, // the device cannot play it and nothing here converts it
    ConversionSkipped, // the person chose to skip the files that need converting
    ConversionsOff, // the setting leaves out the files that need converting
};

struct LeftOutFile
{
    QString path;
    int type = -1; // the type it is of; -1: typed by its export folder, else of no known type
    LeftOutReason reason = LeftOutReason::None;
};

// The reason as a result names it, in the language now loaded; empty for None.
QString leftOutReasonText(LeftOutReason reason);
