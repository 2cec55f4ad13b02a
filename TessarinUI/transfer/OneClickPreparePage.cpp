/*
 * Builds the page that sets up a 1-Click Transfer and runs the load that precedes the copy. On
 * start the page checks the devices and locks its inputs; CTypeSelect then scans the PC folders or
 * reads the device's categories, and the page reports the end as a mask of obstacles. CTypeSelect
 * learns the chosen sides by emitting sigGetData, which the page connects to
 * CSrcSelect::onPrepareSrc() and which fills the emitter's structs by reference. What the load
 * finds stays in CTypeSelect's members, from which its own onPrepareSrc() later builds the source
 * list, so that call belongs after a finished load.
 */
#include "transfer/OneClickPreparePage.h"

#include "transfer/CategoryGroups.h"
#include "transfer/CategoryTiles.h"
#include "transfer/DevEnumList.h"
#include "transfer/LocalBrowse.h"
#include "transfer/OneClickPlan.h"
#include "transfer/RecordFileJobs.h"
#include "transfer/SourceListJobs.h"
#include "transfer/TransWindows.h"
#include "transfer/TransferArea.h"
#include "transfer/TransferFileTypes.h"

#include "content/jobs/RefreshExec.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DeviceFacts.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "widgets/Box.h"
#include "widgets/Tab.h"
#include "widgets/TransTitle.h"

#include "DataType.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>

CSrcSelect::CSrcSelect(int mode, QWidget* parent) : CDrawLineWidget(parent), m_mode(mode)
{
    auto* row = new CHBox;
    setLayout(row);
    row->addSpacer(0, 0);
    row->setSpacing(80);
    // The PC side is a path picker, a device side a device list.
    const auto addSide = [this, row, mode](bool source, bool pc) {
        // Each side gets either a path picker or a device list. The other methods tell the two
        // cases apart by testing which pointer is set, not by the mode.
        if (pc) {
            auto* local = new CLocalBrowse(source);
            (source ? m_srcLocal : m_desLocal) = local;
            row->addWidget(local);
            return;
        }
        auto* list = new CDevEnumList(source);
        list->setDeviceToDevice(mode == TRANS_DEVICE2DEVICE);
        (source ? m_srcDevList : m_desDevList) = list;
        row->addWidget(list);
    };
    addSide(true, mode == TRANS_PC2DEVICE);
    auto* arrowBox = new CVBox;
    arrowBox->setContentsMargins(0, 0, 0, 40);
    auto* arrow = new QLabel;
    arrow->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/trans_arrow.png"))));
    arrowBox->addWidget(arrow, 0, Qt::AlignCenter);
    row->addLayout(arrowBox);
    addSide(false, mode == TRANS_DEVICE2PC);
    if (mode == TRANS_DEVICE2DEVICE) {
        // Only between two devices do the lists need each other: the destination list can ask for
        // the source's current device and hears when it changes.
        connect(m_desDevList, &CDevEnumList::sigGetSrcDev, m_srcDevList, &CDevEnumList::onGetCurDev);
        connect(m_srcDevList, &CDevEnumList::sigSrcChanged, m_desDevList, &CDevEnumList::onSrcChanged);
    }
    row->addSpacer(0, 0);
}

void CSrcSelect::init()
{
    for (CDevEnumList* list : {m_srcDevList, m_desDevList}) {
        if (!list)
            continue;
        // Connected before refresh(), so that a choice made while the list fills is not missed. A
        // second init() would connect everything twice.
        connect(list, &CDevEnumList::sigItemChanged, this, &CSrcSelect::onDevChanged);
        connect(list, &CDevEnumList::sigChosenLeft, this, &CSrcSelect::sigChosenLeft);
        list->refresh();
    }
    if (m_desDevList && m_desDevList->currentDevice() == -1)
        emit sigItemChanged();
    // Sets the first state of the low-system tip even if neither list reported a change while
    // filling.
    onDevChanged();
}

