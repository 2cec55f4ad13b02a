#include "widgets/MainWindowLink.h"

#include <QWidget>

CMainWindowLink* mainWindowLink(QWidget* window)
{
    return dynamic_cast<CMainWindowLink*>(window);
}
