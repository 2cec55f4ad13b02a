/*
 * Drives a stack of pages around one item model that the table and the grid share. buildPages()
 * fills the stack and gives the views their model; before that model() is null and setItems()
 * returns without effect. Afterwards the model's change signals run through showSelection() to
 * updateStatusBar(), which recounts and may turn the stack to the empty notice. What the user asks
 * for leaves the page as a signal. Editors wait in runEditor() inside a nested exec(), and
 * sigRemoveOperater closes them when the editor has ended, a load has finished or the device has
 * gone.
 */
#include "content/pages/DetailPage.h"

#include "content/models/CellValues.h"
#include "content/models/HeaderListModel.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/pages/DetailPageBars.h"
#include "content/views/IconView.h"
#include "content/views/ItemListHeaderView.h"
#include "content/views/ItemListView.h"
#include "content/views/ItemToolBar.h"
#include "content/views/ToolBarOp.h"
#include "core/controller/BackupSyncQueries.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DevStateNotify.h"
#include "core/controller/LoadedCategories.h"
#include "core/device/DeviceGateway.h"
#include "core/settings/ResourceFiles.h"
#include "core/settings/ViewMode.h"
#include "widgets/Box.h"
#include "widgets/DisconnectNotice.h"
#include "widgets/Edits.h"
#include "widgets/FakeDlg.h"
#include "widgets/IDTab.h"
#include "widgets/PushButton.h"

#include <QHideEvent>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>

#include <iterator>

namespace {

// The row showing id, -1 without one; looked for from the end, where a
// new-album placeholder is appended.
int rowOf(const CItemModel& items, const CKvID& id)
{
    for (int row = items.rowCount() - 1; row >= 0; --row) {
        if (items.index(row, 0).data(ItemIdRole).value<CKvID>() == id)
            return row;
    }
    return -1;
}

} // namespace

CDetailPage::CDetailPage(const CKvID& id, QWidget* parent)
    : CDrawLineWidget(parent), CUIObject(id), CBaseSignalEmit(this)
{
    // Opaque: the margins around the views must not show what the windows
    // behind the page paint.
    setPenBrush(QPen(Qt::NoPen), QBrush(Qt::white));
    auto* column = new CVBox;
    setLayout(column);
    m_toolBar = new CItemToolBar(id);
    column->addWidget(m_toolBar, 0);
    m_tipBar = new CDetailPageTipBar(id);
    // Sender and receiver live in one thread, so the slot runs inside the emit: when an emit of
    // sigRemoveOperater returns, the panel has been emptied.
    connect(this, &CDetailPage::sigRemoveOperater, this, &CDetailPage::onRemoveOperater);
    m_tipBar->hide();
    column->addWidget(m_tipBar, 0);

    auto* row = new CHBox;
    column->addLayout(row);
    m_pageTab = new CIDTab(id);
    row->addWidget(m_pageTab, 1);
    // The blank page takes index 0 here, and buildPages() appends the others behind it. The
    // positions must match PageIndex, because the code turns pages by number.
    m_pageTab->addTab(new CDrawLineWidget);
    connect(m_pageTab, &CTab::currentChanged, this, &CDetailPage::onWhereHasItemsChanged);
    m_operatorWidget = new COperatorWidget;
    row->addWidget(m_operatorWidget, 0);
    m_operatorWidget->setMinimumWidth(COperatorWidget::FullWidth);
    m_operatorWidget->hide();

    connectDevSignal(this, DevOffLine, SLOT(onDevOffline(int)), true);
}

CDetailPage::~CDetailPage()
{
    // An editor still inside its exec() outlives the page: it leaves the
    // panel, ends its wait, and runEditor deletes it once exec() returned.
    for (QWidget* editor : qAsConst(m_runningEditors)) {
        editor->setParent(nullptr);
        if (auto* dialog = dynamic_cast<CFakeDlgObj*>(editor))
            dialog->done(0);
    }
}

