/*
 * Recognises the main window by a dynamic_cast to CMainWindowLink, which passes null through as
 * null.
 */
#include "widgets/MainWindowLink.h"

#include <QApplication>
#include <QWidget>

CMainWindowLink* mainWindowLink(QWidget* window)
{
    return dynamic_cast<CMainWindowLink*>(window);
}

QWidget* programMainWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (mainWindowLink(window))
            return window;
    }
    return nullptr;
}
