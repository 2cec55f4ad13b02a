#include "widgets/DisconnectNotice.h"

#include "core/controller/DeviceFacts.h"
#include "core/settings/ResourceFiles.h"
#include "core/tasks/BaseExec.h"
#include "core/text/TransferTexts.h"
#include "widgets/MainWindowLink.h"
#include "widgets/TipWindow.h"

#include <map>

namespace {

// Devices from their readiness until their removal has been reported once,
// with the name each had when it became ready: by the time its removal is
// reported the device library no longer knows it.
std::map<int, QString>& disconnectNoticeSet()
{
    static std::map<int, QString> armed;
    return armed;
}

void showDisconnectNotice(std::map<int, QString>& armed, int device, QWidget* parent)
{
    const auto entry = armed.find(device);
    if (entry == armed.end())
        return;
    const QString armedName = entry->second;
    armed.erase(entry);
    if (!parent)
        return;
    QString name = deviceName(device);
    if (name.isEmpty())
        name = armedName;
    if (!name.isEmpty())
        name = QLatin1Char(' ') + quotedName(name);
    // Over the main window, whichever widget reported the removal: one that is
    // not inside the shown window (a page or question taken out of it as its
    // device left, a window never shown) has no place on the screen, and a
    // notice placed over it would land at the screen's corner.
    QWidget* over = programMainWindow();
    if (!over)
        over = parent->window();
    TipWindow notice(QObject::tr("Device%1 disconnected. Please reconnect and try again.").arg(name), over);
    notice.setIcon(QPixmap(resPath(QStringLiteral("../res/widgets/info.png"))));
    notice.ensurePolished();
    notice.adjustSize();
    notice.move(over->frameGeometry().center() - notice.rect().center());
    notice.exec();
}

} // namespace

void armDisconnectNotice(int device)
{
    CDeviceBaseExec::setDisconnectNotice(announceDeviceDisconnect);
    disconnectNoticeSet()[device] = deviceName(device);
}

void announceDeviceDisconnect(int device, QWidget* parent)
{
    showDisconnectNotice(disconnectNoticeSet(), device, parent);
}