void CSrcSelect::onDevChanged()
{
    // Either side's choice decides whether the transfer can start; a side
    // without a chosen device keeps the button disabled (onWillGoOn), but
    // runs no old system.
    emit sigItemChanged();
    bool supported = true;
    for (const CDevEnumList* list : {m_srcDevList, m_desDevList}) {
        const int dev = list ? list->currentDevice() : -1;
        if (supported && dev > 0)
            supported = isSupportedDev(dev);
    }
    // Must follow sigItemChanged. The page's handler only adds to the button's disabled state, so
    // the transfer area has to have worked that state out first.
    emit sigShowLowTipBar(!supported);
}

// Several slots answer the same signal through one ok, this one and CTypeSelect::onWillGoOn().
// Each may only turn it false, so the order they run in does not matter.
void CSrcSelect::onWillGoOn(bool& ok)
{
    if (m_srcDevList)
        ok = ok && m_srcDevList->isCurrentSupported();
    if (ok && m_desDevList)
        ok = ok && m_desDevList->isCurrentSupported();
}

// Sets the ids but appends to the paths, so a caller that reuses a struct has to clear it first,
// as CTypeSelect::onStartTrans() does.
void CSrcSelect::onPrepareSrc(CPrepareData& src, CPrepareData& des)
{
    src.mode = m_mode;
    des.mode = m_mode;
    if (m_srcDevList)
        src.ids = {CKvID(m_srcDevList->currentDevice())};
    // Without a chosen destination the ids are left as they came; scanFolders() takes an empty
    // list to mean there is nothing to scan.
    if (m_desDevList && m_desDevList->currentDevice() != -1)
        des.ids = {CKvID(m_desDevList->currentDevice())};
    const auto addPaths = [](CLocalBrowse* side, CPrepareData& data, bool source) {
        for (const QString& path : side->selectedPaths()) {
            // A cancelled folder dialog leaves one empty string in the selection.
            if (!path.isEmpty())
                data.paths.push_back(path);
        }
        // With nothing picked, or only the empty string of a cancelled dialog, the remembered
        // folder shown in the field at the start is used.
        if (data.paths.empty())
            data.paths.push_back(defaultTransferFolder(source));
    };
    if (m_srcLocal)
        addPaths(m_srcLocal, src, true);
    if (m_desLocal)
        addPaths(m_desLocal, des, false);
}

CTypeSelect::CTypeSelect(int mode, QWidget* parent) : CDrawLineWidget(parent), CUIObject(CKvID(mode)), m_mode(mode)
{
    setBorderLines(LineTop | LineBottom);
    setPenBrush(QPen(QColor(167, 220, 253)), QBrush(QColor(242, 249, 255)));
    auto* row = new CHBox;
    row->setContentsMargins(0, 40, 0, 40);
    setLayout(row);
    m_typeGroup = new CTypeItemGroup(mode);
    row->addLayout(m_typeGroup);
    connect(m_typeGroup, &CTypeItemGroup::sigItemChecked, this, &CTypeSelect::onItemChecked);
}

CTypeSelect::~CTypeSelect()
{
    // Reaches onCancel() of a job that scanFolders() or loadCategories() is still waiting for, so
    // that it is told to stop when this widget goes.
    emit sigCancel();
}

void CTypeSelect::onStartTrans()
{
    // Set just before by checkDevicesReady(), which the page's own slot for the same start signal
    // calls first.
    if (m_devicesNotReady)
        return;
    // A load can run again on the same page, for instance after a source left, so nothing found by
    // an earlier one may remain.
    m_loadedItems.clear();
    m_foundFiles.clear();
    m_soundAlone.clear();
    m_notTaken.clear();
    m_iCloudStates.clear();
    m_passwordProtected = false;
    m_src.clear();
    m_des.clear();
    // Has to be ready before the load begins, as onInitFinished() ticks finished categories off
    // against it.
    buildPendingTypes();
    m_typeGroup->setAllStates(CTypeItem::Loading);
    // The connected slot fills both structs before emit returns; the scan and the category load
    // read them right after.
    emit sigGetData(m_src, m_des);
    // The load waits while other events go on, and the wizard may be closed meanwhile. No member
    // may be touched afterwards until this pointer has been tested.
    QPointer<CTypeSelect> alive(this);
    CThreadOwerObj* owner = taskOwnerOf(this);
    const bool finished = m_mode == TRANS_PC2DEVICE ? scanFolders(owner) : loadCategories(owner);
    // A load stopped with its owner (the wizard left), or whose source left,
    // ends the flow here.
    if (!alive || !finished)
        return;
    // The same state onInitFinished() gives a finished group. It covers a PC scan, which reports
    // no group on its own, and groups with a type that was never read.
    m_typeGroup->setAllStates(2);
    emit sigInitFinished();
}

