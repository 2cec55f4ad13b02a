#include "shell/InitThread.h"

#include "core/controller/UIController.h"

InitThread::InitThread(CUIDelegate* mainWindow, QObject* parent)
    : QThread(parent), m_mainWindow(mainWindow)
{
}

InitThread::~InitThread()
{
    wait();
}

void InitThread::run()
{
    const quint32 status = CUIController::instance()->init(m_mainWindow);
    emit resultReady(static_cast<qulonglong>(status));
}
