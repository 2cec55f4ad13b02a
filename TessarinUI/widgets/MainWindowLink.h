#pragma once

// The main window as the widget kit sees it: pages and in-window dialogs
// inside it follow the start of its close sequence. The shell's CMainWin
// implements this, so the widget kit needs no link to the shell.

#include <QMetaObject>

#include <functional>

class QObject;
class QWidget;

class CMainWindowLink
{
public:
    virtual ~CMainWindowLink() = default;

    // slot runs on receiver's thread when the close sequence starts, for as
    // long as both live.
    virtual QMetaObject::Connection connectAboutToQuit(QObject* receiver, std::function<void()> slot) = 0;
};

// The main window when window is it, else null.
CMainWindowLink* mainWindowLink(QWidget* window);

// The main window among the top-level windows; null without one.
QWidget* programMainWindow();
