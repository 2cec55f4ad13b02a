#pragma once

#include "core/tasks/EvtLoop.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

class CVBox;

// Modal behaviour inside the main window: exec() keeps the interface running
// until done() gives the result. The owner's tasks stop when it is destroyed.
class CFakeDlgObj : public CThreadOwerObj
{
public:
    CFakeDlgObj() = default;
    ~CFakeDlgObj() override;

    // Runs until done(); returns the result given there.
    virtual int exec();
    // Stores the result and ends a running exec() at its next turn.
    virtual void done(int r);
    bool isRunning() const { return loop.isRunning(); }

private:
    CEvtLoop loop;
    int result = 0;
};

// Base of the in-window item dialogs: a vertical content layout, save and
// cancel entry points, and cancelling itself when its device goes offline or
// the main window closes. exec() returns 1 after a successful save, else 0.
// Esc, in the dialog or a field that leaves the key to it, cancels.
class CFakeDlg : public CDrawLineWidget, public CFakeDlgObj, public CUIObject
{
    Q_OBJECT
public:
    // The parent must already lie inside the main window; id's first segment is the device.
    CFakeDlg(const CKvID& id, QWidget* parent);
    ~CFakeDlg() override;

    // Emits sigAboutToQuit and returns the answer its receivers left (true by default).
    virtual bool askAboutToQuit();

signals:
    void sigAboutToQuit(bool& canQuit);

public slots:
    void onSaveButtonClicked();
    virtual void onDeviceOffline(int deviceId);
    // Writes the item and ends with done(1) on success, done(0) otherwise; nothing here.
    virtual void save();
    // Ends exec() with 0; the dialog stays visible.
    virtual void cancel();
    // Ends exec() with 0 and hides the dialog.
    virtual void hide();

protected:
    void keyPressEvent(QKeyEvent* event) override;

    CVBox* contentLayout;
};
