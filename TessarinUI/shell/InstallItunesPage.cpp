/*
 * Shows the driver installation as three tabs and drives it from the user's click to its result. A
 * click on the ready page's link reaches beginInstall, which opens the progress channel, starts
 * the installer and switches to the progress tab. Messages from the reader thread move the bar,
 * and the exit code either announces success or brings up the failure tab. Both worker objects
 * belong to the container page, and showState changes the tab together with the usage action that
 * closeAction reports.
 */
#include "shell/InstallItunesPage.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/PushButton.h"
#include "widgets/TransTitle.h"

#include <QDesktopServices>
#include <QHelpEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolTip>
#include <QUrl>

namespace {

const wchar_t* const kUsageCategory = L"itunes_install";

void recordInstallUsage(const wchar_t* action)
{
    writeUsageAction(kUsageCategory, action, 1, 1);
}

QLabel* pictureLabel(const QString& image)
{
    auto* label = new QLabel();
    if (!image.isEmpty()) {
        label->setPixmap(QPixmap(resPath(image)));
        label->setAlignment(Qt::AlignCenter);
    }
    return label;
}

} // namespace

CInstallPage::CInstallPage() : m_titleWidget(new CTransTitle()), m_layout(new CVBox())
{
    m_titleWidget->setElide(false, false);
    connect(m_titleWidget, &CTransTitle::sigSubTitleActivate, this, &CInstallPage::labelOper);
    setLayout(m_layout);
}

QWidget* CInstallPage::contentWidget()
{
    return nullptr;
}

void CInstallPage::setType(int type)
{
    // Set before the calls below, since the texts and the pictures are chosen by m_type. Each call
    // adds the widgets to the layout again, so a page gets its type once, and after construction,
    // when contentWidget() reaches the derived class.
    m_type = type;
    if (!m_titleWidget || !m_layout)
        return;
    retranslate();
    m_layout->addStretch(2);
    m_layout->addWidget(m_titleWidget);
    m_layout->addSpacing(30);
    if (QWidget* content = contentWidget()) {
        m_layout->addWidget(content);
        m_layout->addStretch(5);
    }
}

void CInstallPage::retranslate()
{
    switch (m_type) {
    case Ready:
        // The two place marks become the opening and closing anchor tag, which keeps markup out of
        // the translated text; the href is the word labelOper() compares with.
        m_titleWidget->setText(
            QObject::tr("Install Apple Driver"),
            QObject::tr("Apple driver is required to detect the device.%1Click to start installing%2.")
                .arg(QStringLiteral("<a  style=\"color: rgb(57, 155, 255)\" href=\"install\">"),
                     QStringLiteral("</a>")));
        break;
    case Installing:
        m_titleWidget->setText(
            QObject::tr("Installing Apple Driver"),
            QObject::tr("Tessarin is installing necessary Apple driver for you, please wait a moment..."));
        break;
    case Failed:
        m_titleWidget->setText(
            QObject::tr("Apple Driver Installation Failed"),
            QObject::tr("Sorry, Tessarin failed to install Apple driver for you.%1Click to seek for solutions%2.")
                .arg(QStringLiteral("<a  style=\"color: rgb(57, 155, 255)\" href=\"fail\">"), QStringLiteral("</a>")));
        break;
    default:
        break;
    }
}

void CInstallPage::labelOper(const QString& link)
{
    if (link == QLatin1String("install")) {
        recordInstallUsage(L"prompt");
        emit sigStartInstall();
    } else if (link == QLatin1String("fail")) {
        QDesktopServices::openUrl(QUrl(CConfigFile::value(QStringLiteral("downloadItunesModule")), QUrl::TolerantMode));
        recordInstallUsage(L"fail");
    }
}

QWidget* CReadyPage::contentWidget()
{
    // Without a picture name pictureLabel() returns an empty label, so the layout still gets a
    // content widget and the stretch below it.
    return pictureLabel(m_type == Ready ? QStringLiteral("../res/widgets/itunes_install.png") : QString());
}

QWidget* CFailePage::contentWidget()
{
    return pictureLabel(m_type == Failed ? QStringLiteral("../res/widgets/itunes_installfailed.png") : QString());
}

CInstallingPage::CInstallingPage() : m_cancelButton(new CPushButton())
{
    setObjectName(QStringLiteral("InstallItunesPage"));
    setStyleSheet(QStringLiteral("QWidget#InstallItunesPage QToolTip{border: 1px solid #add1fe;border-radius: 2px;"
                                 "font-size: 14px;color: #5c636e;background: #f2f9ff;}"));
    connect(m_cancelButton, &QPushButton::clicked, this, &CInstallingPage::slotCancel);
}

QWidget* CInstallingPage::contentWidget()
{
    auto* content = new QWidget();
    auto* row = new CHBox();
    content->setLayout(row);
    row->addStretch();
    // An empty label of 1 by 220 pixels keeps the row this tall, as the bar itself is only 6
    // pixels high.
    auto* heightKeeper = new QLabel();
    heightKeeper->setFixedSize(1, 220);
    row->addWidget(heightKeeper);

    m_progressBar = new QProgressBar();
    m_progressBar->setRange(0, 100);
    m_progressBar->setFixedSize(480, 6);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{background-color: #e8eef5;border-radius: 3px;}"
        "QProgressBar::chunk{background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #76d3ff, stop: 0.5 #b66cff);"
        "border-radius: 3px;}"));
    row->addWidget(m_progressBar);

    m_cancelButton->setObjectName(QStringLiteral("proCancelButton"));
    m_cancelButton->setStyleSheet(resolveStyleSheet(QStringLiteral(
        "QPushButton#proCancelButton{border: none;border-radius: none;image: url(../res/widgets/progress_close.png);"
        "background: transparent;color: white;}"
        "QPushButton#proCancelButton:hover:enabled{image: url(../res/widgets/progress_close_hover.png);}"
        "QPushButton#proCancelButton:pressed:enabled{image: url(../res/widgets/progress_close_press.png);}")));
    row->addWidget(m_cancelButton);
    row->addStretch();
    return content;
}

