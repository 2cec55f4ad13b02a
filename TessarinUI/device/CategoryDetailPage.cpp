/*
 * Holds the detail pages of one device as tabs and runs what their tool bars ask for. Requests
 * reach onToolBarOperate, which runs the operation and then, where needed, rereads the device
 * information and lists the category again. Lists come back from the refresh work through
 * onRefreshType into the page models, and counts go out to the tool bars. Operations wait in place
 * while events are still handled, so the page can be destroyed under them; code that touches
 * members afterwards first tests a QPointer. setSyncState marks the page busy meanwhile.
 */
#include "device/CategoryDetailPage.h"

#include "content/jobs/ItemExecs.h"
#include "content/jobs/RefreshExec.h"
#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/pages/ContactDetailPage.h"
#include "content/pages/CreatePlaylistDialog.h"
#include "content/pages/DetailPageBars.h"
#include "content/pages/ListDetailPage.h"
#include "content/pages/NeedBackupDetailPage.h"
#include "content/pages/PhotoDetailPage.h"
#include "content/pages/PlayListDetailPage.h"
#include "content/pages/RecordDetailPages.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupMgr.h"
#include "core/controller/CategoryTraits.h"
#include "core/controller/ContentChanges.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DevInfoExec.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/LoadedCategories.h"
#include "core/settings/ConfigFile.h"
#include "core/tasks/SignalCenter.h"
#include "core/tasks/SyncExec.h"
#include "core/usage/StatProbeApi.h"
#include "device/DevMgrPage.h"
#include "transfer/ImportWindow.h"
#include "transfer/TransPages.h"
#include "transfer/TransWindows.h"
#include "transfer/TransferResultPopup.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/LoopingDialog.h"
#include "widgets/TipWindow.h"

#include "ThreadHandOver.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace {

// The count a category's entries show: -1 (no number) while what the device
// lists for it does not count its items.
int shownCount(const CKvID& id, int count)
{
    // The id may reach down to an open album or an item; only its device and type are asked about.
    return isListingCounted(CKvID(id.toInt()) + CKvID(typeOfId(id))) ? count : -1;
}

using PageClass = KindClass<DetailPageKind, CDetailPage, const CKvID&, QWidget*>;
// DetailPageKind::None has no class, hence Count less one; createPage turns that kind away before
// it looks here.
constexpr std::array<PageClass, static_cast<std::size_t>(DetailPageKind::Count) - 1> kDetailPageClasses{{
    PageClass::of<CMediaDetailPage>(DetailPageKind::Media),
    PageClass::of<CPlayListDetailPage>(DetailPageKind::Playlist),
    PageClass::of<CAlbumDetailPage>(DetailPageKind::Album),
    PageClass::of<CPhotoDetailPage>(DetailPageKind::Photo),
    PageClass::of<CListDetailPage>(DetailPageKind::List),
    PageClass::of<CPodCastDetailPage>(DetailPageKind::Podcast),
    PageClass::of<CNoteDetailPage>(DetailPageKind::Note),
    PageClass::of<CNeedBackupDetailPage>(DetailPageKind::NeedBackup),
    PageClass::of<CContactDetailPage>(DetailPageKind::Contact),
}};
static_assert(coversEveryKindInOrder(kDetailPageClasses), "one page class per page kind");

// Numbers up to and including 34 are data types, larger ones are categories: shownPageType looks
// up a default type for 35 but not for 34.
constexpr int FirstCategoryGroup = 34;

void writeSecondaryAction(const wchar_t* action, int type)
{
    // A statistics code of 0 goes out as 1, because writeUsageAction raises value 0 with count 1.
    writeUsageAction(L"my_device_secondary", action, statsCodeOfCategory(type), 1);
}

CKvID typeId(int device, int type)
{
    // An id is a chain of segments, device first and type second. Building it anew drops anything
    // behind the type, such as an open album.
    return CKvID(device) + CKvID(type);
}