bool CTypeSelect::scanFolders(CThreadOwerObj* owner)
{
    // Nothing to scan counts as finished, so the flow goes on; false is kept for a load that was
    // stopped.
    if (m_src.paths.empty() || m_des.ids.empty())
        return true;
    auto job = std::make_unique<CRecurseFolderExec>();
    job->setShowOffline(false);
    job->setID(m_des.ids.front());
    // The job waits until each batch has been handled in this object's thread, so the members need
    // no lock and every batch is in before the run ends. This kind of connection would deadlock if
    // the job ran in this same thread.
    connect(job.get(), &CRecurseFolderExec::sigEmitSrcList, this, &CTypeSelect::onReceiveSrcList,
            Qt::BlockingQueuedConnection);
    connect(this, &CTypeSelect::sigCancel, job.get(), &CDeviceBaseExec::onCancel);
    const QStringList paths(m_src.paths.begin(), m_src.paths.end());
    // Gives the job away, so all connections must be made above. The empty set says that no path
    // has been listed before.
    return DO_EXEC(nullptr, owner, std::move(job), &CRecurseFolderExec::run, paths, QSet<QString>()) != ExecNoResult;
}

bool CTypeSelect::loadCategories(CThreadOwerObj* owner)
{
    if (m_src.ids.empty())
        return true;
    const int dev = m_src.ids.front().toInt();
    const QVector<int> selected = m_typeGroup->selectedTypes();
    QVector<CKvID> categories;
    for (const FileTypeInfo& row : fileTypeTable()) {
        const int type = row.dataType;
        if (!selected.contains(type))
            continue;
        // Between two devices a type also needs bit 0x100 of its tool bar mask. A ticked type
        // skipped here stays pending, so its group is only marked finished at the end of
        // onStartTrans().
        if (m_mode == TRANS_DEVICE2DEVICE && !(toolBarMask(type, false) & 0x100))
            continue;
        const CKvID category = CKvID(dev) + CKvID(type);
        categories.append(category);
        // Stands in for the items until onInitFinished() reports some. If none are reported, the
        // category as a whole is handed to the copy.
        if (isMessageOrVoiceMailType(type))
            m_loadedItems[type] = {category};
    }
    auto job = std::make_unique<CRefreshExec>(true);
    job->setShowOffline(false);
    connect(job.get(), &CRefreshExec::sigInitFinished, this, &CTypeSelect::onInitFinished);
    connect(job.get(), &CRefreshExec::sigiCloudSwitchOn, this, &CTypeSelect::oniCloudSwitchOn);
    connect(job.get(), &CRefreshExec::sigPasswordProtected, this, &CTypeSelect::onPasswordProtected);
    job->setID(CKvID(dev));
    connect(this, &CTypeSelect::sigCancel, job.get(), &CDeviceBaseExec::onCancel);
    const quint64 status = DO_EXEC(nullptr, owner, std::move(job), &CRefreshExec::run, categories, false);
    // What was read of a source that left says nothing of its content: the
    // flow waits for the removal, which starts it again.
    return status != ExecNoResult && status != StatusDeviceGone;
}

void CTypeSelect::onReceiveSrcList(QList<ScannedFile> list)
{
    const QVector<int> selected = m_typeGroup->selectedTypes();
    for (const ScannedFile& file : list) {
        const QString& path = file.path;
        const int type = fileTypeOfPath(path, file.soundAlone).dataType;
        // What nothing takes is named in the result; the pictures of a page's
        // Image folder belong to the page.
        if (type == -1 && QFileInfo(path).dir().dirName() != QLatin1String("Image"))
            m_notTaken << path;
        // A file of a known type that is not ticked is dropped without mention: with only pictures
        // ticked, a song is skipped here, while a file of unknown type was already noted above.
        if (type == -1 || !selected.contains(type))
            continue;
        m_foundFiles[categoryGroupOfType(type)].append(path);
        // Kept for each path because isValidSourceFile() works out the type again and must reach
        // the same one; onPrepareSrc() also passes it on with the path.
        m_soundAlone.insert(path, file.soundAlone);
    }
}

