/*
 * Answers the result pages' questions about one finished transfer from a result that is fetched at
 * the first question and then kept. A changed operation id, new PC sources or further left-out
 * files clear m_fetched, so the next question fetches again. Each fetch first turns bare file
 * names into PC paths and then adds the left-out files to the failures. The counts, the tip, the
 * report and the dialog all draw on that merged result, so they agree with each other.
 */
#include "transfer/TranRltBase.h"

#include "core/device/DeviceGateway.h"

#include "transfer/TransferFileTypes.h"

#include "DataType.h"
#include "DataTypeTable.h"

#include "core/controller/DataCategory.h"
#include "core/settings/ConfigFile.h"
#include "core/text/TransferTexts.h"

#include "LogClient.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QUrl>

#include <algorithm>

namespace {

// Time and type are padded to 26 characters, so a 19-character time gets 7 spaces; -1 leaves the
// file name, the last column, as it is.
const QVector<int> kReportWidths{26, 26, -1};

} // namespace

CTranRltBase::CTranRltBase(const CKvID& operationId, const QStringList& notTaken) : m_operationId(operationId)
{
    // LeftOutReason::None keeps these files out of m_reasons, so failedFiles() goes on to look for
    // another reason for them.
    for (const QString& file : notTaken)
        m_leftOut.append({file, DT_None, LeftOutReason::None});
}

void CTranRltBase::addLeftOut(const QVector<LeftOutFile>& files)
{
    // Appended without a check for duplicates: a file handed in twice counts as two failures. The
    // flag is cleared because left-out files enter the result only during a fetch.
    m_leftOut += files;
    m_fetched = false;
}

void CTranRltBase::setPcSources(const std::list<QString>& paths)
{
    m_pcSources = paths;
    m_fetched = false;
}

void CTranRltBase::setOperationId(const CKvID& id)
{
    // Compare before assigning, otherwise a new id would look unchanged and the old result would
    // stay.
    if (id != m_operationId)
        m_fetched = false;
    m_operationId = id;
}

void CTranRltBase::fetchResults()
{
    // Set even if the library fills in nothing, so an empty result is not asked for again at every
    // question.
    m_fetched = true;
    // Starting from an empty result keeps the left-out files merged by an earlier fetch from being
    // counted twice.
    m_result = OperationResult();
    gateway::result(m_operationId, &m_result);
    // Runs while the result holds just the library's own names; the left-out files added below
    // keep the paths they came with.
    nameByPcPaths();
    m_reasons.clear();
    for (const LeftOutFile& file : m_leftOut) {
        m_result.failedPerType[file.type].push_back(file.path.toStdWString());
        if (file.reason != LeftOutReason::None)
            m_reasons.insert(file.path, file.reason);
    }
}

void CTranRltBase::nameByPcPaths()
{
    if (m_pcSources.empty())
        return;
    // The paths of each file name not yet given to a failed file, in the order handed.
    QHash<QString, QStringList> unnamed;
    // Files of the same name queue up under it. With a/x.jpg and b/x.jpg handed in, the first
    // failed "x.jpg" becomes a/x.jpg, the second b/x.jpg, and a third would keep its bare name.
    for (const QString& path : m_pcSources)
        unnamed[QFileInfo(path).fileName()].append(path);
    OperationResult named;
    // The result is rebuilt because its reasons are keyed by file name. A field neither moved here
    // nor filled in the loop is back at its default afterwards.
    named.countPerType = std::move(m_result.countPerType);
    named.exportFolder = std::move(m_result.exportFolder);
    for (const auto& [type, names] : m_result.failedPerType) {
        const auto reasons = m_result.failedReasons.find(type);
        for (const std::wstring& name : names) {
            std::wstring path = name;
            const auto candidates = unnamed.find(QString::fromStdWString(name));
            if (candidates != unnamed.end() && !candidates->isEmpty())
                path = candidates->takeFirst().toStdWString();
            named.failedPerType[type].push_back(path);
            // Looked up under the library's name but stored under the path, since failedFiles()
            // and namedFailures() later search by the name held in failedPerType.
            if (reasons != m_result.failedReasons.end())
                if (const auto reason = reasons->second.find(name); reason != reasons->second.end())
                    named.failedReasons[type][path] = reason->second;
        }
    }
    m_result = std::move(named);
}