// The page that shows a data type or category (a value above the first
// category group): the category's default type, else its only type (the
// books); a category of several types without a default shows none. The
// songs have no page of their own: every way to the music, its category,
// its tile or its "Music" entry, shows the playlists.
int shownPageType(int type)
{
    int mapped = type;
    if (type > FirstCategoryGroup) {
        mapped = defaultTypeOfCategory(type);
        if (mapped == DT_NoDefault) {
            QVector<int> types;
            for (const FileTypeInfo& row : fileTypeTable())
                if (categoryOfType(row.dataType) == type)
                    types.append(row.dataType);
            if (types.size() == 1)
                mapped = types.first();
        }
    }
    return mapped == DT_MusicAllSong ? DT_Music : mapped;
}

bool hasAlbumOpen(const CKvID& id)
{
    return typeOfId(id) == DT_Album && id.isItem();
}

} // namespace

CCategoryDetailPage::CCategoryDetailPage(const CKvID& deviceId, QWidget* parent)
    : CIDTab(deviceId, parent), m_device(deviceId.toInt()), m_loopingDialog(new LoopingDialog(this))
{
    createPages();
    setContentsMargins(1, 0, 0, 1);
    m_loopingDialog->hide();
    connectDevSignal(this, DevOffLine, SLOT(onShowDeviceOffline(int)), true);
    // While setSyncState reports busy, the page and its children take no mouse or key input.
    connect(this, &CCategoryDetailPage::sigSyncStateChg, this, &QWidget::setDisabled);
}

CCategoryDetailPage::~CCategoryDetailPage()
{
    // Set first: from here on onShowDeviceOffline returns at once, also for signals delivered
    // during the wait below.
    m_destroying = true;
    // Windows that run on the stack of an operation below: closed and handed
    // back to their frames, which destroy them when they unwind.
    emit sigCloseTranWin();
    for (const QPointer<QWidget>& window : m_stackWindows) {
        if (!window)
            continue;
        // Left as a child, the window would be deleted by the QWidget destructor, though it lives
        // on the stack of a function still to return.
        window->hide();
        window->setParent(nullptr);
    }
    // Waits for delete calls that are still inside the device library: the
    // return of each (or the end of its work object) ends the wait, so
    // nothing on this page's own call stack holds it.
    if (!m_deletesInLibrary.isEmpty()) {
        QEventLoop wait;
        m_deleteWait = &wait;
        // User input stays queued, so no click can start something new on a page half torn down.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        m_deleteWait = nullptr;
    }
    // setSyncState may have moved the overlay to the window, and the page's own clean-up of its
    // children would then miss it.
    delete m_loopingDialog.data();
}

CKvID CCategoryDetailPage::getID() const
{
    // The page's id can go deeper than the tab's own, for instance down to the open album; callers
    // that need the bare category rebuild it with typeId.
    if (CDetailPage* page = currentPage())
        return page->getID();
    return CIDTab::getID();
}

void CCategoryDetailPage::setID(const CKvID& id)
{
    const int type = typeOfId(id);
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CDetailPage*>(widget(i));
        if (!page)
            continue;
        // A page that carries -1 has no device yet and gets the number now, keeping its type: (-1,
        // type) with device 3 becomes (3, type).
        if (page->getID().toInt() == -1)
            page->setID(typeId(id.toInt(), typeOfId(page->getID())));
        if (typeOfId(page->getID()) == type) {
            setCurrentIndex(i, true);
            break;
        }
    }
    CIDTab::setID(id);
}

CDetailPage* CCategoryDetailPage::currentPage() const
{
    return qobject_cast<CDetailPage*>(currentWidget());
}

CDetailPage* CCategoryDetailPage::pageOfType(int type) const
{
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CDetailPage*>(widget(i));
        if (page && typeOfId(page->getID()) == type)
            return page;
    }
    return nullptr;
}

int CCategoryDetailPage::shownType() const
{
    return typeOfId(getID());
}

int CCategoryDetailPage::deviceIndex() const
{
    return m_device;
}

CThreadOwerObj* CCategoryDetailPage::taskOwner() const
{
    return dynamic_cast<CThreadOwerObj*>(window());
}

// ---- pages ----

