#pragma once

#include <QWidget>

// Stand-in for the shell's main window: the kit follows it by its class name.
class CMainWin : public QWidget
{
    Q_OBJECT
signals:
    void sigAboutToQuit();
};
