/*
 * Turns the reason an import left a file out into translated text, looked up anew on each call so
 * that it follows the language loaded at that moment.
 */
#include "transfer/LeftOutFiles.h"

#include "core/settings/TranscodeSetting.h"
#include "core/text/TransferTexts.h"

#include <QObject>

QString leftOutReasonText(LeftOutReason reason)
{
    switch (reason) {
    case LeftOutReason::None:
        break;
    case LeftOutReason::NotThisCategory:
        return QObject::tr("not a type this category takes");
    case LeftOutReason::CannotBeConverted:
        return failReasonText(FailReason::Unconvertible);
    case LeftOutReason::ConversionSkipped:
        return QObject::tr("skipped, as it needs transcoding");
    case LeftOutReason::ConversionsOff:
        // The option's name is translated separately and put in for %1.
        return QObject::tr("left out by the setting \"%1\"").arg(QObject::tr(kTranscodeLeaveOutOption));
    }
    return QString();
}
