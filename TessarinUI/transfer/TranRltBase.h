#pragma once

// CTranRltBase: what one finished transfer did, as the result pages show
// it. The device library keeps per operation id the number of items moved
// per data type and the names of the files that failed; this base fetches
// them once per id, when first asked, and answers the pages' questions,
// counting among the failed the PC files the transfer left out before. It
// also makes the failure tip with its "Detail" and "Solution" links and,
// for "Detail", writes the failed-file report "TessarinTransErr.txt" into
// the data folder and shows the failed files in a dialog of the program.
// GUI thread only.

#include "transfer/FailedFilesDialog.h"
#include "transfer/LeftOutFiles.h"

#include "core/text/TransferTexts.h"

#include "DevBridgeTypes.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <list>

class CTranRltBase
{
public:
    static constexpr const char* ReportFileName = "TessarinTransErr.txt";

    // notTaken: PC files the transfer left out because nothing takes them;
    // they are failed items without a data type, named in the report.
    explicit CTranRltBase(const CKvID& operationId = CKvID(), const QStringList& notTaken = {});

    // More files the transfer left out before its copy, failed items under
    // their type, each named with its reason.
    void addLeftOut(const QVector<LeftOutFile>& files);

    // The PC files the transfer was handed (an import's source): a file of
    // them the library names by its name alone is named by its path.
    void setPcSources(const std::list<QString>& paths);

    // A different id drops the fetched result; the same id keeps it.
    void setOperationId(const CKvID& id);
    CKvID operationId() const { return m_operationId; }

    // Asks the library for the result of the current id (no status test:
    // nothing filled means nothing transferred).
    void fetchResults();
    bool hasResults();
    bool hasFailed();
    // The folder an export made and wrote into; empty for other transfers
    // and for an export that wrote nothing.
    QString exportFolder();
    int totalCount();
    int failedCount();
    // Items moved per data type, ascending.
    QMap<int, int> typeCounts();
    // Whether files failed besides those the person chose to leave out.
    bool othersFailed();
    // Nothing arrived, and files failed besides those the person chose to
    // leave out: the transfer failed as a whole.
    bool nothingStored();

    // The failed files in the report's order, each typed (a file the
    // library named without a type by the backup folder it lies in; no
    // type when none is known), a PC file by its path, and with its reason
    // when one is known: the one it was left out for, the one the library
    // told, for a file the library refused one its kind tells, for a
    // message or voice mail of an export that it comes from a device backup,
    // and for a file of no known type "not taken: unknown type".
    QVector<FailedFile> failedFiles();

    // The failed files the result names, in the report's order: those whose
    // reason the library told; when nothing was stored, every failed file
    // with a reason.
    QVector<NamedFailure> namedFailures();

    // The tip the result pages show, with the first of namedFailures();
    // linksShown becomes true.
    QString failTip(bool* linksShown);
    // "Detail" writes the report and shows the failed files over parent,
    // "Solution" opens the configured help page ("solution_kb_url"); other
    // links do nothing.
    void onLinkActivated(const QString& href, QWidget* parent);
    // Writes the report (UTF-8, CR LF); true when written.
    bool writeFailedReport();

    static QString reportPath();
    // The cells joined; every cell with a width (not -1) padded with spaces
    // to it, never cut.
    static QString formatRow(const QStringList& cells, const QVector<int>& widths);

private:
    void ensureFetched();
    // Names the failed PC files the library named by their names alone by their paths.
    void nameByPcPaths();

    OperationResult m_result;
    QVector<LeftOutFile> m_leftOut;
    std::list<QString> m_pcSources;
    // The reasons of the left-out files, by the name the result holds them under.
    QHash<QString, LeftOutReason> m_reasons;
    int m_total = 0;
    CKvID m_operationId;
    bool m_fetched = false;
};
