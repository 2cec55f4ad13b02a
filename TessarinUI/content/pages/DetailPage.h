#pragma once

// CDetailPage: the base of every page that shows the items of one data
// category of one device (or of one album or playlist). A column of the item
// tool bar, the transfer tip bar and a row of the page stack with, at its
// right, the operation panel in which item editors slide in.
//
// The page stack shows the state of the page:
//   BlankPage    nothing known yet: after construction, after reset(), when
//                items arrive while the page is hidden;
//   ViewsPage    the thumbnail grid and/or the table over one item model,
//                with the status bar under them;
//   NoItemPage   "No %1 yet." (the category's display name);
//   3, 4         pages that subclasses supply (backup password, backup
//                progress, iCloud notice), in that order, those that exist.
//
// The creator calls buildPages() right after construction (it builds the
// pages through the create*Page hooks below), then hands items over with
// setItems() and calls loadFinished() once a refresh has ended. The page
// carries out no operation itself: it announces them (sigDetailOperate,
// sigCreateNewNameItem) to the category page that owns it.
// GUI thread only.

#include "core/tasks/SignalCenter.h"
#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QAbstractItemDelegate>
#include <QModelIndex>
#include <QVector>

#include <list>

class CDetailPageTipBar;
class CIconView;
class CIDTab;
class CItemListView;
class CItemModel;
class CItemToolBar;
class COperatorWidget;
class CStatusBar;
class CSyncUI;
class CTab;
class QLabel;

class CDetailPage : public CDrawLineWidget, public CUIObject, public CBaseSignalEmit
{
    Q_OBJECT

public:
    enum PageIndex : int
    {
        BlankPage = 0,
        ViewsPage = 1,
        NoItemPage = 2,
        FirstExtraPage = 3,
    };
    // The operation the need-backup page sends once its backup has ended:
    // list the category again.
    static constexpr int RelistAfterBackup = 0x1000000;
    // Default widths of the first table columns; further columns 100.
    static constexpr int DefaultColumnWidths[] = {250, 155, 170, 160, 100, 100, 100};

    // id: device + data type, or an album or playlist.
    CDetailPage(const CKvID& id, QWidget* parent);
    ~CDetailPage() override;

    // Building and filling.
    virtual void buildPages();
    // Appends items to the model (excluded: headings that are no items) and
    // shows the views, or the empty notice, when the page is on screen.
    virtual void setItems(QVector<CKvID> items, bool excluded);
    // Empties the page before a reload.
    virtual void reset();
    // A refresh of the page's category has ended.
    virtual void loadFinished(bool);

    // Views.
    // Tells the tool bar which view button to show pressed, then shows the grid (iconMode) or the table.
    virtual void switchViewMode(bool iconMode);
    virtual void showIconView(bool icon);

    // Questions the category page asks.
    // Appends the checked items and adds up their sizes; true when any.
    virtual bool checkedItems(std::list<CKvID>& out, qint64& totalSize);
    virtual bool hasItems();
    // The table's current row, else its first; empty without a table.
    virtual CKvID currentItemId();
    virtual CItemModel* model();
    virtual int excludedItemCount();
    virtual CStatusBar* statusBar();
    virtual QString noItemText();
    // TBO_ADD on this page; false: nothing was created.
    virtual bool addNewItem();
    // Shows an in-window editor (a CFakeDlg) in the operation panel and
    // waits in its exec() until it closes; then removes it. Returns what
    // exec() returned, 0 when editor is no CFakeDlg or the page went away
    // meanwhile. The editor is deleted only after its exec() has returned,
    // also when the panel is emptied or the page destroyed meanwhile.
    int runEditor(QWidget* editor);
    // The status line of the visible page; -1 recounts from the model.
    virtual void updateStatusBar(int checked, int total);
    // Shows the model's check marks where the page sums them up: the status
    // line here (recounted while the page is shown, else when it is shown
    // next), more in subclasses. Called whenever the model's check states or
    // rows change, so that every mark reads the model.
    virtual void showSelection();
    // The busy animation for the page's work objects; none.
    CSyncUI* syncUi() const { return nullptr; }
    void setNoItemPixmap();