void CInstallingPage::slotCancel()
{
    emit sigCancelInstall();
    recordInstallUsage(L"installing");
}

void CInstallingPage::updateProgress(QString message)
{
    if (!m_progressBar)
        return;
    // The last colon splits the text, so a phase name may itself hold colons. A tail that is not a
    // number counts as 0, which is what toInt returns on failure.
    const int colon = message.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return;
    const int number = message.mid(colon + 1).toInt();
    const QString phase = message.left(colon);
    // Download weighs 50, installation 40 and unpacking 10 of 100. Downloading:100 gives 50,
    // Uncompressing:100 gives 10 and Installing:50 gives 20, so the bar shows 80. Each phase
    // overwrites only its own share, so repeated messages do not add up, and an unknown phase
    // leaves the total as it was.
    if (phase.contains(QLatin1String("Downloading"), Qt::CaseInsensitive))
        m_downloadShare = static_cast<int>(number * 0.5);
    else if (phase.contains(QLatin1String("Installing"), Qt::CaseInsensitive))
        m_installShare = static_cast<int>(number * 0.4);
    else if (phase.contains(QLatin1String("Uncompressing"), Qt::CaseInsensitive))
        m_uncompressShare = static_cast<int>(number * 0.1);
    m_total = m_downloadShare + m_installShare + m_uncompressShare;
    m_progressBar->setValue(m_total);
}

bool CInstallingPage::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip && m_progressBar && m_titleWidget) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The bar's geometry is relative to the content widget, which lies below the title and the
        // 30-pixel gap from setType(). Subtracting both brings the mouse position into roughly the
        // same coordinates: with the title's bottom at 200, a y of 340 becomes 110.
        const QPoint point = help->pos() - QPoint(0, m_titleWidget->geometry().bottom() + 30);
        if (m_progressBar->geometry().contains(point))
            QToolTip::showText(help->globalPos() - QPoint(5, 45), QStringLiteral("%1%").arg(m_total), this);
    }
    return CInstallPage::event(event);
}

CInstallItunesPage::CInstallItunesPage(QWidget* parent)
    : CTab(parent), m_readyPage(new CReadyPage()), m_installingPage(new CInstallingPage()), m_failPage(new CFailePage())
{
    m_readyPage->setType(CInstallPage::Ready);
    m_installingPage->setType(CInstallPage::Installing);
    m_failPage->setType(CInstallPage::Failed);
    addTab(m_readyPage);
    addTab(m_installingPage);
    addTab(m_failPage);
    setCurrentIndex(0, true);

    connect(m_installingPage, &CInstallingPage::sigCancelInstall, this, &CInstallItunesPage::cancelInstall);
    connect(m_readyPage, &CInstallPage::sigStartInstall, this, &CInstallItunesPage::beginInstall);

    m_pipe = std::make_unique<CCreateInstallPipe>();
    m_process = std::make_unique<CCreateInstallProcess>();
    // The thread objects live on the GUI thread but emit from run(), so these default connections
    // are queued and no worker touches the pages.
    connect(m_process.get(), &CCreateInstallProcess::sigExitCode, this, &CInstallItunesPage::processExitCode);
    connect(m_process.get(), &CCreateInstallProcess::sigNotStarted, this, [this] { showState(0, L"prompt"); });
    connect(m_pipe.get(), &CCreateInstallPipe::sigInstallPro, m_installingPage, &CInstallingPage::updateProgress);

    usageCategory = kUsageCategory;
    usageAction = L"prompt";
    usageValue = 2;
}

CInstallItunesPage::~CInstallItunesPage()
{
    // The installer goes first, so the reader's client disconnects; the pipe's
    // destructor then interrupts any wait that remains and joins the reader.
    m_process->terminate(1);
    m_pipe.reset();
    m_process.reset();
}

void CInstallItunesPage::showState(int tab, const wchar_t* closeAction)
{
    setCurrentIndex(tab, true);
    usageAction = closeAction;
}

void CInstallItunesPage::beginInstall()
{
    // The socket must listen before the installer starts. A reader still waiting from an earlier
    // attempt is reused; when no socket can be made, no installer is started and the tab stays.
    const bool pipeReady = !m_pipe || m_pipe->isRunning() || m_pipe->startPipe();
    if (pipeReady && startProcess())
        showState(1, L"installing");
}

bool CInstallItunesPage::startProcess()
{
    if (!m_process)
        return false;
    const bool started = m_process->startProcess();
    // A program that is not executable, a failed spawn or a waiter still running brings back the
    // ready page, where the user can try again.
    if (!started)
        showState(0, L"prompt");
    return started;
}

void CInstallItunesPage::processExitCode(int failed)
{
    // Success leaves the tab to the main window, which restarts the device library and calls
    // reportDriverStillMissing() if the driver is not found.
    if (failed == 0)
        emit sigInstallFinished(true);
    else
        showState(2, L"fail");
}

void CInstallItunesPage::cancelInstall()
{
    // The value 1 suppresses the waiter's signal, so this method has to show the failure tab
    // itself.
    if (m_process)
        m_process->terminate(1);
    showState(2, L"fail");
}

void CInstallItunesPage::reportDriverStillMissing()
{
    showState(2, L"fail");
}