void CTranRltBase::ensureFetched()
{
    if (!m_fetched)
        fetchResults();
}

bool CTranRltBase::hasResults()
{
    ensureFetched();
    // Tests for an entry per type, not for a sum above 0.
    return !m_result.countPerType.empty();
}

QString CTranRltBase::exportFolder()
{
    ensureFetched();
    return QString::fromStdWString(m_result.exportFolder);
}

bool CTranRltBase::hasFailed()
{
    ensureFetched();
    return !m_result.failedPerType.empty();
}

int CTranRltBase::totalCount()
{
    ensureFetched();
    // Reset first, so that repeated calls do not add up.
    m_total = 0;
    for (const auto& [type, count] : m_result.countPerType)
        m_total += count;
    return m_total;
}

int CTranRltBase::failedCount()
{
    ensureFetched();
    int failed = 0;
    for (const auto& [type, names] : m_result.failedPerType)
        failed += static_cast<int>(names.size());
    return failed;
}

QMap<int, int> CTranRltBase::typeCounts()
{
    ensureFetched();
    QMap<int, int> counts;
    m_total = 0;
    for (const auto& [type, count] : m_result.countPerType) {
        counts.insert(type, count);
        m_total += count;
    }
    return counts;
}

bool CTranRltBase::othersFailed()
{
    // ConversionSkipped marks what the person chose to leave out. Those files are also part of
    // failedCount(), so with 3 of them and 2 other failures 5 > 3 holds, while with the 3 alone it
    // does not.
    const auto chosen = std::count_if(m_leftOut.cbegin(), m_leftOut.cend(), [](const LeftOutFile& file) {
        return file.reason == LeftOutReason::ConversionSkipped;
    });
    return failedCount() > chosen;
}

bool CTranRltBase::nothingStored()
{
    return !hasResults() && othersFailed();
}

QString CTranRltBase::failTip(bool* linksShown)
{
    // A caller with no interest in the links may pass null.
    if (linksShown)
        *linksShown = true;
    return transferFailTipText(namedFailures());
}

QVector<NamedFailure> CTranRltBase::namedFailures()
{
    ensureFetched();
    QVector<NamedFailure> named;
    // With nothing stored, left-out files and reasons worked out from the file itself are included
    // as finished text, with the code Unknown. Otherwise only reasons the library told are used,
    // and files without one are passed over.
    if (nothingStored()) {
        for (const FailedFile& file : failedFiles())
            if (!file.reason.isEmpty())
                named.append({file.name, FailReason::Unknown, file.reason});
        return named;
    }
    for (const auto& [type, names] : m_result.failedPerType) {
        const auto reasons = m_result.failedReasons.find(type);
        if (reasons == m_result.failedReasons.end())
            continue;
        for (const std::wstring& name : names)
            if (const auto reason = reasons->second.find(name); reason != reasons->second.end())
                named.append({QString::fromStdWString(name), reason->second});
    }
    return named;
}

