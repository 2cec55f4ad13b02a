#include "download/DownLoadData.h"

#include "TaskProgress.h"
#include "ThreadHandOver.h"

#include <QObject>
#include <QRegularExpression>

#include <algorithm>
#include <climits>

CDownLoadData::CDownLoadData(const QString& url, int taskId, int deviceId, const QString& folder)
    : url(url), folder(folder), taskId(taskId), deviceId(deviceId)
{
}

void registerDownloadMetaTypes()
{
    // Download histories travel from the reading thread in queued signals.
    registerQueuedMetaType<CDownLoadData>("CDownLoadData");
    registerQueuedMetaType<QList<CDownLoadData>>("QList<CDownLoadData>");
}

namespace {

// The device share of the whole: 70 % downloading, 20 % converting, the rest copying.
quint64 share(quint64 done, quint64 total, quint64 span)
{
    return done * span / total;
}

} // namespace

bool applyProgress(CDownLoadData& row, const TaskProgressRecord& record)
{
    const quint64 total = record.total > 0 ? static_cast<quint64>(record.total) : 100;
    const quint64 done = std::min(static_cast<quint64>(std::max<int64_t>(record.done, 0)), total);
    if (row.deviceId == -1) {
        // Both amounts lose the same low bits until the total fits, so files
        // of 2 GiB and more keep their ratio.
        int shift = 0;
        while ((total >> shift) > static_cast<quint64>(INT_MAX))
            ++shift;
        row.maximum = static_cast<int>(total >> shift);
        row.progress = static_cast<int>(done >> shift);
    } else {
        row.maximum = 100;
        switch (record.phase) {
        case PhaseDownloading:
            row.progress = static_cast<int>(share(done, total, 70));
            break;
        case PhaseTranscoding:
            row.converted = true;
            row.progress = static_cast<int>(70 + share(done, total, 20));
            break;
        case PhaseInitial:
            break;
        default:
            row.progress = static_cast<int>(row.converted ? 90 + share(done, total, 10) : 70 + share(done, total, 30));
            break;
        }
    }

    if (record.failed != 0) {
        row.state = DS_Failed;
        return false;
    }
    if (record.finished != 0) {
        row.state = DS_Finished;
        row.progress = row.maximum;
        return true;
    }
    switch (record.phase) {
    case PhaseDownloading:
        row.state = record.done == 0 ? DS_Analyzing : DS_Downloading;
        break;
    case PhaseTranscoding:
        row.state = DS_Converting;
        break;
    case PhaseInitial:
        row.state = DS_Preparing;
        break;
    default:
        row.state = DS_Downloading;
        break;
    }
    return false;
}

namespace {

// What youtube-dl and yt-dlp write when no connection to the site's
// address could be made (a site that answers with an error, "HTTP Error
// 404", was reached: its own message says more).
bool siteUnreachable(const QString& message)
{
    static const char* const signs[] = {"Connection refused",
                                        "Failed to resolve",
                                        "Name or service not known",
                                        "Temporary failure in name resolution",
                                        "Network is unreachable",
                                        "No route to host",
                                        "timed out",
                                        "urlopen error"};
    for (const char* sign : signs)
        if (message.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    return false;
}

// The downloader's message without what says nothing to a person: the
// extractor's tag and the video id ("[generic] None: "), the cause that
// repeats the message (" (caused by ...") and the request to report the
// problem to its authors.
QString shortReason(QString message)
{
    static const QRegularExpression tag(QStringLiteral("^\\[[^\\]]*\\] (None: )?"));
    message.remove(tag);
    for (const char* tail : {"; please report this issue", " (caused by "}) {
        const int at = message.indexOf(QLatin1String(tail));
        if (at > 0)
            message.truncate(at);
    }
    return message.trimmed();
}

} // namespace

QString downloadFailedText(const QString& failure)
{
    if (failure.isEmpty())
        return QObject::tr("Download failed");
    const QString reason = siteUnreachable(failure) ? QObject::tr("the site could not be reached")
                                                    : shortReason(failure);
    return QObject::tr("Download failed: %1").arg(reason);
}

QString percentText(int progress, int maximum)
{
    const int whole = maximum > 0 ? maximum : 100;
    return QStringLiteral("%1%").arg(progress * 100.0 / whole, 0, 'g', 6);
}
