#pragma once

// Starts the device controller (and with it the device library) off the GUI
// thread; the status arrives through resultReady. Its owner waits for the
// thread before destroying it.

#include <QThread>

class CUIDelegate;

class InitThread : public QThread
{
    Q_OBJECT

public:
    InitThread(CUIDelegate* mainWindow, QObject* parent = nullptr);
    ~InitThread() override;

signals:
    void resultReady(qulonglong result);

protected:
    void run() override;

private:
    CUIDelegate* m_mainWindow;
};
