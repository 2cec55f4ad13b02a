/*
 * Initialises the controller with the main window as delegate; the status goes out by signal and
 * return value.
 */
#include "shell/InitThread.h"

#include "core/controller/UIController.h"

InitThread::InitThread(CUIDelegate* mainWindow) : m_mainWindow(mainWindow)
{
}

quint64 InitThread::run()
{
    const quint32 status = CUIController::instance()->init(m_mainWindow);
    emit resultReady(static_cast<qulonglong>(status));
    return status;
}
