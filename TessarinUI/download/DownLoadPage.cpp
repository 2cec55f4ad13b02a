/*
 * Builds the video download page: a target choice, a link field, the list of downloads and a row
 * of site buttons. download() makes a task id, adds a row to the model, registers the task with
 * the device library and starts it, after which the delegate's frame signal keeps the list
 * repainting and so polling. Device events refill the target box and stop the downloads of a
 * device that went offline. m_targets runs parallel to the entries of the box, with -1 for the PC
 * at index 0, and m_currentTarget carries the choice across refills. Earlier downloads are read on
 * another thread and appended when they arrive.
 */
#include "download/DownLoadPage.h"

#include "core/controller/DevStateNotify.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/AsyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "download/DownLoadDelegate.h"
#include "download/DownLoadlistModel.h"
#include "download/DownloadThreads.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/ElidingComboBox.h"
#include "widgets/PushButton.h"
#include "widgets/SyncButton.h"
#include "widgets/TipBar.h"

#include "core/device/DeviceGateway.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QUrl>

#include <list>

namespace {

// The first target change records its usage action even while the page is hidden.
bool s_firstTargetChange = true;

// Keeps the ids at 999999999 or below, well inside the range of an int.
constexpr int TaskIdModulus = 1000000000;

// The target box is as wide as its widest name within these widths: the
// narrowest shows "PC" and the usual device names; the widest holds a name
// like "Anna's iPhone 15 Pro Max" while the target row stays inside the
// narrowest main window in every language.
constexpr int MinTargetWidth = 120;
constexpr int MaxTargetWidth = 280;

// The name of a site is hidden by colour rather than by hiding the label, so the label keeps its
// space and the buttons do not move when the mouse enters.
const char* const HiddenSiteLabel = "QLabel{font-size:12px;  color:transparent;}";
const char* const ShownSiteLabel = "QLabel{font-size:12px;  color:#444c57;}";

QWidget* headingLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedSize(144, 1);
    line->setStyleSheet(QStringLiteral("background-color:rgb(193,204,251);"));
    return line;
}

// True when the device library keeps a task under this id.
bool isStoredTask(int taskId)
{
    std::list<CKvVarValue> values;
    // No values are asked for; the return code alone tells whether the task is known.
    return gateway::downloadInfo(taskId, {}, &values) == 0;
}

} // namespace

// The order matters: createSiteButtons() fills a layout that buildLayout() makes, and the target
// box is filled before its signal is connected, so the first fill does not count as a choice by
// the user.
CDownLoadPage::CDownLoadPage(QWidget* parent) : CDrawLineWidget(parent)
{
    buildLayout();
    createSiteButtons();
    connect(m_downloadButton, &QPushButton::clicked, this, &CDownLoadPage::download);

    m_model = new CDownLoadlistModel(this);
    m_delegate = new CDownLoadDelegate(m_model, this);
    // The view does not take ownership of its delegate or model; both are children of the page and
    // are deleted with it.
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_model);
    // Moves without a pressed button must reach the delegate, or its hover pictures would never
    // show.
    m_list->setMouseTracking(true);
    connect(m_delegate, &CDownLoadDelegate::sigFrame, this, &CDownLoadPage::updateListView);
    subscribeDeviceEvents();
    refreshTargets();
    connect(m_combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &CDownLoadPage::comboBoxChanged);
    const QString folder = CConfigFile::value(QStringLiteral("downloadVideoDir"));
    m_folderEdit->setText(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                           : folder);
    setListVisible(false);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(m_browseButton, &QPushButton::clicked, this, &CDownLoadPage::selectDir);
    connect(m_linkEdit, &QLineEdit::textChanged, this, &CDownLoadPage::refreshDownloadButton);
    // Enter in the link field is a click on Download, which does nothing while disabled.
    connect(m_linkEdit, &QLineEdit::returnPressed, m_downloadButton, &QAbstractButton::click);
    m_currentTarget = -1;

    const QString dataDir = downloadDataDir();
    QDir().mkpath(dataDir);
    // The library learns its data folder before the history is requested and before newTaskId()
    // can ask it about stored tasks.
    gateway::setDownloadDataDir(dataDir.toStdWString());
    loadHistory();

    m_stagingFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                      + QStringLiteral("/TS_ClipFetch");
    // A fresh home may have no download folder yet.
    QDir().mkpath(m_stagingFolder);
    usageCategory = L"video_downloader";
    // The PC is the target: no tip until a device too old is chosen.
    refreshDownloadButton(QString());
}