void CTypeSelect::onGetNotTaken(QStringList& files)
{
    // Complete only after onPrepareSrc(), which adds the record files that turn out not to parse.
    files = m_notTaken;
}

void CTypeSelect::onInitFinished(CKvID category, QVector<CKvID> items)
{
    const int type = typeOfId(category);
    if (!items.isEmpty())
        m_loadedItems[type] = items;
    const int group = categoryGroupOfType(type);
    auto pending = m_pendingTypes.find(group);
    if (pending == m_pendingTypes.end())
        return;
    pending->removeOne(type);
    // A group may cover several ticked types. With two of them, the first report leaves one
    // pending and only the second marks the tile finished.
    if (pending->isEmpty())
        m_typeGroup->setItemState(group, 2);
}

void CTypeSelect::oniCloudSwitchOn(CKvID category, bool on)
{
    m_iCloudStates[category] = on;
    // Whether the switch is on or off, the category replaces its items and is handed over whole,
    // unless onInitFinished() reports items after this.
    m_loadedItems[typeOfId(category)] = {category};
}

void CTypeSelect::onPasswordProtected(bool encrypted)
{
    m_passwordProtected = encrypted;
    // An unencrypted backup leaves the items as they were read.
    if (!encrypted || m_src.ids.empty())
        return;
    const QVector<int> selected = m_typeGroup->selectedTypes();
    const int dev = m_src.ids.front().toInt();
    // Only the ticked ones of the two are entered, each as a whole category in place of any items
    // read so far.
    for (int type : {int(DT_Message), int(DT_VoiceMail)}) {
        if (selected.contains(type))
            m_loadedItems[type] = {CKvID(dev) + CKvID(type)};
    }
}

void CTypeSelect::buildPendingTypes()
{
    m_pendingTypes.clear();
    for (int type : m_typeGroup->selectedTypes())
        m_pendingTypes[categoryGroupOfType(type)].append(type);
}

int CTypeSelect::iCloudMask() const
{
    int mask = 0;
    // Contacts and notes both switched on give 0x4 | 0x8 = 0xC. Another category that is on adds
    // no bit here, though onGetiCloudSwitchOnTypes() still lists it.
    for (auto it = m_iCloudStates.begin(); it != m_iCloudStates.end(); ++it) {
        if (!it.value())
            continue;
        const int type = typeOfId(it.key());
        if (type == DT_Contact)
            mask |= ContactsInICloud;
        else if (type == DT_Note)
            mask |= NotesInICloud;
    }
    return mask;
}

void CTypeSelect::onGetiCloudSwitchOnTypes(QVector<CKvID>& categories)
{
    for (auto it = m_iCloudStates.begin(); it != m_iCloudStates.end(); ++it) {
        if (it.value())
            categories.append(it.key());
    }
}

void CTypeSelect::onGetSelectedCategoryType(QVector<int>& groups)
{
    groups = m_typeGroup->selectedGroups();
}

void CTypeSelect::onGetSrcDevID(int& device)
{
    CPrepareData side;
    emit sigGetData(side, side);
    if (!side.ids.empty())
        device = side.ids.front().toInt();
}

void CTypeSelect::onWillGoOn(bool& ok)
{
    ok = ok && !m_typeGroup->selectedTypes().isEmpty();
}

void CTypeSelect::onItemChecked()
{
    emit sigItemChanged();
}

void CTypeSelect::collapseTiles()
{
    m_typeGroup->collapseAll();
}

