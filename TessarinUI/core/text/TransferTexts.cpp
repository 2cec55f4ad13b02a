#include "core/text/TransferTexts.h"

#include <QObject>

QString transferTitleText(bool cancelled)
{
    return QStringLiteral("<b>%1</b>")
        .arg(cancelled ? QObject::tr("Transfer Cancelled!") : QObject::tr("Transfer Completed!"));
}

QString transferSkippedText(const QStringList& videos)
{
    if (videos.isEmpty())
        return QObject::tr("Videos that need transcoding were skipped.");
    return QObject::tr("Skipped, as they need transcoding: %1").arg(videos.join(QStringLiteral(", ")));
}

QString transferFailTipText()
{
    return QStringLiteral(" %1 <a  style=\"color: rgb(57, 155, 255)\" href=\"Detail\">%2</a>"
                          " <a  style=\"color: rgb(57, 155, 255)\" href=\"Solution\">%3</a>")
        .arg(QObject::tr("Some files fail to transfer."), QObject::tr("Details"), QObject::tr("Solution"));
}
