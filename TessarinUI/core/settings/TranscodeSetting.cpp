/*
 * Reads the transcode type through the CConfigFile lookup on each call, so a newly stored value
 * counts at once.
 */
#include "core/settings/TranscodeSetting.h"

#include "core/settings/ConfigFile.h"

#include "DevBridgeTypes.h"

#include <QtGlobal>

// QT_TRANSLATE_NOOP marks the text for the translation tools but leaves it unchanged; it has to be
// translated when shown.
const char* const kTranscodeBestQualityOption = QT_TRANSLATE_NOOP(
    "QObject", "Transcode videos by 'Best Quality' while importing.");
const char* const kTranscodeSmallestSizeOption = QT_TRANSLATE_NOOP(
    "QObject", "Transcode videos by 'Smallest Size' while importing.");
const char* const kTranscodeLeaveOutOption = QT_TRANSLATE_NOOP("QObject",
                                                               "Do not import videos which need to transcode.");

int storedTranscodeType()
{
    const QString text = CConfigFile::value(QStringLiteral("type"), QStringLiteral("TRANSCODING"));
    return text.isEmpty() ? TranscodeBestQuality : text.toInt(nullptr, 10);
}

bool importsLeaveConversionsOut()
{
    return storedTranscodeType() == TranscodeSkip;
}