void CCategoryDetailPage::createPages()
{
    for (const FileTypeInfo& row : fileTypeTable()) {
        CDetailPage* page = createPage(row.dataType);
        if (!page)
            continue;
        addTab(page);
        if (CItemToolBar* bar = page->toolBar()) {
            connect(bar, &CItemToolBar::sigOperate, this, &CCategoryDetailPage::onToolBarOperate);
            connect(bar, &CItemToolBar::sigSwitchType, this, &CCategoryDetailPage::onSwitchType);
            connect(this, &CCategoryDetailPage::sigSwitchType, bar, &CItemToolBar::onSwitchType);
            connect(this, &CCategoryDetailPage::sigRefreshType, bar, qOverload<CKvID, int>(&CItemToolBar::onUpdateCnt));
        }
    }
}

CDetailPage* CCategoryDetailPage::createPage(int type)
{
    const CKvID id = typeId(m_device, type);
    const CategoryTraits* row = categoryTraits(type);
    if (!row || row->page == DetailPageKind::None)
        return nullptr;
    CDetailPage* page = entryOfKind(kDetailPageClasses, row->page).make(id, this);
    page->buildPages();
    connect(page, &CDetailPage::sigWillRefresh, this, &CCategoryDetailPage::onWillUpdate);
    connect(page, &CDetailPage::sigDetailOperate, this, &CCategoryDetailPage::onDetailOperate);
    connect(page, &CDetailPage::sigSyncStateChg, this, &CCategoryDetailPage::onSyncStateChg);
    connect(page, &CDetailPage::sigCreateNewNameItem, this, &CCategoryDetailPage::onCreateNewNameItem);
    CSignalCenter::instance()->addReceiver(page, SIGNAL(checkedNodesChanged(int)), SLOT(onCheckedNodeChanged(int)),
                                           Qt::AutoConnection);
    return page;
}

void CCategoryDetailPage::resetPageOfType(int type)
{
    // -1 stands for the page on view. A type without a page, such as DT_MusicAllSong in
    // refreshCategory, is passed over.
    CDetailPage* page = type == -1 ? currentPage() : pageOfType(type);
    if (page)
        page->reset();
}

bool CCategoryDetailPage::selectedItems(std::list<CKvID>* out, qint64* totalSize) const
{
    CDetailPage* page = currentPage();
    if (!page)
        return false;
    qint64 size = 0;
    const bool any = page->checkedItems(*out, size);
    if (totalSize)
        *totalSize = size;
    return any;
}

void CCategoryDetailPage::showEvent(QShowEvent*)
{
    CDetailPage* page = currentPage();
    if (page && page->model())
        emit sigRefreshType(page->getID(), shownCount(page->getID(), page->model()->checkableCount()));
}

// ---- items and refreshes ----

void CCategoryDetailPage::addItems(CKvID id, QVector<CKvID> items, QVector<int> days)
{
    m_items.insert(id, items);
    const int type = typeOfId(id);
    // The songs have no page to fill: only their number goes to the bars, and the ids stay in
    // m_items.
    if (type == DT_MusicAllSong) {
        emit sigRefreshType(id, items.size());
        return;
    }
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CDetailPage*>(widget(i));
        if (!page || typeOfId(page->getID()) != type)
            continue;
        if (CItemModel* model = page->model(); model && !days.isEmpty())
            model->setListedDays(items, days);
        page->setItems(items, false);
        // The count is read after setItems and so belongs to the new list. An empty list has no
        // last item and is announced under the category id itself.
        const CKvID last = items.isEmpty() ? id : items.last();
        if (CItemModel* model = page->model())
            emit sigRefreshType(last, shownCount(id, model->checkableCount()));
    }
}

void CCategoryDetailPage::onRefreshType(CKvID id, QVector<CKvID> items, QVector<int> days)
{
    addItems(id, items, days);
}

void CCategoryDetailPage::onWillUpdate(CKvID id)
{
    if (CDetailPage* page = pageOfType(typeOfId(id)))
        startRefresh(id, page);
}