void CDetailPage::buildPages()
{
    m_pageTab->addTab(createViewsPage());
    m_pageTab->addTab(createNoItemPage());
    // The hooks run in the order written. One that returns null leaves no gap: a page with only
    // the iCloud notice has it at index 3, which is why FirstExtraPage can stand for a different
    // page in each subclass.
    for (QWidget* extra : {createPasswordPage(), createBackupPage(), createSyncTipPage()}) {
        if (extra)
            m_pageTab->addTab(extra);
    }

    CItemModel* items = CViewObj::createModel(getID());
    if (!items)
        return;
    if (m_listView) {
        m_listView->setModel(items);
        m_listView->setRootId(getID());
    }
    if (m_iconView) {
        m_iconView->setModel(items);
        // The grid edits the name of a new album in place, so the end of that edit arrives from
        // its delegate.
        connect(m_iconView->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, &CDetailPage::onCloseEditor);
        m_iconView->setRootId(getID());
    }
    // Check marks, resets and added or removed rows all lead to the same full recount, so no count
    // has to be kept in step by hand.
    connect(items, &CBaseItemModel::checkedNodesChanged, this, &CDetailPage::onModelChanged);
    connect(items, &QAbstractItemModel::modelReset, this, &CDetailPage::onModelChanged);
    connect(items, &QAbstractItemModel::rowsInserted, this, &CDetailPage::onModelChanged);
    connect(items, &QAbstractItemModel::rowsRemoved, this, &CDetailPage::onModelChanged);
    setColumnWidths(items);
}

// Takes the width from the model's column info when it is above 0, else from the defaults. With
// nothing configured, column 1 gets 155, and column 7, the first behind the seven defaults, gets
// 100. A model without header information leaves the widths alone.
void CDetailPage::setColumnWidths(CItemModel* items)
{
    auto* header = qobject_cast<CHeaderListModel*>(items);
    if (!header || !m_listView)
        return;
    for (int column = 0; column < header->columnCount(); ++column) {
        const int configured = header->columnInfo(column).width;
        const int byDefault = column < static_cast<int>(std::size(DefaultColumnWidths)) ? DefaultColumnWidths[column]
                                                                                        : 100;
        m_listView->setColumnWidth(column, configured > 0 ? configured : byDefault);
    }
}

QWidget* CDetailPage::createViewsPage()
{
    auto* page = new CDrawLineWidget;
    auto* column = new CVBox;
    page->setLayout(column);
    m_viewTab = new CTab;
    column->addWidget(m_viewTab, 0);
    m_statusBar = new CStatusBar;
    column->addWidget(m_statusBar, 0);

    // Builds the table before the grid but adds it after the grid. showIconView() counts on that
    // order: the grid at index 0, the table at the last index. createListPage() also sets
    // m_listView, so the connections can only follow it.
    QWidget* listPage = createListPage();
    if (m_listView) {
        connect(m_listView, &CItemListView::sigDetailOperate, this, &CDetailPage::onDetailOperate);
        connect(m_listView, &CItemListView::sigSorting, this, &CDetailPage::onSorting);
        connect(m_listView, &CItemListView::sigViewItem, this, &CDetailPage::onViewItem);
    }
    if (QWidget* iconPage = createIconPage()) {
        m_viewTab->addTab(iconPage);
        iconPage->setFocus();
    }
    if (m_listView && listPage) {
        m_viewTab->addTab(listPage);
        m_listView->setFocus();
    }
    return page;
}

QWidget* CDetailPage::createNoItemPage()
{
    auto* page = new CDrawLineWidget;
    auto* row = new CHBox;
    page->setLayout(row);
    // Equal expanding spacers on both sides keep the icon and the text in the middle.
    row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Maximum));
    auto* column = new CVBox;
    row->addLayout(column);
    row->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Maximum));
    column->setSpacing(5);
    column->addSpacer(0, 0);
    m_noItemIcon = new QLabel;
    setNoItemPixmap();
    column->addWidget(m_noItemIcon, 0, Qt::AlignHCenter);
    m_noItemLabel = new QLabel(noItemText());
    m_noItemLabel->setObjectName(QStringLiteral("CDetailPageNoItemLabel"));
    m_noItemLabel->setStyleSheet(QStringLiteral("QLabel#CDetailPageNoItemLabel { font-size: 18px; }"));
    column->addWidget(m_noItemLabel, 0, Qt::AlignHCenter);
    column->addSpacer(0, 0);
    // The qualified call bypasses virtual dispatch: a subclass's retranslate() does not run here,
    // while its pages are still being built.
    CDetailPage::retranslate();
    return page;
}

QWidget* CDetailPage::createListPage()
{
    m_listView = new CItemListView(this);
    return m_listView;
}

bool CDetailPage::checkBeforeShow()
{
    return false;
}

QString CDetailPage::noItemText()
{
    const int type = typeOfId(getID());
    // An album page reads "No picture yet."; the other types use their own display name. The text
    // is translated at each call, so retranslate() only has to ask for it again.
    const QString name = type == DT_Album ? QObject::tr("picture") : typeDisplayName(type);
    return QObject::tr("No %1 yet.").arg(name);
}