CDownLoadPage::~CDownLoadPage() = default;

QString CDownLoadPage::downloadDataDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
}

void CDownLoadPage::buildLayout()
{
    m_tipBar = new CLowVersionTipBar(this);
    m_targetLabel = new QLabel(this);
    m_targetLabel->setStyleSheet(QStringLiteral("QLabel{font-size:14px; color:#7A8490;}"));
    m_combo = new CElidingComboBox(this);
    m_combo->setFixedHeight(36);
    m_combo->setWidthRange(MinTargetWidth, MaxTargetWidth);
    m_combo->setIconSize(QSize(24, 24));
    // Style sheets reach the drop-down list only through a styled delegate.
    m_combo->setItemDelegate(new QStyledItemDelegate(m_combo));
    m_folderEdit = new CLineEdit(this);
    m_folderEdit->setFixedSize(200, 36);
    m_folderEdit->setReadOnly(true);
    m_folderEdit->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid rgb(229,229,229);border-right:0px; "
                                               "border-bottom-left-radius:3px;border-top-left-radius:3px}"));
    m_browseButton = new CPushButton(this);
    m_browseButton->setObjectName(QStringLiteral("objSelectDirButton"));
    m_browseButton->setFixedSize(36, 36);
    m_browseButton->setStyleSheet(resolveStyleSheet(QStringLiteral(
        "QPushButton#objSelectDirButton{border:1px solid rgb(229,229,229);border-top-right-radius:3px;"
        "border-bottom-right-radius:3px;padding:0px;background:white;image:url(../res/transfer/browser.png);}"
        "QPushButton#objSelectDirButton:hover{image:url(../res/transfer/browser_hover.png);}"
        "QPushButton#objSelectDirButton:pressed{image:url(../res/transfer/browser_press.png);}")));
    m_linkEdit = new CLineEdit(this);
    m_linkEdit->setFixedSize(447, 36);
    m_downloadButton = new CClrButton(this);
    m_downloadButton->setFixedHeight(36);
    m_downloadButton->setMinimumWidth(125);
    m_list = new QListView(this);
    m_list->setFixedWidth(594);
    m_list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_list->setFrameShape(QFrame::NoFrame);
    m_hotLabel = new QLabel(this);
    m_hotLabel->setStyleSheet(QStringLiteral("QLabel{font-size:20px; color:rgb(122,131,143);}"));
    m_topSpacer = new QWidget(this);
    m_topSpacer->setMinimumHeight(32);
    m_bottomSpacer = new QWidget(this);
    m_bottomSpacer->setMinimumHeight(40);

    auto* page = new CVBox;
    setLayout(page);
    auto* tipRow = new CHBox;
    tipRow->addWidget(m_tipBar);
    // The fixed 32 pixels hold the height of the row while the tip bar is hidden, so the page does
    // not jump when the tip appears.
    tipRow->addSpacerItem(new QSpacerItem(0, 32, QSizePolicy::Minimum, QSizePolicy::Fixed));
    page->addLayout(tipRow);

    auto* column = new CVBox;
    column->addWidget(m_topSpacer);

    // The target and link rows are centred together above the list.
    auto* inputs = new QWidget(this);
    auto* inputRows = new CVBox;
    inputs->setLayout(inputRows);
    auto* targetRow = new CHBox;
    targetRow->addWidget(m_targetLabel);
    targetRow->addWidget(m_combo);
    targetRow->addSpacing(10);
    targetRow->addWidget(m_folderEdit);
    targetRow->addWidget(m_browseButton);
    targetRow->addStretch();
    inputRows->addLayout(targetRow);

    auto* linkRow = new CHBox;
    linkRow->setContentsMargins(0, 16, 0, 17);
    linkRow->addWidget(m_linkEdit);
    linkRow->addSpacing(10);
    linkRow->addWidget(m_downloadButton);
    inputRows->addLayout(linkRow);
    column->addWidget(inputs, 0, Qt::AlignHCenter);

    // The list has the stretch of the column; while it is hidden, setListVisible() lets the two
    // spacers share the free height instead.
    column->addWidget(m_list, 1, Qt::AlignHCenter);
    column->addWidget(m_bottomSpacer);

    auto* heading = new CHBox;
    heading->setSpacing(16);
    heading->addStretch();
    heading->addWidget(headingLine(this), 0, Qt::AlignVCenter);
    heading->addWidget(m_hotLabel);
    heading->addWidget(headingLine(this), 0, Qt::AlignVCenter);
    heading->addStretch();
    column->addLayout(heading);

    m_siteLayout = new CHBox;
    m_siteLayout->setContentsMargins(0, 12, 0, 10);
    column->addLayout(m_siteLayout);

    auto* centre = new CHBox;
    centre->addStretch();
    centre->addLayout(column);
    centre->addStretch();
    page->addLayout(centre, 1);
    // Sets the texts last, since it touches widgets created throughout this method.
    retranslate();
}