QVector<FailedFile> CTranRltBase::failedFiles()
{
    ensureFetched();
    // The reason it was left out for, else the one the library told, else one its kind tells.
    const auto reasonOf = [this](int type, const std::wstring& name, const QString& file) {
        if (const auto leftOut = m_reasons.constFind(file); leftOut != m_reasons.constEnd())
            return leftOutReasonText(*leftOut);
        if (const auto reasons = m_result.failedReasons.find(type); reasons != m_result.failedReasons.end())
            if (const auto reason = reasons->second.find(name); reason != reasons->second.end())
                if (const QString told = failReasonText(reason->second); !told.isEmpty())
                    return told;
        return leftOutReasonText(unconvertibleOnImport(file) ? LeftOutReason::CannotBeConverted : LeftOutReason::None);
    };
    QVector<FailedFile> files;
    for (const auto& [type, names] : m_result.failedPerType) {
        for (const std::wstring& name : names) {
            const QString file = QString::fromStdWString(name);
            // Files nothing takes are typed by the folder they came from, if it is a backup
            // category's (voice mail, messages); any other is of no known type.
            const int folder = kvcore::typeOfFolderName(QFileInfo(file).dir().dirName().toStdString());
            // The DT_None test must stand first, because the facts are dereferenced without a null
            // check.
            const bool backupFolder = folder != DT_None && kvcore::dataTypeFacts(folder)->backupBased;
            // A type the result already gives wins over the folder's, which is used only for
            // backup categories.
            const int named = type != DT_None ? type : backupFolder ? folder : DT_None;
            QString reason = reasonOf(type, name, file);
            // A message or voice mail in its export folder: what an export wrote of a device backup.
            const bool ofBackupExport = backupFolder && named == folder;
            // The two general texts below come last and fill only an empty reason, so they never
            // hide a more exact one.
            if (reason.isEmpty() && ofBackupExport)
                reason = QObject::tr("read from a device backup; cannot be imported");
            if (named == DT_None && reason.isEmpty())
                reason = QObject::tr("not taken: unknown type");
            files.append({named == DT_None ? QString() : fileTypeInfoByType(named).displayName, file, reason});
        }
    }
    return files;
}

void CTranRltBase::onLinkActivated(const QString& href, QWidget* parent)
{
    if (href == QLatin1String("Detail")) {
        // Shown in the program, since a desktop may have nothing that opens text files.
        const QVector<FailedFile> files = failedFiles();
        // The dialog gets its own list, so it can show the files even if the report could not be
        // written.
        writeFailedReport();
        CFailedFilesDialog(files, reportPath(), parent).exec();
    }
    if (href == QLatin1String("Solution")) {
        const QUrl url(CConfigFile::value(QStringLiteral("solution_kb_url")), QUrl::TolerantMode);
        if (!url.isEmpty() && url.isValid())
            QDesktopServices::openUrl(url);
    }
}

QString CTranRltBase::reportPath()
{
    return dataDir() + QLatin1Char('/') + QLatin1String(ReportFileName);
}

bool CTranRltBase::writeFailedReport()
{
    ensureFetched();
    const QString path = reportPath();
    // Lines end in CR LF, as the report has always been read in text editors.
    const QString eol = QStringLiteral("\r\n");
    QString text = QObject::tr("The following files transfer failed:") + eol;
    text += formatRow({QObject::tr("Time"), QObject::tr("Type"), QObject::tr("File name")}, kReportWidths) + eol;
    for (const FailedFile& file : failedFiles()) {
        // This is the time of writing, not of the failure. The C locale keeps the digits the same
        // under every system language.
        const QString time = QLocale::c().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QString name = file.reason.isEmpty() ? file.name : QStringLiteral("%1 (%2)").arg(file.name, file.reason);
        text += formatRow({time, file.typeName, name}, kReportWidths) + eol;
    }
    // Written whole or not at all: a failed write leaves the old report.
    QSaveFile file(path);
    // The tests run in order, so commit() is reached only after a complete open and write;
    // returning without it discards the new content.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        writeLog(L"==open file error!===");
        return false;
    }
    return true;
}

QString CTranRltBase::formatRow(const QStringList& cells, const QVector<int>& widths)
{
    QString row;
    for (int i = 0; i < cells.size(); ++i) {
        // A column without a width is treated like -1. Cells "abc" and "de" with widths 5 and -1
        // give "abc", two spaces, "de"; a cell that already fills its width gets no space.
        const int width = i < widths.size() ? widths.at(i) : -1;
        row += cells.at(i);
        if (width != -1 && cells.at(i).length() < width)
            row += QString(width - cells.at(i).length(), QLatin1Char(' '));
    }
    return row;
}