void CCategoryDetailPage::refreshCategory(const CKvID& id, bool reload)
{
    const int type = typeOfId(id);
    CDetailPage* page = pageOfType(type);
    if (!page)
        return;
    page->setID(id);
    emit page->sigRemoveOperater();

    const int device = id.toInt();
    QVector<CKvID> ids;
    // The iCloud types are refreshed together.
    if (isNoteOrContactType(type)) {
        for (int synced : noteContactTypes())
            if (synced != type)
                ids << typeId(device, synced);
    }
    ids << id;
    if (type == DT_Music)
        ids << typeId(device, DT_MusicAllSong);
    // The pages are emptied before the first refresh starts, so none of them shows an old list
    // while another is being read.
    for (const CKvID& listed : ids)
        resetPageOfType(typeOfId(listed));

    if (reload && isMessageOrVoiceMailType(type)) {
        // These categories are read from a device backup; the page follows it.
        if (CBackupMgr* backups = CBackupMgr::instance()) {
            backups->addBackup(device, type);
            return;
        }
    } else {
        QPointer<CCategoryDetailPage> alive(this);
        QPointer<CDetailPage> target(page);
        for (const CKvID& listed : ids) {
            startRefresh(listed, page);
            if (!alive || !target)
                return;
        }
    }
    page->loadFinished(true);
}

void CCategoryDetailPage::startRefresh(const CKvID& id, CDetailPage* page)
{
    if (!page)
        return;
    auto exec = std::make_unique<CRefreshExec>(false);
    connect(exec.get(), &CRefreshExec::sigShowDeviceOffline, this, &CCategoryDetailPage::onShowDeviceOffline);
    connect(exec.get(), &CRefreshExec::sigInitFinished, this, &CCategoryDetailPage::onRefreshType);
    // Read once before the wait: visibility can change meanwhile, and a busy state that was
    // switched on must be switched off. A page out of view refreshes without the overlay.
    const bool announce = page->isVisible();
    if (announce)
        setSyncState(true);
    const int type = typeOfId(id);
    QPointer<CCategoryDetailPage> alive(this);
    DO_EXEC(nullptr, taskOwner(), std::move(exec), &CRefreshExec::run, QVector<CKvID>{id},
            type != DT_VoiceMail && type != DT_Message);
    // Busy ends whatever the refresh answered (device gone, cancelled, stopped).
    if (alive && announce)
        setSyncState(false);
}

// ---- busy state ----

void CCategoryDetailPage::setSyncState(bool busy)
{
    // A plain flag, not a count: one false ends the busy state however many true calls came
    // before.
    m_syncState = busy;
    if (m_loopingDialog) {
        // The overlay sits on the page's window, which the page may have
        // changed since it was built.
        if (busy && m_loopingDialog->parentWidget() != window()) {
            // setParent hides a widget and, called without flags, would reset the dialog's window
            // flags; so the flags are handed on and setVisible comes after.
            m_loopingDialog->setParent(window(), m_loopingDialog->windowFlags());
        }
        m_loopingDialog->setVisible(busy);
        if (busy)
            m_loopingDialog->raise();
    }
    emit sigSyncStateChg(busy);
}

void CCategoryDetailPage::onSyncStateChg(bool busy)
{
    setSyncState(busy);
}

// ---- back, switching, removal ----

bool CCategoryDetailPage::returnBack(bool resetPages)
{
    writeSecondaryAction(L"back", shownType());
    if (CBackupMgr* backups = CBackupMgr::instance())
        backups->stopBackup(m_device);
    CDetailPage* page = currentPage();
    // Read before the reset below, which may close the album. True makes onToolBarOperate list the
    // albums again; with false, sigReturnBack has been sent instead.
    const bool albumOpen = page && hasAlbumOpen(page->getID());
    // The person leaves what the result bar was about.
    if (page && page->tipBar())
        page->tipBar()->dismiss();
    if (!albumOpen)
        emit sigReturnBack();
    if (resetPages) {
        for (int i = 0; i < count(); ++i)
            if (auto* tab = qobject_cast<CDetailPage*>(widget(i)))
                tab->reset();
    }
    return albumOpen;
}

