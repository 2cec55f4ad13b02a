#pragma once

// Stand-ins for the windows of later subsystems that the device pages open.
// Each carries only the calls and signals its callers rely on.
//  - CTransTypeSelect: the 1-Click Transfer mode page.
//  - CTransforWizard and its windows CTransExportToPCWin (device to
//    computer), CTransDeviceToDevice (to another device) and
//    CTransImportToDevice (computer to device), with their result page
//    CTransRlt: the category page builds one on its stack, fills its
//    sides and runs it. The stand-in is an in-window panel over its parent
//    that names the transfer and the number of items and offers Cancel; it
//    copies nothing, run() answers false and the result page reports a
//    cancelled transfer.

#include "core/tasks/IDObj.h"
#include "widgets/FakeDlg.h"
#include "widgets/Tab.h"

#include <list>

class QLabel;

class CTransTypeSelect : public CTab
{
    Q_OBJECT

public:
    explicit CTransTypeSelect(QWidget* parent = nullptr);
    // Ends a running 1-Click wizard (the stand-in has none to end).
    void close1Click();
    int closeCount() const { return m_closeCount; }

signals:
    void sigHideToolbar(bool hide);

private:
    int m_closeCount = 0;
};

class CTransRlt : public QWidget, public CIDObj
{
    Q_OBJECT

public:
    enum TipBits { TipCompleted = 1, TipCancelled = 2, TipFailedLinks = 4 };

    explicit CTransRlt(QWidget* parent = nullptr);

signals:
    // The tip bar's mask: TipCancelled, TipFailedLinks.
    void sigShowTip(int mask);

public slots:
    // Hides the page (and, without a parent, deletes it) when id names its
    // device and data type.
    void onClose(CKvID id);
    void onOpenLink(const QString& str);
};

class CTransforWizard : public CFakeDlg
{
    Q_OBJECT

public:
    CTransforWizard(bool myDeviceMode, QWidget* parent);
    ~CTransforWizard() override;

    // Shows the window over its parent and runs its modal loop; true when accepted.
    virtual bool run();
    CTransRlt* resultPage() const { return m_result; }
    CKvID operationId() const { return m_operationId; }
    void retranslate() override;

public slots:
    // Hides the window and ends it with 0.
    virtual void reject();

protected:
    virtual QString title() const = 0;
    // The number of items shown; -1 shows none.
    void setItemCount(int items) { m_items = items; }

private:
    QLabel* m_title;
    QLabel* m_count;
    int m_items = -1;
    CTransRlt* m_result;
    const CKvID m_operationId;
};

class CTransFromDevice : public CTransforWizard
{
    Q_OBJECT

public:
    using CTransforWizard::CTransforWizard;

    // The items to transfer; true when the list is empty.
    bool setSrcItems(const std::list<CKvID>& items);
    const std::list<CKvID>& srcItems() const { return m_srcItems; }

private:
    std::list<CKvID> m_srcItems;
};

class CTransDeviceToDevice : public CTransFromDevice
{
    Q_OBJECT

public:
    CTransDeviceToDevice(bool myDeviceMode, QWidget* parent);
    void addDstDevice(int device);
    QList<int> dstDevices() const { return m_devices; }

protected:
    QString title() const override;

private:
    QList<int> m_devices;
};

class CTransExportToPCWin : public CTransFromDevice
{
    Q_OBJECT

public:
    CTransExportToPCWin(bool myDeviceMode, QWidget* parent);

protected:
    QString title() const override;
};

class CTransImportToDevice : public CTransforWizard
{
    Q_OBJECT

public:
    // target: a category or a playlist.
    CTransImportToDevice(const CKvID& target, bool myDeviceMode, QWidget* parent);
    CKvID target() const { return m_target; }

protected:
    QString title() const override;

private:
    const CKvID m_target;
};
