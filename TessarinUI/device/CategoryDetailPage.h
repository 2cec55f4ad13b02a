#pragma once

// CCategoryDetailPage: the content view of one device, beside its category
// grid. A page stack with one detail page per importable data category (in
// the order of fileTypeTable, the contacts first); the current page is the
// category shown. It hands each page the item ids a refresh delivers, runs
// the refreshes, shows a busy overlay while work runs, handles Back and the
// removal of its device, and carries out what the pages' tool bars and the
// pages themselves ask for: transfers (export, import, to another device),
// deletions, new albums and playlists, adding songs to a playlist, view
// switches and refreshes; after an import, a deletion or a copy it reads
// the device's facts again.
//
// Busy (sigSyncStateChg(true)) disables the page and shows the overlay; it
// ends after every operation and refresh, whatever their result. While a
// transfer window is open the page counts as busy without saying so, so a
// removal of the device closes the window instead of showing the notice.
// Every call that waits (a work object, a dialog, a transfer window) may
// see the page destroyed meanwhile; nothing of the page is touched after
// that. The destructor waits only for delete calls still inside the device
// library. GUI thread only.

#include "widgets/IDTab.h"
#include "widgets/LoopingDialog.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <list>

class CDetailPage;
class CTransRlt;
class CTransforWizard;
class CThreadOwerObj;
class QEventLoop;

class CCategoryDetailPage : public CIDTab
{
    Q_OBJECT

public:
    // deviceId: the one-segment id of the device.
    CCategoryDetailPage(const CKvID& deviceId, QWidget* parent);
    ~CCategoryDetailPage() override;

    // The id of the category shown (device + data type, for the album page
    // maybe + album), else the device's.
    CKvID getID() const override;
    // Shows the page of id's data type; pages without a device get id's.
    void setID(const CKvID& id) override;

    // Back: with an album open, true (the caller lists the albums again);
    // otherwise sigReturnBack and false. resetPages empties every page.
    bool returnBack(bool resetPages);
    // Reloads the category of id (for the album page: that album) and, for
    // notes and contacts, the other one of the pair, for the playlists the
    // songs' count; reload false lists without loading from the device.
    void refreshCategory(const CKvID& id, bool reload);

    // The page of a data type, the page shown.
    CDetailPage* pageOfType(int type) const;
    CDetailPage* currentPage() const;
    int shownType() const;
    // The last item ids handed over for a category.
    QVector<CKvID> itemsOf(const CKvID& category) const { return m_items.value(category); }
    bool isBusy() const { return m_syncState; }
    LoopingDialog* busyOverlay() const { return m_loopingDialog; }

    // Runs a transfer window modally inside the main window, its result page
    // tied to the shown page's tip bar; true when it was accepted.
    bool runTransferWindow(CTransforWizard* window);
    // Ties a result page to the shown page's tip bar.
    void attachResultWindow(CTransRlt* resultPage);

signals:
    void sigReturnBack();
    // A category's item count for the tool bars.
    void sigRefreshType(CKvID id, int count);
    // Emitted by the host (and relayed from the tool bars) with the type or
    // category to show.
    void sigSwitchType(int type);
    // Result pages of that category close themselves.
    void sigCloseRlt(CKvID id);
    // The open transfer window rejects itself.
    void sigCloseTranWin();
    // The page's device left: an open message box of the page closes as
    // answered with Cancel (a question about the device has nothing to act on).
    void sigDeviceLeft();
    void sigSyncStateChg(bool busy);

public slots:
    // days: the dateKey of each picture as listed, handed to the page's model.
    virtual void addItems(CKvID id, QVector<CKvID> items, QVector<int> days = {});
    void onToolBarOperate(int iOperate, CKvID id);
    void onRefreshType(CKvID id, QVector<CKvID> items, QVector<int> days);
    // A data type or, above 34, a category group.
    void onSwitchType(int type);
    void onCreateNewNameItem(CKvID parent, QString name);
    void onWillUpdate(CKvID id);

private slots:
    void onDetailOperate(int iOperate, CKvID id);
    void onSyncStateChg(bool busy);
    void onGetSelectedItems(std::list<CKvID>& list);
    void onShowDeviceOffline(int device);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPages();
    CDetailPage* createPage(int type);
    void startRefresh(const CKvID& id, CDetailPage* page);
    void setSyncState(bool busy);
    void resetPageOfType(int type);
    bool selectedItems(std::list<CKvID>* out, qint64* totalSize = nullptr) const;
    CThreadOwerObj* taskOwner() const;
    void tellNoSelection();
    // The checked items of the shown page; without any, says so and answers false.
    bool checkedOrTell(std::list<CKvID>* items);
    int deviceIndex() const;

    // The operations; each answers whether the category is refreshed after it.
    bool exportToPC();
    bool importFromPC();
    bool copyToDevice(int destination);
    bool deleteItems(int item);
    bool runDelete(const std::list<CKvID>& items);
    // A delete work object's device call returned, or the object went.
    void onDeleteLeftLibrary(const QObject* work);
    bool addNewItem();
    bool createPlaylist();
    bool addToPlaylist(int index);
    bool addSelectionToPlaylist(int index);
    void setViewMode(bool icon, const CKvID& id);

    // Marks a window on the caller's stack whose parent is this page for
    // as long as it lives; the destructor hands such windows back to their
    // frames (closed, without parent) instead of deleting them.
    class StackWindow
    {
    public:
        StackWindow(CCategoryDetailPage* page, QWidget* window);
        ~StackWindow();
        StackWindow(const StackWindow&) = delete;
        StackWindow& operator=(const StackWindow&) = delete;

    private:
        QPointer<CCategoryDetailPage> m_page;
        QWidget* m_window;
    };
    // A message box on the stack: its exec() result; 0 when the page's device
    // leaves while it is open.
    int runTip(const QString& text, const QString& okText = {}, const QString& cancelText = {});

    const int m_device;
    QVector<QPointer<QWidget>> m_stackWindows;
    bool m_syncState = false;
    bool m_destroying = false;
    // Lives on the page's window, above the disabled page.
    QPointer<LoopingDialog> m_loopingDialog;
    QMap<CKvID, QVector<CKvID>> m_items;
    // Delete work objects whose device call may still run; the destructor
    // waits in m_deleteWait until none is left.
    QSet<const QObject*> m_deletesInLibrary;
    QEventLoop* m_deleteWait = nullptr;
    // The last result page attached per category; replaced by the next one.
    QMap<CKvID, QPointer<CTransRlt>> m_resultPages;
};
