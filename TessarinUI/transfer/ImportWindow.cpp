/*
 * Drives an import of PC files to one target category of a device. run() asks for files, sorts out
 * those that cannot go and opens the window; sourceList scans the rest and addSrcItems groups them
 * by type for the list. doTransfer detours to the transcode page while conversions are pending,
 * and confirming or skipping there clears m_needsTranscoding and starts the copy. m_src.paths is
 * what gets copied, while m_leftOut gathers the files the result page must explain.
 */
#include "transfer/ImportWindow.h"

#include "transfer/RecordFileJobs.h"
#include "transfer/SourceListJobs.h"
#include "transfer/TransferFileTypes.h"

#include "core/files/DefaultDirDialog.h"
#include "core/settings/ResourceFiles.h"
#include "core/settings/TranscodeSetting.h"
#include "core/tasks/SyncExec.h"
#include "widgets/TipWindow.h"

#include "DataTypeTable.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

CTransImportToDevice::CTransImportToDevice(const CKvID& target, bool myDeviceMode, QWidget* parent)
    : CTransWin<QString>(TRANS_PC2DEVICE, myDeviceMode, parent), m_target(target)
{
}

int CTransImportToDevice::targetType() const
{
    return typeOfId(m_target);
}

// The type under which left-out files are reported: the member type of the target's table row, or
// the target itself when it has no row.
int CTransImportToDevice::storedType() const
{
    const kvcore::DataTypeFacts* target = kvcore::dataTypeFacts(targetType());
    return target ? target->member : targetType();
}

// Returns true only when the dialog ends with 1. An empty choice, no supported file, or every file
// left out ends it before the window is run.
bool CTransImportToDevice::run()
{
    m_src.mode = TRANS_PC2DEVICE;
    m_des.mode = TRANS_PC2DEVICE;
    m_des.ids.push_back(m_target);
    const FileTypeInfo info = fileTypeInfoByType(targetType());
    CDefaultDirDialog& dialog = CDefaultDirDialog::instance();
    dialog.setDirKind(0);
    const QStringList chosen = dialog.getOpenFileNames(
        nullptr, QString(), QString(), info.displayName + QLatin1Char('(') + info.fileFilter + QLatin1Char(')'));
    if (chosen.isEmpty())
        return false;
    // Cuts the file name off the first chosen path for the message: "C:/a/b.txt" gives "C:/a".
    QStringList parts = chosen.first().split(QLatin1Char('/'));
    parts.removeLast();
    const QString folder = parts.join(QLatin1Char('/'));
    QStringList files = chosen;
    if (!filterSupportedFiles(&files, info.fileFilter)) {
        TipWindow(QObject::tr("Oops, Tessarin loaded 0 file from folder '%1' for you this time.").arg(folder),
                  parentWidget())
            .exec();
        return false;
    }
    // What the category does not take is named in the result, not dropped.
    for (const QString& file : chosen) {
        if (!files.contains(file))
            m_leftOut.append({file, fileTypeOfPath(file).dataType, LeftOutReason::NotThisCategory});
    }
    const bool leaveConversionsOut = importsLeaveConversionsOut();
    for (const QString& file : withContinuationPages(files)) {
        if (convertedOnImport(file) && leaveConversionsOut) {
            m_leftOut.append({file, storedType(), LeftOutReason::ConversionsOff});
            continue;
        }
        m_src.paths.push_back(file);
        m_needsTranscoding = m_needsTranscoding || convertedOnImport(file);
    }
    if (m_src.paths.empty()) {
        // Every file was left out: the result names them.
        ensureResultPage();
        return false;
    }
    showPage(SourcePage);
    return exec() == 1;
}

int CTransImportToDevice::exec()
{
    show();
    return CTransWin<QString>::exec();
}

bool CTransImportToDevice::chooseSources(bool)
{
    // Cleared first, so picks from an earlier Add cannot be listed again.
    m_pendingPaths.clear();
    const QString filter = QObject::tr("All") + QLatin1Char('(') + importFilePatterns(true, true) + QLatin1Char(')');
    CDefaultDirDialog& dialog = CDefaultDirDialog::instance();
    dialog.setDirKind(0);
    m_pendingPaths = withContinuationPages(dialog.getOpenFileNames(nullptr, QString(), QString(), filter));
    return !m_pendingPaths.isEmpty();
}