void CDownLoadPage::retranslate()
{
    m_targetLabel->setText(QObject::tr("I would like to download video to "));
    m_linkEdit->setPlaceholderText(QObject::tr("Please enter or copy link"));
    m_downloadButton->setText(QObject::tr("Download"));
    m_hotLabel->setText(QObject::tr("Hot Video Link"));
    // The box is still empty when buildLayout() calls this. Later only entry 0 is translated, as
    // the others are device names.
    if (m_combo->count() > 0)
        m_combo->setItemText(0, QObject::tr("PC"));
}

// The lower-case form of an entry ties everything together: an entry "Abc" reads its address from
// "abcUrl", its icon from abc.png, and "abc" is both the button's object name and the key of its
// label, which eventFilter() looks up.
void CDownLoadPage::createSiteButtons()
{
    const QStringList entries = CConfigFile::value(QStringLiteral("videoSites")).trimmed().split(QLatin1Char(','));
    m_siteLayout->addStretch();
    m_siteLabels.clear();
    for (const QString& entry : entries) {
        const QString site = entry.toLower();
        // Splitting an empty setting still gives one empty entry, and a doubled comma gives
        // another; neither makes a button.
        if (site.isEmpty())
            continue;
        const QString address = CConfigFile::value(site + QStringLiteral("Url"));
        auto* button = new CPushButton(this);
        button->setObjectName(site);
        button->setIcon(QIcon(resPath(QStringLiteral("../res/downloadVideo/%1.png").arg(site))));
        button->setIconSize(QSize(62, 62));
        // Framed only while the mouse is over a button that opens a site.
        QString sheet = QStringLiteral("QPushButton{background-color:transparent;margin-left:32px;margin-right:32px;"
                                       "border:1px solid transparent;padding:0px;}");
        if (!address.isEmpty()) {
            sheet += QStringLiteral(" QPushButton:hover{border:1px solid rgb(193,204,251)}"
                                    "QPushButton:pressed{background-color:rgb(239,239,239)}");
            // The name is captured by value because the loop variable is gone by the time of the
            // click.
            connect(button, &QPushButton::clicked, this, [this, site] { siteClicked(site); });
        }
        button->setStyleSheet(sheet);
        button->installEventFilter(this);

        auto* label = new QLabel(entry, this);
        label->setAlignment(Qt::AlignHCenter);
        label->setStyleSheet(QString::fromLatin1(HiddenSiteLabel));
        auto* box = new CVBox;
        box->setSpacing(7);
        box->addWidget(button);
        box->addWidget(label);
        m_siteLabels.insert(site, label);
        m_siteLayout->addLayout(box);
    }
    m_siteLayout->addStretch();
}

void CDownLoadPage::subscribeDeviceEvents()
{
    // The controller publishes its notifier when it is made.
    CUIController::instance();
    CDevStateNotify* notifier = devStateNotifier();
    if (!notifier)
        return;
    using Event = void (CDevStateNotify::*)(int, int);
    // The emitting thread waits until onDeviceChanged() has returned. The signals must therefore
    // come from a thread other than the page's, as Qt deadlocks when a blocking connection stays
    // within one thread.
    for (Event event : {Event(&CDevStateNotify::sigDevOffLine), Event(&CDevStateNotify::sigDevReady),
                        Event(&CDevStateNotify::sigDevInsert)})
        connect(notifier, event, this, &CDownLoadPage::onDeviceChanged, Qt::BlockingQueuedConnection);
}