bool CTypeSelect::checkDevicesReady()
{
    // Only the ids matter here. Paths appended by this call do no harm, as onStartTrans() clears
    // both structs before it asks again.
    emit sigGetData(m_src, m_des);
    m_devicesNotReady = false;
    // The same usability test serves the source and the destination. A PC side has no ids and so
    // passes untested.
    if (!m_src.ids.empty())
        m_devicesNotReady = !isDestinationUsable(m_src.ids.front().toInt());
    if (!m_devicesNotReady && !m_des.ids.empty())
        m_devicesNotReady = !isDestinationUsable(m_des.ids.front().toInt());
    return !m_devicesNotReady;
}

void CTypeSelect::onPrepareSrc(CPrepareData& src, CPrepareData& des)
{
    src.mode = m_mode;
    des.mode = m_mode;
    QPointer<CTypeSelect> alive(this);
    CThreadOwerObj* owner = taskOwnerOf(this);
    // Until the first item turns up, src holds the folder or device that the side selection put
    // there. The first item clears it; with no item at all it stays.
    bool first = true;
    // This order of the groups is also the order of the source list.
    for (int group : categoryGroupOrder()) {
        if (m_mode == TRANS_PC2DEVICE) {
            // Taken as a copy: the check below can wait, and m_foundFiles may go with this object
            // in the meantime.
            const QStringList files = m_foundFiles.value(group);
            for (const QString& path : files) {
                const bool valid = isValidSourceFile(path, owner);
                if (!alive)
                    return;
                if (!valid) {
                    // The answers can be prepared more than once after one load, and a file must
                    // be named only once.
                    if (!m_notTaken.contains(path))
                        m_notTaken << path;
                    continue;
                }
                if (first)
                    src.paths.clear();
                first = false;
                src.paths.push_back(path);
                src.soundAlone.insert(path, m_soundAlone.value(path));
            }
            continue;
        }
        for (int type : categoryGroupTypes(m_mode, group)) {
            for (const CKvID& id : m_loadedItems.value(type)) {
                if (first)
                    src.ids.clear();
                first = false;
                src.ids.push_back(id);
            }
        }
    }
}

bool CTypeSelect::isValidSourceFile(const QString& path, CThreadOwerObj* owner)
{
    const FileTypeInfo info = fileTypeOfPath(path, m_soundAlone.value(path));
    // Other files are judged by their type alone, without being opened.
    if (!isRecordFileType(info.dataType))
        return info.dataType != -1;
    // For a record file the type is not enough; its content has to parse. The result arrives in
    // holder by signal while DO_EXEC waits, so holder must live until the job is done. A type of
    // -1 afterwards rejects the file.
    CParseFileResult holder;
    auto job = std::make_unique<CParseFileExec>();
    connect(job.get(), &CParseFileExec::sigEmitResult, &holder, &CParseFileResult::onGetResult);
    DO_EXEC(nullptr, owner, std::move(job), &CParseFileExec::run, path);
    return holder.type != -1;
}

C1ClickPreparePage::C1ClickPreparePage(int mode, QWidget* parent)
    : CDrawLineWidget(parent), m_layout(new CVBox), m_mode(mode)
{
    setLayout(m_layout);
    m_layout->setContentsMargins(1, 0, 0, 0);
    m_layout->addSpacer(0, 0);
    m_tab = new CTab;
    m_tab->setFixedHeight(212);
    m_srcSelect = new CSrcSelect(mode);
    // The order of the tabs is relied on: index 0 is the selection, index 1 the loading title.
    // onStartTrans() switches to 1, and isStarted() tests for it.
    m_tab->addTab(m_srcSelect);
    m_loadingTitle = new CTransTitle;
    m_tab->addTab(m_loadingTitle);
    m_typeSelect = new CTypeSelect(mode);
    m_typeSelect->setFixedHeight(348);
    m_transferArea = new CTransferArea(mode);
    m_transferArea->setFixedHeight(125);

    // Must be connected before the next line. Qt calls slots in the order of connection, and
    // CTypeSelect::onStartTrans() reads the flag that this slot sets through checkDevicesReady().
    connect(m_transferArea, &CTransferArea::sigStartTrans, this, &C1ClickPreparePage::onStartTrans);
    connect(m_transferArea, &CTransferArea::sigStartTrans, m_typeSelect, &CTypeSelect::onStartTrans);
    // Has to stay a direct connection: the arguments are references that the emitter reads as soon
    // as emit returns.
    connect(m_typeSelect, &CTypeSelect::sigGetData, m_srcSelect, &CSrcSelect::onPrepareSrc);
    connect(m_typeSelect, &CTypeSelect::sigInitFinished, this, &C1ClickPreparePage::onInitFinished);
    connect(m_typeSelect, &CTypeSelect::sigItemChanged, m_transferArea, &CTransferArea::onSetEnabled);
    connect(m_srcSelect, &CSrcSelect::sigItemChanged, m_transferArea, &CTransferArea::onSetEnabled);
    connect(m_srcSelect, &CSrcSelect::sigShowLowTipBar, this, &C1ClickPreparePage::onDeviceUnsupport);
    connect(m_transferArea, &CTransferArea::sigWillGoOn, m_srcSelect, &CSrcSelect::onWillGoOn);
    connect(m_transferArea, &CTransferArea::sigWillGoOn, m_typeSelect, &CTypeSelect::onWillGoOn);

    m_layout->addWidget(m_tab);
    m_layout->addWidget(m_typeSelect);
    m_layout->addWidget(m_transferArea);
    m_layout->addSpacer(0, 0);
    retranslate();
}