void CDetailPage::setNoItemPixmap()
{
    if (m_noItemIcon)
        m_noItemIcon->setPixmap(QPixmap(resPath(QStringLiteral("../res/transfer/no_trans_item.png"))));
}

void CDetailPage::setItems(QVector<CKvID> items, bool excluded)
{
    CItemModel* itemModel = model();
    if (!itemModel)
        return;
    itemModel->addItems(items, excluded);
    // isVisible() is also false when a parent is hidden. The stack then stays blank, and
    // showEvent() chooses the page later. On screen, headings alone (excluded) or an empty list
    // give the notice, and real items give the views.
    const int index = !m_pageTab->isVisible() ? BlankPage : (excluded || items.isEmpty() ? NoItemPage : ViewsPage);
    m_pageTab->setCurrentIndex(index, true);
    if (m_toolBar && !items.isEmpty()) {
        m_toolBar->setID(items.first());
        m_toolBar->updateMask(false);
    }
}

void CDetailPage::hideEvent(QHideEvent* event)
{
    // A spontaneous event comes from the window system, for example on minimising. The result bar
    // stays open then and is still there when the window returns.
    if (m_tipBar && !event->spontaneous())
        m_tipBar->dismiss();
    CDrawLineWidget::hideEvent(event);
}

void CDetailPage::showEvent(QShowEvent*)
{
    if (checkBeforeShow() || !m_pageTab)
        return;
    bool empty = !hasItems();
    const CKvID id = getID();
    const int type = typeOfId(id);
    if (isMessageOrVoiceMailType(type) && empty) {
        // These pages are filled after the device backup; they list their
        // category themselves when shown empty.
        std::list<CKvID> children;
        gateway::children(id, &children);
        QVector<CKvID> items;
        items.reserve(static_cast<int>(children.size()));
        for (const CKvID& child : children)
            items.append(id + child);
        // Decided from the list just read rather than by asking the model again; it steers the
        // page, the tool bar mask and the views below.
        empty = items.isEmpty();
        setItems(items, false);
    }
    // Without items the notice appears only if m_showEmptyNotice is set. A page that cleared it
    // stays blank until loadFinished() or reset() sets it again.
    m_pageTab->setCurrentIndex(!empty ? ViewsPage : (m_showEmptyNotice ? NoItemPage : BlankPage), true);
    if (m_toolBar) {
        m_toolBar->setID(id);
        m_toolBar->updateMask(empty);
        // -1 stands in for the count when this kind of listing is not counted.
        if (CItemModel* items = model())
            m_toolBar->onUpdateCnt(CKvID(type), isListingCounted(id) ? items->checkableCount() : -1, true);
    }
    // A stored view mode of zero means the grid, hence the negation here, in loadFinished() and in
    // setID().
    showIconView(!viewModeOf(type));
    // updateStatusBar() ignores changes while the page is hidden, so the line may be out of date
    // and is recounted now.
    showSelection();
}

void CDetailPage::loadFinished(bool)
{
    // Goes first, so that an editor opened on the old list does not stay open over the new one.
    emit sigRemoveOperater();
    const bool has = hasItems();
    showItemsOrNotice(has);
    if (m_toolBar)
        m_toolBar->updateMask(!has);
    showIconView(!viewModeOf(typeOfId(getID())));
    // From now on an empty list is a known result, so later calls of showEvent() may say so.
    m_showEmptyNotice = true;
}

void CDetailPage::showItemsOrNotice(bool has)
{
    if (m_pageTab)
        m_pageTab->setCurrentIndex(has ? ViewsPage : NoItemPage, true);
}

void CDetailPage::reset()
{
    // Blank comes before the model is emptied. The recount that a model reset sets off turns the
    // stack to the notice only from the views page, so the page stays blank during a reload.
    m_pageTab->setCurrentIndex(BlankPage, true);
    m_showEmptyNotice = true;
    if (CItemModel* items = model())
        items->reset();
    if (m_listView) {
        CItemListHeaderView* header = m_listView->listHeader();
        if (header && typeOfId(m_listView->rootId()) != DT_Music)
            header->setCheckAll(ItemUnchecked);
        m_listView->viewport()->update();
        m_listView->clearView();
    }
    if (m_iconView) {
        m_iconView->viewport()->update();
        m_iconView->clearView();
    }
}

void CDetailPage::switchViewMode(bool iconMode)
{
    if (m_toolBar)
        m_toolBar->setListMode(!iconMode);
    showIconView(iconMode);
}

void CDetailPage::showIconView(bool icon)
{
    // With both views the grid is index 0 and the table 2 - 1 = 1; with a single view both choices
    // give 0. Without items nothing is switched, which is why loadFinished() calls this again
    // after a load.
    if (!hasItems() || !m_viewTab)
        return;
    // A page with one view shows it whatever the choice.
    m_viewTab->setCurrentIndex(icon ? 0 : m_viewTab->count() - 1, true);
}

