/*
 * Runs the transfer windows on behalf of a test and answers their file and folder dialogs from
 * queues. The three opening methods differ just in the window they build and what they give it;
 * all of them end in one shared run method. That method blocks in the window's own loop while a
 * timer samples the window from outside and calls the hooks, then copies the outcome into a
 * WindowRun before the window leaves the caller's stack.
 */
#include "WindowHost.h"

#include "transfer/ImportWindow.h"
#include "transfer/TransWindows.h"

#include "widgets/Box.h"
#include "widgets/SyncButton.h"

namespace transfertest {

ScriptedFileDialogs::ScriptedFileDialogs()
{
    // The shared instance keeps one runner, so two of these alive at once would compete for it,
    // and the first to be destroyed would clear it for both.
    CDefaultDirDialog::instance().setRunner(this);
}

ScriptedFileDialogs::~ScriptedFileDialogs()
{
    CDefaultDirDialog::instance().setRunner(nullptr);
}

QString ScriptedFileDialogs::openFileName(QWidget*, const QString&, const QString&, const QString&, QString*,
                                          QFileDialog::Options)
{
    return {};
}

QStringList ScriptedFileDialogs::openFileNames(QWidget*, const QString&, const QString&, const QString& filter,
                                               QString*, QFileDialog::Options)
{
    // Recorded before the queue is looked at, so a request that finds no answer left is still
    // counted.
    filtersAsked << filter;
    if (fileAnswers.empty())
        return {};
    // A copy is needed here, because pop_front destroys the element that front() refers to.
    QStringList answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

QString ScriptedFileDialogs::existingDirectory(QWidget*, const QString&, const QString&, QFileDialog::Options)
{
    if (folderAnswers.empty())
        return {};
    QString answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

WindowHost::WindowHost(int device, int dataType, QWidget* parent)
    : QWidget(parent), m_device(device), m_dataType(dataType), m_resultArea(new CVBox)
{
    setLayout(m_resultArea);
    m_resultArea->setContentsMargins(20, 20, 20, 20);
    resize(960, 600);
}

WindowRun WindowHost::exportToPc(const std::list<CKvID>& items)
{
    CTransExportToPCWin window(true, this);
    window.setSrcItems(items);
    return runWindow(window);
}

WindowRun WindowHost::copyToDevice(const std::list<CKvID>& items, int destination)
{
    CTransDeviceToDevice window(true, this);
    window.addDstDevice(destination);
    window.setSrcItems(items);
    return runWindow(window);
}

WindowRun WindowHost::importInto(const CKvID& target)
{
    CTransImportToDevice window(target, true, this);
    return runWindow(window);
}

WindowRun WindowHost::runWindow(CTransforWizard& window)
{
    WindowRun run;
    // Qt drops this connection when the window is destroyed, so repeated runs on one host do not
    // pile up connections.
    connect(this, &WindowHost::sigCloseTranWin, &window, &CTransforWizard::reject);
    CTransRlt* result = window.resultPage();
    // The lambda writes into the local run, while its context, the host, lives on. The connection
    // must therefore be cut by hand before this method returns.
    const QMetaObject::Connection tips = connect(result, &CTransRlt::sigShowTip, this,
                                                 [&run](int mask) { run.tipMasks << mask; });

    // Watches the window from inside its loop, as a person would.
    QTimer watch;
    bool copySeen = false;
    bool shownSeen = false;
    QObject::connect(&watch, &QTimer::timeout, this, [&] {
        const int kind = window.pageKind();
        // Only a change is recorded: kinds sampled as 1, 1, 2, 1 give "1", "2", "1". A page that
        // comes and goes between two ticks is not seen.
        if (kind != CTransforWizard::NoPage
            && (run.pagesSeen.isEmpty() || run.pagesSeen.last() != QString::number(kind)))
            run.pagesSeen << QString::number(kind);
        if (window.isWindow() && window.windowFlags().testFlag(Qt::FramelessWindowHint))
            run.becameDialog = true;
        for (QWidget* button :
             {static_cast<QWidget*>(window.leftButton()), static_cast<QWidget*>(window.rightButton())})
            if (button->isVisible() && !window.isAncestorOf(button))
                run.buttonsInsideWindow = false;
        if (!shownSeen && kind != CTransforWizard::NoPage && window.isVisible()) {
            shownSeen = true;
            if (whenShown)
                whenShown(window);
        }
        if (!copySeen && window.isCopying()) {
            copySeen = true;
            if (duringCopy)
                duringCopy(window);
        }
    });
    watch.start(5);
    run.accepted = window.run();
    watch.stop();
    disconnect(tips);
    run.operationId = window.operationId();
    run.copyResult = window.copyResult();
    // Adding the page to the host's layout makes the host its parent, so it outlives the window on
    // the caller's stack.
    if (!run.accepted && result) {
        CKvID id(m_device);
        id.append(CKvID(m_dataType));
        id.append(window.operationId());
        result->setID(id);
        m_resultArea->addWidget(result);
        result->show();
        run.result = result;
    }
    return run;
}

} // namespace transfertest
