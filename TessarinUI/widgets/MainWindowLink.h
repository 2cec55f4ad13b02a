#pragma once

class QWidget;

// Whether a top-level window is the program's main window (class CMainWin),
// whose signal sigAboutToQuit() pages and in-window dialogs follow. Matched by
// class name, so the widget kit needs no link to the shell.
bool isMainWindow(const QWidget* window);