void CCategoryDetailPage::onSwitchType(int type)
{
    const int mapped = shownPageType(type);
    if (CDetailPage* page = currentPage(); page && page->tipBar())
        page->tipBar()->dismiss();
    // The bars hear the type as asked for, the pages and the statistics use the mapped one:
    // DT_MusicAllSong goes out unchanged while DT_Music is shown.
    emit sigSwitchType(type);
    writeSecondaryAction(L"change2_file_type", mapped);
    CDetailPage* shown = pageOfType(mapped);
    if (!shown)
        return;
    for (int i = 0; i < count(); ++i)
        if (widget(i) != shown)
            widget(i)->hide();
    setCurrentWidget(shown, true);
    // The album page shows the album list again.
    if (mapped == DT_Album)
        refreshCategory(typeId(m_device, DT_Album), false);
}

void CCategoryDetailPage::onShowDeviceOffline(int device)
{
    if (m_destroying || device != getID().toInt())
        return;
    // Sent even when the page is out of view, since a tip opened by runTip must close with the
    // device.
    emit sigDeviceLeft();
    if (!isVisible())
        return;
    if (CDetailPage* page = currentPage()) {
        if (CItemModel* model = page->model()) {
            model->reset();
            page->update();
        }
    }
    // In the busy state an open transfer window is rejected, and runTransferWindow then takes care
    // of its outcome; the separate notice is for an idle page.
    if (m_syncState)
        emit sigCloseTranWin();
    else
        announceDeviceDisconnect(device, this);
}

// ---- operations ----

void CCategoryDetailPage::onDetailOperate(int iOperate, CKvID id)
{
    // The id is kept whole so that an open album is listed again; the tool bar's refresh rebuilds
    // the id from device and type and would end in the album list.
    if (iOperate == TBO_REFRESH && typeOfId(id) == DT_Album) {
        refreshCategory(id, true);
        return;
    }
    onToolBarOperate(iOperate, id);
}

void CCategoryDetailPage::onToolBarOperate(int iOperate, CKvID id)
{
    // Read before the operation, which may change the page on view. The id argument differs by
    // operation: its last segment is a playlist or item number, with -1 for a new playlist or for
    // the checked items, and its first segment is the destination of a copy between devices.
    int type = typeOfId(getID());
    bool refreshAfter = false;
    bool reload = true;
    int infoDevice = -1;
    QPointer<CCategoryDetailPage> alive(this);

    switch (iOperate) {
    case TBO_HOME:
        refreshAfter = returnBack(false);
        break;
    case TBO_PLAYLIST:
        refreshAfter = addToPlaylist(lastSegment(id));
        break;
    case TBO_PC_TO_DEVICE:
        writeSecondaryAction(L"pc2device", type);
        refreshAfter = importFromPC();
        if (refreshAfter)
            infoDevice = m_device;
        break;
    case TBO_DEVICE_TO_DEVICE:
        writeSecondaryAction(L"device2device", type);
        // Only the destination gains items: its information is reread, and the list shown here
        // stays as it is.
        if (copyToDevice(id.toInt()))
            infoDevice = id.toInt();
        break;
    case TBO_DEVICE_TO_PC:
        writeSecondaryAction(L"device2pc", type);
        refreshAfter = exportToPC();
        break;
    case TBO_ADD:
        writeSecondaryAction(L"create", type);
        refreshAfter = addNewItem();
        break;
    case TBO_DELETE:
        writeSecondaryAction(L"delete", type);
        refreshAfter = deleteItems(lastSegment(id));
        if (refreshAfter) {
            infoDevice = m_device;
            // Containers and counts of other categories lose the items too.
            CContentChanges::instance().announce(m_device);
        }
        break;
    case TBO_REFRESH:
        writeSecondaryAction(L"refresh", type);
        refreshAfter = true;
        break;
    case TBO_VIEW_LIST:
    case TBO_VIEW_ICON:
        setViewMode(iOperate == TBO_VIEW_ICON, id);
        break;
    case CDetailPage::RelistAfterBackup:
        type = typeOfId(id);
        // With reload true a message or voice mail page would start another backup here instead of
        // listing the one just made.
        reload = false;
        refreshAfter = true;
        break;
    default:
        break;
    }
    if (!alive)
        return;

    // Device information comes before the list. A successful delete sets both, infoDevice to
    // m_device and refreshAfter to true, so the information is reread first and then the category.
    if (infoDevice != -1) {
        setSyncState(true);
        refreshDevInfoSync(taskOwner(), infoDevice);
        if (!alive)
            return;
        setSyncState(false);
    }
    if (refreshAfter) {
        setNeedRate(true);
        refreshCategory(typeId(m_device, type), reload);
    }
}