    // Parts (null until made).
    CItemToolBar* toolBar() const { return m_toolBar; }
    CDetailPageTipBar* tipBar() const { return m_tipBar; }
    CIDTab* pageTab() const { return m_pageTab; }
    CTab* viewTab() const { return m_viewTab; }
    CItemListView* listView() const { return m_listView; }
    CIconView* iconView() const { return m_iconView; }
    COperatorWidget* operatorWidget() const { return m_operatorWidget; }
    QLabel* noItemLabel() const { return m_noItemLabel; }
    bool showsEmptyNotice() const { return m_showEmptyNotice; }

    // Also the root of the views; shows the data type's stored view mode.
    void setID(const CKvID& id) override;
    void retranslate() override;
    // "close" of "my_device_secondary" (or of the iCloud or backup notice).
    void writeCloseAction() override;

signals:
    // The tool-bar mask while the table sorts (every shown button disabled) and after it.
    void sigToolBarMaskChanged(int mask);
    // A ToolBarOp code (or RelistAfterBackup) for the category page.
    void sigDetailOperate(int op, CKvID id);
    // true before and false after blocking work of the page.
    void sigSyncStateChg(bool busy);
    // The user named a new item (an album) under parent.
    void sigCreateNewNameItem(CKvID parent, QString name);
    void sigNotifyRefresh(CKvID id, QVector<CKvID>& items);
    // Close whatever the operation panel shows.
    void sigRemoveOperater();
    // The page's category was loaded elsewhere: refresh it.
    void sigWillRefresh(CKvID id);

public slots:
    void onDetailOperate(int op, CKvID id);
    // The table sorts (true) or has sorted.
    void onSorting(bool sorting);
    // A CIdBtn announces its id as an operation.
    virtual void onBtnClicked();
    // Every change of the page stack's index.
    virtual void onWhereHasItemsChanged(int index);
    // Check marks of some model changed (the count is not used).
    void onCheckedNodeChanged(int checkedNodes);
    void onNotifyRefresh(CKvID id, QVector<CKvID>& items);
    // The device was removed: an open editor closes, with the notice.
    virtual void onDevOffline(int iDev);
    // The table asks to show an item; nothing here.
    virtual void onViewItem(const QModelIndex& index, bool fromKeyboard, bool& handled);
    // The end of naming a new album in the grid.
    void onCloseEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    // Hides the operation panel and removes what it shows.
    void onRemoveOperater();

private slots:
    // The model's check states or rows changed.
    void onModelChanged();

protected:
    void showEvent(QShowEvent* event) override;
    // Leaving the page (not a minimised window) closes the result bar.
    void hideEvent(QHideEvent* event) override;

    // Hooks of buildPages and showEvent for the page types.
    // true: showEvent stops before showing anything.
    virtual bool checkBeforeShow();
    virtual QWidget* createViewsPage();
    virtual QWidget* createNoItemPage();
    virtual QWidget* createPasswordPage() { return nullptr; }
    virtual QWidget* createBackupPage() { return nullptr; }
    virtual QWidget* createSyncTipPage() { return nullptr; }
    // The thumbnail grid's page (setIconView); none here.
    virtual QWidget* createIconPage() { return nullptr; }
    // The table's page (setListView); a plain CItemListView here.
    virtual QWidget* createListPage();

    void setIconView(CIconView* view) { m_iconView = view; }
    void setListView(CItemListView* view) { m_listView = view; }
    // The stack of the two views, for pages that build their views page themselves.
    void setViewTab(CTab* tab) { m_viewTab = tab; }
    // The music page shows a blank page rather than the empty notice.
    void setShowEmptyNotice(bool show) { m_showEmptyNotice = show; }
    // The views page, or the empty notice for none (only these two).
    void showItemsOrNotice(bool has);
    // The table's columns at their configured widths, else the defaults above.
    void setColumnWidths(CItemModel* items);

private:
    CItemToolBar* m_toolBar = nullptr;
    CDetailPageTipBar* m_tipBar = nullptr;
    CItemListView* m_listView = nullptr;
    CIconView* m_iconView = nullptr;
    CTab* m_viewTab = nullptr;
    CStatusBar* m_statusBar = nullptr;
    QLabel* m_noItemIcon = nullptr;
    QLabel* m_noItemLabel = nullptr;
    COperatorWidget* m_operatorWidget = nullptr;
    CIDTab* m_pageTab = nullptr;
    bool m_showEmptyNotice = true;
    // Editors whose exec() runs in runEditor (at most one per nesting level).
    QVector<QWidget*> m_runningEditors;
};
