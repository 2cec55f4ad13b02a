#pragma once

// Work objects: what DO_EXEC runs on a worker thread.
//  - CBaseExecClass: cancellable; the member function polls isCanceled()
//    between steps and ends early with its own status.
//  - CDeviceBaseExec: bound to one device; cancels itself when that device
//    goes offline, and tells the user unless told not to.

#include "core/tasks/IDObj.h"

#include <QObject>

#include <atomic>
#include <mutex>

class QWidget;

class CBaseExecClass
{
public:
    CBaseExecClass() = default;
    CBaseExecClass(const CBaseExecClass&) = delete;
    CBaseExecClass& operator=(const CBaseExecClass&) = delete;
    virtual ~CBaseExecClass() = default;

    // Called on the GUI thread on every end of the task, also a normal one.
    // Overrides (cancel the device library's operation first) call the base.
    virtual void cancel() { m_cancelled.store(true); }
    bool isCanceled() const { return m_cancelled.load(); }

private:
    std::atomic<bool> m_cancelled{false};
};

class CDeviceBaseExec : public QObject, public CBaseExecClass, public CIDObj
{
    Q_OBJECT

public:
    // Shows the device-disconnected notice over a window; set by the widget
    // layer. Without one, no notice is shown.
    using DisconnectNotice = void (*)(int device, QWidget* window);
    static void setDisconnectNotice(DisconnectNotice notice);

    // Subscribes to the offline notice with a blocking queued connection, so
    // the device library's thread waits until this object has reacted.
    explicit CDeviceBaseExec(const CKvID& device);

    // The id is replaced on workers while the GUI thread reads it: guarded.
    CKvID getID() const override;
    void setID(const CKvID& id) override;

    virtual bool isShowOffline() const { return m_showOffline.load(); }
    void setShowOffline(bool show) { m_showOffline.store(show); }

signals:
    void sigShowDeviceOffline(int device);

public slots:
    virtual void onDeviceOffLine(int device);
    virtual void onCancel();

private:
    mutable std::mutex m_idMutex;
    std::atomic<bool> m_showOffline{true};
};