void CDownLoadPage::loadHistory()
{
    // The types must be registered before the first queued signal, which could not carry the list
    // to this thread otherwise.
    registerDownloadMetaTypes();
    auto history = std::make_unique<GetHistoryRecordTask>();
    // Connected before the move, which leaves history null. The rows arrive through this signal,
    // so the completion callback has nothing to do.
    connect(history.get(), &GetHistoryRecordTask::getHistoryRecord, this, &CDownLoadPage::getHistoryRecord);
    DO_EXEC_ASYNC(this, std::move(history), &GetHistoryRecordTask::run, [](quint64) {});
}

int CDownLoadPage::newTaskId() const
{
    // The clock gives a starting point that repeats after 1000000000 ms, about eleven and a half
    // days, so the id is also checked against the model and the library. Taken ids are stepped
    // over: after 999999999 comes 0, which is refused, and then 1.
    int taskId = static_cast<int>(QDateTime::currentDateTime().toMSecsSinceEpoch() % TaskIdModulus);
    // Id 0 names no operation in the device library.
    while (taskId == 0 || m_model->hasDownload(taskId) || isStoredTask(taskId))
        taskId = (taskId + 1) % TaskIdModulus;
    return taskId;
}

void CDownLoadPage::download()
{
    const QString link = m_linkEdit->text().trimmed();
    QString folder = m_folderEdit->text();
    if (link.isEmpty() || folder.isEmpty())
        return;
    const int index = m_combo->currentIndex();
    // An index outside m_targets falls back to the PC.
    const int target = index >= 0 && index < m_targets.size() ? m_targets.at(index) : -1;
    if (target != -1) {
        if (!isDeviceReady(target))
            return;
        // A device download goes to the staging folder first; the folder shown in the edit applies
        // to the PC alone.
        folder = m_stagingFolder;
    }
    // The default documents folder may not exist yet in a fresh home.
    QDir().mkpath(folder);
    const int taskId = newTaskId();
    const CDownLoadData data(link, taskId, target, folder);
    // The row is added before the library is asked, so a refusal has a row to mark as failed and
    // the user sees the outcome either way.
    m_model->addDownload(data);
    if (gateway::addDownload(link.toStdWString(), folder.toStdWString(), target, taskId) != 0) {
        // The library refused the task: it can never run.
        m_model->setState(taskId, DS_Failed);
    } else {
        m_model->startDownload(data);
    }
    setListVisible(true);
    writeUsageAction(L"video_downloader", L"download", 1, 1);
}

void CDownLoadPage::onDeviceChanged(int deviceId, int state)
{
    // The box is refilled on every event, so a device that left can no longer be chosen by the
    // time its downloads are stopped.
    refreshTargets();
    if (state != DevOffLine)
        return;
    // The user is told about the disconnect only if it ended a download and the page is showing.
    const bool wasDownloading = m_model->stopDownloads(true, deviceId);
    if (isVisible() && wasDownloading)
        announceDeviceDisconnect(deviceId, this);
}

void CDownLoadPage::comboBoxChanged(int index)
{
    // -1: the combo is being emptied for a refill.
    if (index < 0)
        return;
    if (index < m_targets.size())
        m_currentTarget = m_targets.at(index);
    // Folder and browse button make sense for the PC only and vanish for a device.
    const bool pc = index == 0;
    m_folderEdit->setVisible(pc);
    m_browseButton->setVisible(pc);
    refreshDownloadButton(QString());
    if (isVisible() || s_firstTargetChange) {
        s_firstTargetChange = false;
        // The usage value is 2 for the PC and 1 for a device.
        writeUsageAction(L"video_downloader", L"download2", pc ? 2 : 1, 1);
    }
}

void CDownLoadPage::selectDir()
{
    QString start = m_folderEdit->text();
    if (start.isEmpty())
        start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The dialog opens in the nearest folder that exists.
    while (!QFileInfo(start).isDir() && QFileInfo(start).absolutePath() != start)
        start = QFileInfo(start).absolutePath();
    const QString folder = QFileDialog::getExistingDirectory(this, QString(), start, QFileDialog::Options());
    // An empty result means the dialog was cancelled; the old folder stays and nothing is saved.
    if (folder.isEmpty())
        return;
    m_folderEdit->setText(folder);
    CConfigFile::setValue(QStringLiteral("downloadVideoDir"), folder);
}