void C1ClickPreparePage::init()
{
    m_srcSelect->init();
    m_transferArea->onSetEnabled();
}

void C1ClickPreparePage::retranslate()
{
    if (m_mode == TRANS_NONE)
        return;
    const QString title = QObject::tr("Loading files");
    QString subTitle;
    if (m_mode == TRANS_PC2DEVICE) {
        subTitle = QObject::tr("Loading selected files from '%1' for you, please wait a moment...")
                       .arg(defaultTransferFolder(true));
    } else {
        CPrepareData src;
        CPrepareData des;
        // Asked anew on each call rather than stored, since the chosen device can change while the
        // page is open.
        emit m_typeSelect->sigGetData(src, des);
        if (src.ids.empty())
            return;
        subTitle = QObject::tr("Loading selected files on device '%1' for you, please wait a moment...")
                       .arg(deviceName(src.ids.front().toInt()));
    }
    m_loadingTitle->setText(title, subTitle);
}

bool C1ClickPreparePage::isStarted() const
{
    return m_tab->currentIndex() == 1;
}

void C1ClickPreparePage::onStartTrans()
{
    if (m_typeSelect->checkDevicesReady()) {
        setInputsDisabled(true);
        m_typeSelect->collapseTiles();
        m_tab->setCurrentIndex(1, true);
        // Brings the title up to date with the device chosen now; the text set earlier may name
        // another one.
        retranslate();
        writeUsageAction(L"1click_trans_confirm", L"transfer", 1, 1);
    } else {
        // No load follows: CTypeSelect::onStartTrans() runs next and returns at once on the same
        // flag, so the inputs stay unlocked.
        emit m_transferArea->sigDisableBack(false);
    }
}

void C1ClickPreparePage::setInputsDisabled(bool disabled)
{
    m_tab->setDisabled(disabled);
    m_typeSelect->setDisabled(disabled);
    m_transferArea->setButtonDisabled(disabled);
}

void C1ClickPreparePage::onInitFinished()
{
    int mask = m_typeSelect->iCloudMask();
    if (m_typeSelect->isPasswordProtected())
        mask |= BackupEncrypted;
    // An encrypted backup with notes in iCloud gives 0x2 | 0x8 = 0xA. A mask of 0 is sent as
    // NoObstacle, so a receiver always finds at least one bit set.
    emit sigAboutToTransfer(mask == 0 ? int(NoObstacle) : mask);
}

void C1ClickPreparePage::onDeviceUnsupport(bool unsupported)
{
    // Keeps a button that is disabled for another reason, such as nothing ticked, as it is. A
    // supported device therefore does not enable it here; that is left to
    // CTransferArea::onSetEnabled().
    m_transferArea->setButtonDisabled(m_transferArea->isButtonDisabled() || unsupported);
    m_transferArea->setLowTipShown(unsupported);
}