// Enters a window that lives on the stack for as long as this object exists, so that the page's
// destructor can detach it. Declare it after the window: it is then destroyed first, while the
// window still exists.
CCategoryDetailPage::StackWindow::StackWindow(CCategoryDetailPage* page, QWidget* window)
    : m_page(page), m_window(window)
{
    page->m_stackWindows.append(window);
}

CCategoryDetailPage::StackWindow::~StackWindow()
{
    if (m_page)
        m_page->m_stackWindows.removeAll(m_window);
}

int CCategoryDetailPage::runTip(const QString& text, const QString& okText, const QString& cancelText)
{
    TipWindow tip(text, okText, cancelText, this);
    StackWindow onStack(this, &tip);
    // Losing the device answers with 0, which is no consent: deleteItems goes on with 1 alone.
    // With the tip as context, the connection ends when the tip does.
    connect(this, &CCategoryDetailPage::sigDeviceLeft, &tip, [&tip] { tip.done(0); });
    return tip.exec();
}

void CCategoryDetailPage::tellNoSelection()
{
    runTip(QObject::tr("No item selected!"));
}

bool CCategoryDetailPage::checkedOrTell(std::list<CKvID>* items)
{
    if (selectedItems(items))
        return true;
    tellNoSelection();
    return false;
}

bool CCategoryDetailPage::exportToPC()
{
    std::list<CKvID> items;
    if (!checkedOrTell(&items))
        return false;
    CTransExportToPCWin window(true, this);
    window.setSrcItems(items);
    return runTransferWindow(&window);
}

bool CCategoryDetailPage::importFromPC()
{
    CKvID target = getID();
    // On the playlists page the import goes to the current playlist, not to the music as a whole.
    if (auto* playlists = qobject_cast<CPlayListDetailPage*>(currentPage()); playlists && typeOfId(target) == DT_Music)
        target = playlists->currentPlaylistId();
    CTransImportToDevice window(target, true, this);
    return runTransferWindow(&window);
}

bool CCategoryDetailPage::copyToDevice(int destination)
{
    std::list<CKvID> items;
    if (!checkedOrTell(&items))
        return false;
    CTransDeviceToDevice window(true, this);
    window.addDstDevice(destination);
    window.setSrcItems(items);
    // The answer is not used: a copy stopped part-way may have stored files already, so the
    // destination's information is reread whenever the window was started.
    runTransferWindow(&window);
    return true;
}

bool CCategoryDetailPage::runTransferWindow(CTransforWizard* window)
{
    CDetailPage* page = currentPage();
    if (!window || !page)
        return false;
    // Set without setSyncState, so no overlay appears and the page is not disabled; yet
    // onShowDeviceOffline must find the page busy in order to close the window.
    m_syncState = true;
    StackWindow onStack(this, window);
    CTransRlt* result = window->resultPage();
    connect(this, &CCategoryDetailPage::sigCloseTranWin, window, &CTransforWizard::reject);
    attachResultWindow(result);
    const int type = typeOfId(page->getID());
    QPointer<CCategoryDetailPage> alive(this);
    QPointer<CDetailPage> shown(page);
    QPointer<CTransRlt> resultPage(result);
    const int device = m_device;
    // The window belongs to the caller's frame and stays valid even if the page is destroyed in
    // here, because the destructor only detaches it.
    const bool accepted = window->run();
    // The receiving device's pages show what arrived, also when the copy stopped part-way.
    if (window->copyStarted() && !window->destination().ids.empty())
        CContentChanges::instance().announce(window->destination().ids.front().toInt());
    // The page goes with its device (maybe gone already): its result is
    // shown where the person is now.
    const bool pageLeaving = !alive || isDeviceNotReady(device);
    if (pageLeaving && window->copyStarted())
        CTransferResultPopup::showAway(window->outcome(), window->operationId());
    if (!alive)
        return false;
    // A window that was not accepted leaves its result to the page's tip bar. Bar, result page and
    // window all get the same id, made of device, type and operation, so that they agree on one
    // transfer.
    if (!accepted && shown && !pageLeaving) {
        const CKvID id = typeId(m_device, type) + window->operationId();
        if (CDetailPageTipBar* tips = shown->tipBar())
            tips->setID(id);
        if (resultPage) {
            resultPage->setID(id);
            // The tip bar's links reach the result page after the window has gone.
            resultPage->hide();
            resultPage->setParent(shown);
        }
        window->setID(id);
    }
    m_syncState = false;
    return accepted;
}

