/*
 * Runs a dialog as a nested event loop: exec() holds its caller while events go on, and done()
 * stores the result before it quits the loop, so exec() returns the new value. Escape, the device
 * going offline and the main window's close all go through the virtual cancel().
 */
#include "widgets/FakeDlg.h"

#include "core/controller/DevStateNotify.h"
#include "widgets/Box.h"
#include "widgets/MainWindowLink.h"

#include <QKeyEvent>

CFakeDlgObj::~CFakeDlgObj()
{
    // A virtual call in a destructor stops at this class, so an override of done() in a subclass
    // does not run here.
    done(0);
}

int CFakeDlgObj::exec()
{
    loop.setState(CEvtLoop::Running);
    loop.exec();
    return result;
}

void CFakeDlgObj::done(int r)
{
    result = r;
    loop.quit();
}

CFakeDlg::CFakeDlg(const CKvID& id, QWidget* parent) : CDrawLineWidget(parent), CUIObject(id), contentLayout(new CVBox)
{
    setLayout(contentLayout);
    connectDevSignal(this, DevOffLine, SLOT(onDeviceOffline(int)), true);
    if (CMainWindowLink* main = mainWindowLink(window()))
        main->connectAboutToQuit(this, [this] { cancel(); });
}

CFakeDlg::~CFakeDlg() = default;

void CFakeDlg::onSaveButtonClicked()
{
    save();
}

void CFakeDlg::onDeviceOffline(int deviceId)
{
    if (deviceId == getID().toInt())
        cancel();
}

void CFakeDlg::save()
{
}

void CFakeDlg::cancel()
{
    done(0);
}

void CFakeDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        cancel();
        return;
    }
    CDrawLineWidget::keyPressEvent(event);
}

void CFakeDlg::hide()
{
    done(0);
    QWidget::hide();
}

bool CFakeDlg::askAboutToQuit()
{
    bool canQuit = true;
    emit sigAboutToQuit(canQuit);
    return canQuit;
}
