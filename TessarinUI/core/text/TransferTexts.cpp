/*
 * Builds the titles and tips that tell how a transfer ended. Titles depend on the TransferEnd
 * alone; transferStopTipText() picks the tip from the end and the number of failures, and composes
 * it from the failure, lost device and disconnect texts. The tips are HTML: file and device names
 * are escaped before they join the markup, and the links are appended after that.
 */
#include "core/text/TransferTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QObject>

QString transferTitleText(TransferEnd end)
{
    return QStringLiteral("<b>%1</b>").arg(transferTitlePlainText(end));
}

QString transferTitlePlainText(TransferEnd end)
{
    switch (end) {
    case TransferEnd::Completed:
        return QObject::tr("Transfer Completed!");
    case TransferEnd::Failed:
        return QObject::tr("Transfer Failed!");
    // Covers a cancelled transfer and also both lost-device ends, whose tips give the cause.
    default:
        return QObject::tr("Transfer Cancelled!");
    }
}

QString transferTitleText(bool cancelled)
{
    // This form cannot report a failure: anything not cancelled counts as completed.
    return transferTitleText(cancelled ? TransferEnd::Cancelled : TransferEnd::Completed);
}

QString transferTitlePlainText(bool cancelled)
{
    return transferTitlePlainText(cancelled ? TransferEnd::Cancelled : TransferEnd::Completed);
}

namespace {

// A link of the failure tip after a space.
QString failLink(const QString& href, const QString& text)
{
    return QStringLiteral(" <a  style=\"color: rgb(57, 155, 255)\" href=\"%1\">%2</a>").arg(href, text);
}

// The "Detail" and "Solution" links, each after a space.
QString failLinks()
{
    // The href words stay the same in every language, so a link handler can compare them; the
    // labels are translated.
    return failLink(QStringLiteral("Detail"), QObject::tr("Details"))
           + failLink(QStringLiteral("Solution"), QObject::tr("Solution"));
}

} // namespace

QString transferSkippedText(const QStringList& videos)
{
    if (videos.isEmpty())
        return QObject::tr("Videos that need transcoding were skipped.");
    return QObject::tr("Skipped, as they need transcoding: %1.").arg(videos.join(QStringLiteral(", ")));
}

// Gives, for example, " Some files fail to transfer. a.mov (damaged); b.txt (too large)" followed
// by the two links. The text starts with a space so that it can follow another sentence.
QString transferFailTipText(const QVector<NamedFailure>& named, bool failed)
{
    if (!failed)
        return failLink(QStringLiteral("Detail"), QObject::tr("Details"));
    QStringList reasons;
    for (const NamedFailure& failure : named.mid(0, MaxReasonsInTip)) {
        // An absolute path is cut to its file name, "/videos/a.mov" to "a.mov"; other names are
        // shown as they are.
        const QString name = QDir::isAbsolutePath(failure.name) ? QFileInfo(failure.name).fileName() : failure.name;
        const QString told = failReasonText(failure.reason);
        // Both values go into one arg() call, which replaces them in a single pass, so a "%2"
        // inside a file name stays as it is. ownReason steps in where the reason has no text of
        // its own.
        reasons << QStringLiteral("%1 (%2)").arg(name, told.isEmpty() ? failure.ownReason : told);
    }
    // The ellipsis stands for the failures beyond the limit.
    if (named.size() > MaxReasonsInTip)
        reasons << QStringLiteral("\u2026");
    QString text = QLatin1Char(' ') + QObject::tr("Some files fail to transfer.");
    // Escaped here, before the links are added: a "<" or "&" in a name must not act as markup,
    // while the links must.
    if (!reasons.isEmpty())
        text += QLatin1Char(' ') + reasons.join(QStringLiteral("; ")).toHtmlEscaped();
    return text + failLinks();
}

QString failReasonText(FailReason reason)
{
    // Without a default label, compilers that check switches over enums can warn when a new reason
    // lacks a text.
    switch (reason) {
    case FailReason::Unreadable:
        return QObject::tr("cannot be read");
    case FailReason::TooLarge:
        return QObject::tr("too large");
    case FailReason::OtherCategory:
        return QObject::tr("a page of another category");
    case FailReason::PageMissing:
        return QObject::tr("page missing from its series");
    case FailReason::NoRecords:
        return QObject::tr("holds no records");
    case FailReason::Damaged:
        return QObject::tr("damaged");
    case FailReason::Changed:
        return QObject::tr("changed while it was read");
    case FailReason::NoSpace:
        return QObject::tr("no space on the device");
    case FailReason::NoSpaceOnPc:
        return QObject::tr("no space in the PC's temporary folder");
    case FailReason::Stopped:
        return QObject::tr("conversion stopped");
    case FailReason::Unconvertible:
        return QObject::tr("cannot be converted");
    case FailReason::NotPicture:
        return QObject::tr("not a picture");
    case FailReason::DeviceLost:
        return QObject::tr("device disconnected");
    case FailReason::Cancelled:
        return QObject::tr("transfer cancelled");
    // Yields the empty text that makes transferFailTipText() use the failure's ownReason.
    case FailReason::Unknown:
        break;
    }
    return {};
}

namespace {

// " <b>"name"</b>" in the language's quotation marks, as the disconnect
// texts name a device; empty without a name.
QString boldDeviceName(const QString& device)
{
    // The leading space belongs to the name, so "Device%1 disconnected" has no double blank when
    // the name is empty.
    return device.isEmpty() ? QString() : QStringLiteral(" <b>%1</b>").arg(quotedName(device.toHtmlEscaped()));
}

} // namespace

QString quotedName(const QString& name)
{
    return QObject::tr("\"%1\"").arg(name);
}

QString deviceDisconnectedText(const QString& device)
{
    return QObject::tr("Device%1 disconnected. Please reconnect and try again.").arg(boldDeviceName(device));
}

QString transferLostTipText(const QString& device, int onDevice, int failed)
{
    // The counts are turned into strings to fit the arg() form that replaces all three at once, so
    // a "%2" in the device name is not taken for a placeholder.
    const QString text = QObject::tr("Device%1 disconnected: %2 item(s) are on it, %3 failed.")
                             .arg(boldDeviceName(device), QString::number(onDevice), QString::number(failed));
    return failed > 0 ? text + failLinks() : text;
}

// The count of failures, not the list of names, decides whether failure details appear; an empty
// result means there is nothing to tell.
QString transferStopTipText(TransferEnd end, const QString& lostDevice, int onDevice,
                            const QVector<NamedFailure>& named, int failed)
{
    switch (end) {
    case TransferEnd::DestinationLost:
        return transferLostTipText(lostDevice, onDevice, failed);
    case TransferEnd::SourceLost:
        // The failure tip's leading space separates it from the disconnect sentence.
        return deviceDisconnectedText(lostDevice) + (failed > 0 ? transferFailTipText(named) : QString());
    case TransferEnd::Cancelled:
    case TransferEnd::Failed:
        // Here the tip stands alone, so its leading space is trimmed.
        return failed > 0 ? transferFailTipText(named).trimmed() : QString();
    case TransferEnd::Completed:
        break;
    }
    return {};
}
