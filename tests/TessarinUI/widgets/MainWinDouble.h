#pragma once

#include "core/tasks/SyncTaskMgr.h"
#include "widgets/MainWindowLink.h"

#include <QWidget>

// Stand-in for the shell's main window: what the widget kit and the pages
// find in their top-level window (the close-sequence signal, the owner of
// their tasks).
class MainWindowDouble : public QWidget, public CMainWindowLink, public CThreadOwerObj
{
    Q_OBJECT
public:
    QMetaObject::Connection connectAboutToQuit(QObject* receiver, std::function<void()> slot) override
    {
        return connect(this, &MainWindowDouble::sigAboutToQuit, receiver, std::move(slot));
    }

signals:
    void sigAboutToQuit();
};