bool CDetailPage::checkedItems(std::list<CKvID>& out, qint64& totalSize)
{
    // Both views share one model.
    CViewObj* view = m_listView ? static_cast<CViewObj*>(m_listView) : m_iconView;
    if (!view)
        return false;
    view->checkedIds(&out, &totalSize);
    // Tells whether out holds anything at all, so a caller must pass an empty list to learn about
    // this page's check marks.
    return !out.empty();
}

bool CDetailPage::hasItems()
{
    CItemModel* items = model();
    // Asks for checkable items, not for rows. A page without a model counts as empty.
    return items && items->hasCheckableItems();
}

CKvID CDetailPage::currentItemId()
{
    return m_listView ? m_listView->currentItemId() : CKvID();
}

CItemModel* CDetailPage::model()
{
    // The cast gives both branches one type, as the two view classes are otherwise unrelated here.
    // The result is null when there is no view or when the view's model is of another class.
    CViewObj* view = m_listView ? static_cast<CViewObj*>(m_listView) : m_iconView;
    return view ? qobject_cast<CItemModel*>(view->model()) : nullptr;
}

bool CDetailPage::addNewItem()
{
    return false;
}

// Takes ownership of editor in every case, also when it cannot be shown. The caller must not touch
// it after the call.
int CDetailPage::runEditor(QWidget* editor)
{
    auto* dialog = dynamic_cast<CFakeDlgObj*>(editor);
    if (!dialog || !m_operatorWidget) {
        delete editor;
        return 0;
    }
    m_operatorWidget->addTab(editor);
    m_operatorWidget->slideIn();
    // Must be registered before exec(): the destructor and onRemoveOperater() use this list to
    // tell editors that still wait from those they may dispose of.
    m_runningEditors.append(editor);
    // exec() processes events, and one of them may destroy the page. After that no member may be
    // used, so the check rests on this local pointer.
    const QPointer<CDetailPage> alive(this);
    const int result = dialog->exec();
    if (!alive) {
        // The destructor has taken the editor out of the panel, so nobody else deletes it.
        delete editor;
        return 0;
    }
    // Must precede the signal below: onRemoveOperater() would take a listed editor for one still
    // running and cancel it instead of deleting it.
    m_runningEditors.removeOne(editor);
    // Still in the panel, the removal deletes it; taken out meanwhile, it
    // waited for this moment.
    const bool inPanel = m_operatorWidget->indexOf(editor) < m_operatorWidget->count();
    emit sigRemoveOperater();
    if (!inPanel)
        editor->deleteLater();
    return result;
}

int CDetailPage::excludedItemCount()
{
    return 0;
}

CStatusBar* CDetailPage::statusBar()
{
    return m_statusBar;
}

void CDetailPage::updateStatusBar(int checked, int total)
{
    // Every page hears every model; only the one on screen answers.
    if (!isVisible())
        return;
    qint64 size = 0;
    CItemModel* items = model();
    // A -1 in either argument discards both and recounts. Given counts go to the bar as they are,
    // with size 0 and so without a size part.
    if (items && (checked == -1 || total == -1)) {
        const int current = m_pageTab->currentIndex();
        total = items->checkableCount();
        const int type = typeOfId(getID());
        // When the last item goes, total is 0 and the views give way to the notice. The way back
        // from the notice is not taken here; setItems(), showEvent() and loadFinished() do that.
        // Music pages are left as they are.
        if (current == ViewsPage && type != DT_Music)
            showItemsOrNotice(total > 0);
        // The iCloud notice gives way once synchronisation is off.
        if (current == FirstExtraPage && !isMessageOrVoiceMailType(type) && !isDataSyncOn(getID()))
            showItemsOrNotice(total > 0);
        std::list<CKvID> chosen;
        checkedItems(chosen, size);
        checked = static_cast<int>(chosen.size());
    }
    if (CStatusBar* bar = statusBar())
        bar->setCounts(checked, total, size);
}

void CDetailPage::showSelection()
{
    updateStatusBar(-1, -1);
}

void CDetailPage::setID(const CKvID& id)
{
    CUIObject::setID(id);
    if (m_listView)
        m_listView->setRootId(id);
    if (m_iconView)
        m_iconView->setRootId(id);
    showIconView(!viewModeOf(typeOfId(id)));
}

void CDetailPage::retranslate()
{
    if (m_noItemLabel)
        m_noItemLabel->setText(noItemText());
}

