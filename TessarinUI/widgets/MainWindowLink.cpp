#include "widgets/MainWindowLink.h"

#include <QWidget>

bool isMainWindow(const QWidget* window)
{
    return window && window->inherits("CMainWin");
}
