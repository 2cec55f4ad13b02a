#pragma once

// Starts the device controller (and with it the device library) off the GUI
// thread, as a work object of the task framework (DO_EXEC_ASYNC); the status
// arrives through resultReady.

#include "core/tasks/BaseExec.h"

#include <QObject>

class CUIDelegate;

class InitThread : public QObject, public CBaseExecClass
{
    Q_OBJECT

public:
    explicit InitThread(CUIDelegate* mainWindow);

    // Emits resultReady on the worker (receivers get it queued); returns the status.
    quint64 run();

signals:
    void resultReady(qulonglong result);

private:
    CUIDelegate* m_mainWindow;
};