void CDetailPage::writeCloseAction()
{
    const int type = typeOfId(getID());
    usageCategory = L"my_device_secondary";
    usageValue = statsCodeOfCategory(type);
    // On the first extra page the closing counts for the notice shown there: a notes or contacts
    // page reports "icloud" with 1, a messages page "itunes_backup" with 1. The values are set
    // before the base class is called.
    if (m_pageTab && m_pageTab->currentIndex() == FirstExtraPage) {
        if (isNoteOrContactType(type)) {
            usageCategory = L"icloud";
            usageValue = 1;
        } else if (isMessageOrVoiceMailType(type)) {
            usageCategory = L"itunes_backup";
            usageValue = 1;
        }
    }
    CDrawLineWidget::writeCloseAction();
}

void CDetailPage::onDetailOperate(int op, CKvID id)
{
    emit sigDetailOperate(op, id);
}

void CDetailPage::onSorting(bool sorting)
{
    const bool noSelection = m_pageTab->currentIndex() == NoItemPage;
    // Worked out afresh from the type and the shown page at each call, so nothing has to be
    // remembered between the start and the end of a sort.
    int mask = toolBarMask(typeOfId(getID()), noSelection);
    for (int button : kToolBarOps) {
        if (sorting && (mask & button))
            maskDisable(&mask, button);
        else
            maskEnable(&mask, button);
    }
    emit sigToolBarMaskChanged(mask);
}

void CDetailPage::onBtnClicked()
{
    // sender() is null when the slot is called directly, and then nothing is announced. CKvID(-1)
    // fills the place of an item id.
    if (auto* button = qobject_cast<CIdBtn*>(sender()))
        emit sigDetailOperate(button->id(), CKvID(-1));
}

void CDetailPage::onWhereHasItemsChanged(int)
{
    setNoItemPixmap();
}

void CDetailPage::onCheckedNodeChanged(int)
{
    showSelection();
}

void CDetailPage::onModelChanged()
{
    showSelection();
}

void CDetailPage::onNotifyRefresh(CKvID id, QVector<CKvID>& items)
{
    emit sigNotifyRefresh(id, items);
}

void CDetailPage::onDevOffline(int iDev)
{
    if (iDev != getID().toInt())
        return;
    // Must be read before the signal, which empties the panel. Only the visible page that had an
    // editor open shows the notice.
    const bool hadEditor = m_operatorWidget->count() > 0;
    emit sigRemoveOperater();
    if (hadEditor && isVisible())
        announceDeviceDisconnect(iDev, this);
}

void CDetailPage::onViewItem(const QModelIndex&, bool, bool&)
{
}

void CDetailPage::onCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    auto* line = dynamic_cast<CLineEdit*>(editor);
    if (!line)
        return;
    // simplified() trims the ends and joins inner white space: "  My   trip " becomes "My trip". A
    // name of blanks alone becomes empty and counts as cancelled below.
    const QString name = line->text().simplified();
    CItemModel* items = model();
    if (!items)
        return;
    // Built from the device alone, so the parent is the device's album list even if the page's id
    // names a single album.
    const CKvID parent = CKvID(getID().toInt()) + CKvID(DT_Album);
    const CKvID placeholder = parent + CKvID(AlbumNewPlaceholder);
    // Cancelled or unnamed, the placeholder row goes again; if it is already gone, rowOf() gives
    // -1 and nothing happens. With a name the row is left alone here, and the receiver of the
    // signal creates the album.
    if (hint == QAbstractItemDelegate::RevertModelCache || name.isEmpty()) {
        const int row = rowOf(*items, placeholder);
        if (row >= 0)
            items->removeItem(items->index(row, 0), placeholder);
    } else {
        emit sigCreateNewNameItem(parent, name);
    }
}

void CDetailPage::onRemoveOperater()
{
    // Hiding a shown panel also stops its slide through hideEvent(); a further timer step would
    // show it again.
    m_operatorWidget->hide();
    while (m_operatorWidget->count() > 0) {
        QWidget* shown = m_operatorWidget->takeTab(0);
        if (!m_runningEditors.contains(shown)) {
            // Deletion waits for the event loop, since the request to close may come from a signal
            // of this very widget.
            shown->deleteLater();
            continue;
        }
        // An editor whose exec() still runs is cancelled; runEditor deletes
        // it once exec() has returned.
        if (auto* dialog = qobject_cast<CFakeDlg*>(shown))
            dialog->cancel();
        else if (auto* modal = dynamic_cast<CFakeDlgObj*>(shown))
            modal->done(0);
    }
}
