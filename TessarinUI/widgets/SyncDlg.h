#pragma once

#include "core/tasks/SyncTaskMgr.h"
#include "widgets/PopupWindow.h"

class CHBox;
class CSyncButton;
class CVBox;

// Base of popups whose OK button starts blocking work: a warning picture, a
// column for the subclass's texts, and Cancel and OK. OK (or Enter) runs
// work() while the interface stays live and Cancel, Esc and the title bar
// stay usable; the dialog then closes with 1 when work() returned 0, else 0.
// Closing it in any way stops the tasks it owns first.
//
// A subclass constructor calls hook() and then createButtons().
class CSyncDlg : public PopupWindow, public CThreadOwerObj
{
    Q_OBJECT
public:
    explicit CSyncDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSyncDlg() override;

public slots:
    void reject() override;
    // Stops the owned tasks, hides the dialog and ends exec() with code.
    void done(int code) override;
    void onButtonClicked();

    virtual void createButtons();
    virtual void hook();
    virtual void onCancel();
    virtual void onOk();
    // The blocking work; 0 means success.
    virtual quint64 work();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    CHBox* buttonRow;
    CVBox* textColumn;
    bool working = false;
    CSyncButton* cancelButton = nullptr;
    CSyncButton* okButton = nullptr;
    CSyncButton* defaultButton = nullptr;

private:
    // done() ran since the dialog was last shown.
    bool finished = false;
};