QVariantList CTransImportToDevice::sourceList()
{
    const int type = targetType();
    if (isRecordFileType(type)) {
        // The window can go away while DO_EXEC waits, so alive is tested before any member is
        // touched.
        const LifeGuard alive = lifeGuard();
        const quint64 status = DO_EXEC(nullptr, this, std::make_unique<CValidInFilesExec>(), &CValidInFilesExec::run,
                                       type, m_src.paths);
        if (!alive)
            return {};
        // No usable record: the dialog is closed before the message, and the source is emptied so
        // that nothing is left to transfer.
        if (status != 0) {
            done(0);
            TipWindow(QObject::tr("There is no item in the imported file."), parentWidget()).exec();
            m_src.paths.clear();
            m_src.mode = TRANS_NONE;
            return {};
        }
        showPage(ProgressPage);
    }
    // The first load lists the chosen files themselves, so the list counts
    // the records they hold; later loads list what Add picked.
    QStringList paths = m_pendingPaths;
    // Both lists are empty only on the first load. Later, m_knownPaths is filled, and an empty
    // pick stays empty instead of listing the first files again.
    if (paths.isEmpty() && m_knownPaths.isEmpty())
        paths = QStringList(m_src.paths.begin(), m_src.paths.end());
    auto exec = std::make_unique<CRecurseFolderExec>();
    CReceiveSrcList receiver;
    connect(exec.get(), &CRecurseFolderExec::sigEmitSrcList, &receiver, &CReceiveSrcList::onReceiveSrcList);
    const LifeGuard alive = lifeGuard();
    DO_EXEC(nullptr, this, std::move(exec), &CRecurseFolderExec::run, paths, m_knownPaths);
    QVariantList fresh;
    for (const ScannedFile& file : receiver.srcList())
        fresh << file.path;
    if (alive) {
        for (const ScannedFile& file : receiver.srcList()) {
            // Known paths go into the next scan, and soundAlone is kept because addSrcItems and
            // doTransfer need it to type a file.
            m_knownPaths.insert(file.path);
            m_src.soundAlone.insert(file.path, file.soundAlone);
        }
    }
    return fresh;
}

void CTransImportToDevice::addSrcItems(const QVariantList& list)
{
    std::map<int, QList<QString>> byType;
    for (const QVariant& element : list) {
        // Parsing a file waits on a worker, during which the window may be closed; then nothing
        // more is added.
        if (!isVisible())
            return;
        const QString path = element.toString();
        int type = fileTypeOfPath(path, m_src.soundAlone.value(path)).dataType;
        int count = 1;
        if (isRecordFileType(type)) {
            auto exec = std::make_unique<CParseFileExec>();
            CParseFileResult result;
            connect(exec.get(), &CParseFileExec::sigEmitResult, &result, &CParseFileResult::onGetResult);
            const LifeGuard alive = lifeGuard();
            const quint64 status = DO_EXEC(nullptr, this, std::move(exec), &CParseFileExec::run, path);
            if (!alive || status != 0)
                break;
            count = result.count;
            type = result.type;
        }
        if (type == -1)
            continue;
        // A path is entered once per record, so a file with 3 contacts counts as 3 items, and one
        // with none does not appear.
        for (int i = 0; i < count; ++i)
            byType[type] << path;
    }
    for (const auto& [type, paths] : byType)
        addItems(type, paths);
}

// Returns 0 without copying while conversions are pending; the transcode page calls it again once
// the user has decided.
quint64 CTransImportToDevice::doTransfer()
{
    if (m_needsTranscoding) {
        // Asked once the list was loaded: its scan read which files of
        // video containers are songs.
        m_convertsSongs = std::any_of(m_src.paths.begin(), m_src.paths.end(), [this](const QString& path) {
            return isSongConvertedOnImport(path, m_src.soundAlone.value(path));
        });
        showPage(TranscodePage);
        return 0;
    }
    return CTransWin<QString>::doTransfer();
}

void CTransImportToDevice::onConfirm()
{
    // Cleared before doTransfer, which would otherwise show the transcode page again.
    m_needsTranscoding = false;
    showPage(ProgressPage);
    doTransfer();
}

// Takes the files that need conversion out of the source and notes each for the result, so the
// others can still be imported.
void CTransImportToDevice::skipTranscoding()
{
    m_transcodeSkipped = true;
    m_needsTranscoding = false;
    m_src.paths.remove_if([this](const QString& path) {
        if (!convertedOnImport(path))
            return false;
        m_skippedVideos << QFileInfo(path).fileName();
        m_leftOut.append({path, storedType(), LeftOutReason::ConversionSkipped});
        return true;
    });
}

void CTransImportToDevice::onCancelClicked()
{
    // Cancel depends on the page. During a copy it asks first, and either answer keeps the window
    // open; on the transcode page it means skipping the conversions, so the remaining files are
    // still copied. Other cases fall through to the base class.
    switch (pageKind()) {
    case ProgressPage: {
        if (!m_copying)
            break;
        TipWindow question(QObject::tr("Are you sure you want to cancel the transcoding?"), QObject::tr("Yes"),
                           QObject::tr("No"), parentWidget(),
                           QPixmap(resPath(QStringLiteral("../res/widgets/question.png"))));
        if (question.exec() == 1)
            cancelRunningCopy();
        return;
    }
    case TranscodePage:
        skipTranscoding();
        if (!m_src.paths.empty()) {
            showPage(ProgressPage);
            doTransfer();
            return;
        }
        // Nothing is left to import: the result says the videos were left out.
        ensureResultPage();
        hide();
        done(0);
        return;
    default:
        break;
    }
    CTransWin<QString>::onCancelClicked();
}