void CDownLoadPage::updateListView()
{
    if (m_list->isVisible())
        m_list->viewport()->update();
}

void CDownLoadPage::siteClicked(const QString& site)
{
    QDesktopServices::openUrl(QUrl(CConfigFile::value(site + QStringLiteral("Url")), QUrl::TolerantMode));
    const QStringList counted =
        CConfigFile::value(QStringLiteral("videoSitesStatistics")).trimmed().split(QLatin1Char(','));
    // Sites are counted by their place in the list starting at 1, so the third one reports 3 and
    // one not listed reports nothing. The comparison is case-sensitive and site is lower case, so
    // the setting must be written in lower case too.
    const int position = counted.indexOf(site);
    if (position >= 0)
        writeUsageAction(L"video_downloader", L"select_from", static_cast<uint64_t>(position + 1), 1);
}

bool CDownLoadPage::eventFilter(QObject* watched, QEvent* event)
{
    // An object name without a label gives null, and the event then takes the normal path. Enter
    // and leave events of a site button end here and do not reach the button itself.
    QLabel* label = m_siteLabels.value(watched->objectName());
    if (label && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        label->setStyleSheet(QString::fromLatin1(event->type() == QEvent::Enter ? ShownSiteLabel : HiddenSiteLabel));
        return true;
    }
    return CDrawLineWidget::eventFilter(watched, event);
}

void CDownLoadPage::getHistoryRecord(QList<CDownLoadData> downloadList)
{
    // With no history the list stays hidden and the input rows stay centred.
    if (downloadList.isEmpty())
        return;
    m_model->appendDownloads(downloadList);
    setListVisible(true);
}

// The text is ignored; the parameter lets the slot take the link field's textChanged signal. An
// empty link is turned away in download().
void CDownLoadPage::refreshDownloadButton(const QString&)
{
    // The PC is accepted without a lookup, as -1 is not a device id. The tip bar appears only for
    // a chosen device that is not supported.
    const bool acceptable = m_currentTarget == -1 || isSupportedDev(m_currentTarget);
    m_downloadButton->setButtonEnabled(!acceptable);
    m_tipBar->setVisible(!acceptable);
}

void CDownLoadPage::refreshTargets()
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return;
    // Saved first because the refill overwrites m_currentTarget: adding the first entry selects
    // it, and comboBoxChanged(0) then sets the PC. That call still reads the old m_targets, which
    // works because its entry 0 is the PC as well.
    const int previous = m_currentTarget;
    m_combo->clear();
    m_combo->addItem(QIcon(resPath(QStringLiteral("../res/widgets/drop_pc.png"))), QObject::tr("PC"));
    m_targets = {-1};
    for (int device : controller->getDevList(-1))
        m_targets << device;
    for (int i = 1; i < m_targets.size(); ++i) {
        const int device = m_targets.at(i);
        const QString picture = deviceType(device) == 1 ? QStringLiteral("../res/widgets/drop_ipad.png")
                                                        : QStringLiteral("../res/widgets/drop_iphone.png");
        const QString name = deviceName(device);
        m_combo->addItem(QIcon(resPath(picture)), name);
        // The list elides a name wider than itself; its tooltip holds it whole.
        m_combo->setItemData(i, name, Qt::ToolTipRole);
    }
    // With targets -1, 5, 9 and 9 chosen before, the row is 2 and the choice is restored. If 9 has
    // gone, indexOf gives -1 and the box stays on the PC, which the first added entry selected; 0
    // means the PC was the choice already.
    const int row = m_targets.indexOf(previous);
    if (row > 0) {
        m_combo->setCurrentIndex(row);
        m_currentTarget = previous;
    } else {
        m_currentTarget = -1;
    }
}

void CDownLoadPage::setListVisible(bool visible)
{
    m_list->setVisible(visible);
    // While the list is hidden, the spacers above and below expand and centre the input rows. Once
    // it shows, they give way and the list takes the height.
    const auto vertical = visible ? QSizePolicy::Minimum : QSizePolicy::Expanding;
    m_topSpacer->setSizePolicy(QSizePolicy::Minimum, vertical);
    m_bottomSpacer->setSizePolicy(QSizePolicy::Minimum, vertical);
}