void CCategoryDetailPage::attachResultWindow(CTransRlt* resultPage)
{
    CDetailPage* page = currentPage();
    if (!resultPage || !page || !page->tipBar())
        return;
    const CKvID id = page->getID();
    // Sent before the new result page is connected, so only earlier ones hear it.
    emit sigCloseRlt(id);
    // The previous result page of this category has closed; it goes now.
    if (QPointer<CTransRlt> previous = m_resultPages.take(id); previous && previous != resultPage)
        previous->deleteLater();
    m_resultPages.insert(id, resultPage);
    CDetailPageTipBar* tips = page->tipBar();
    // The result of the transfer before goes as this one starts.
    tips->hide();
    // Connected after the bar was hidden, so that hiding it cannot reach the new result page
    // through sigHide and close it.
    connect(this, &CCategoryDetailPage::sigCloseRlt, resultPage, &CTransRlt::onClose);
    connect(tips, &CTipBar::sigLinkActivated, resultPage, &CTransRlt::onOpenLink);
    connect(tips, &CDetailPageTipBar::sigHide, resultPage, &CTransRlt::onClose);
    connect(resultPage, &CTransRlt::sigShowTip, tips, &CDetailPageTipBar::onShowTip);
    connect(resultPage, &CTransRlt::sigShowLostTip, tips, &CDetailPageTipBar::onShowLostTip);
}

bool CCategoryDetailPage::deleteItems(int item)
{
    CDetailPage* page = currentPage();
    if (!page)
        return false;
    std::list<CKvID> items;
    // An item named by the caller is deleted without the question below. Its id is the page's id
    // with the number added behind: item 7 gives that id followed by 7.
    if (item != -1) {
        items.push_back(page->getID() + CKvID(item));
        return runDelete(items);
    }
    if (!checkedOrTell(&items))
        return false;
    QPointer<CCategoryDetailPage> alive(this);
    const int answer = runTip(QObject::tr("Are you sure you want to delete the selected item(s)?"), QObject::tr("Yes"),
                              QObject::tr("No"));
    if (!alive || answer != 1)
        return false;
    return runDelete(items);
}

bool CCategoryDetailPage::runDelete(const std::list<CKvID>& items)
{
    if (!currentPage())
        return false;
    setSyncState(true);
    auto exec = std::make_unique<CDoDeleteItemExec>();
    connect(exec.get(), &CDoDeleteItemExec::sigShowDeviceOffline, this, &CCategoryDetailPage::onShowDeviceOffline);
    // Serves as a key only and is not dereferenced, so it may outlive the work object.
    const QObject* work = exec.get();
    m_deletesInLibrary.insert(work);
    // The return of the device call ends the entry; destruction covers work that finished without
    // such a call. Whichever comes second finds nothing to remove.
    connect(exec.get(), &CDoDeleteItemExec::sigDeviceCallReturned, this, [this, work] { onDeleteLeftLibrary(work); });
    connect(exec.get(), &QObject::destroyed, this, [this, work] { onDeleteLeftLibrary(work); });
    QPointer<CCategoryDetailPage> alive(this);
    const quint64 status = DO_EXEC(nullptr, taskOwner(), std::move(exec), &CDoDeleteItemExec::run, items);
    if (!alive)
        return false;
    setSyncState(false);
    // Success is judged by the low 32 bits: 0x500000000 counts as 0, 0x500000001 as a failure.
    return static_cast<quint32>(status) == 0;
}

void CCategoryDetailPage::onDeleteLeftLibrary(const QObject* work)
{
    m_deletesInLibrary.remove(work);
    // The destructor sets m_deleteWait; at other times there is no loop to end. With two deletes
    // running, the first return leaves one entry and the wait goes on.
    if (m_deletesInLibrary.isEmpty() && m_deleteWait)
        m_deleteWait->quit();
}

bool CCategoryDetailPage::addNewItem()
{
    if (typeOfId(getID()) == DT_Music)
        return createPlaylist();
    CDetailPage* page = currentPage();
    return page && page->addNewItem();
}

bool CCategoryDetailPage::createPlaylist()
{
    CreatePlaylistDialog dialog(typeId(m_device, DT_Music), this);
    StackWindow onStack(this, &dialog);
    std::list<CKvID> songs;
    // The answer is not needed: without checked songs the list stays empty and the dialog opens
    // all the same.
    selectedItems(&songs);
    dialog.setSongs(songs);
    return dialog.exec() == 1;
}

bool CCategoryDetailPage::addToPlaylist(int index)
{
    return index == -1 ? createPlaylist() : addSelectionToPlaylist(index);
}

bool CCategoryDetailPage::addSelectionToPlaylist(int index)
{
    auto exec = std::make_unique<CAddToPlaylistExec>();
    // The work emits from its own thread and waits until the slot has filled its list. This needs
    // DO_EXEC to run it on another thread while this one goes on handling events; within one
    // thread a blocking queued emit deadlocks.
    connect(exec.get(), &CAddToPlaylistExec::sigGetSelectedItems, this, &CCategoryDetailPage::onGetSelectedItems,
            Qt::BlockingQueuedConnection);
    connect(exec.get(), &CAddToPlaylistExec::sigShowDeviceOffline, this, &CCategoryDetailPage::onShowDeviceOffline);
    setSyncState(true);
    QPointer<CCategoryDetailPage> alive(this);
    const quint64 status = DO_EXEC(nullptr, taskOwner(), std::move(exec), &CAddToPlaylistExec::run, getID(), index);
    if (!alive)
        return false;
    setSyncState(false);
    if (status == CAddToPlaylistExec::NothingSelected)
        tellNoSelection();
    else if (status != 0)
        runTip(QObject::tr("Failed to add music to playlist."));
    return status == 0;
}

void CCategoryDetailPage::onGetSelectedItems(std::list<CKvID>& list)
{
    // The reference is to the worker's list, which stays valid because the worker is blocked until
    // this returns.
    selectedItems(&list);
    handOver(&list); // filled for the waiting worker
}

void CCategoryDetailPage::setViewMode(bool icon, const CKvID& id)
{
    // An id with device -1 means the page on view; otherwise its type picks the page, shown or
    // not.
    CDetailPage* page = id.toInt() == -1 ? currentPage() : pageOfType(typeOfId(id));
    if (page)
        page->switchViewMode(icon);
}

void CCategoryDetailPage::onCreateNewNameItem(CKvID parent, QString name)
{
    auto exec = std::make_unique<CCreateNewNameItemExec>();
    setSyncState(true);
    connect(exec.get(), &CCreateNewNameItemExec::sigShowDeviceOffline, this, &CCategoryDetailPage::onShowDeviceOffline);
    QPointer<CCategoryDetailPage> alive(this);
    const quint64 status = DO_EXEC(nullptr, taskOwner(), std::move(exec), &CCreateNewNameItemExec::run, parent, name,
                                   true);
    if (!alive)
        return;
    setSyncState(false);
    // A name an album has already is refused, as the playlist dialog refuses one.
    if (status == StatusNameTaken)
        runTip(QObject::tr("An album named \"%1\" already exists. Please choose another name.").arg(name));
    // The page may have gone while the tip was open, hence the second test. The refresh follows a
    // refusal or failure as well as a success.
    if (alive)
        onDetailOperate(TBO_REFRESH, parent);
}
