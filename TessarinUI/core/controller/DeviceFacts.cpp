/*
 * Answers common questions about a device from the facts the controller holds, without asking for
 * a reload. Each answer starts from a default DevInfo, so without a controller it falls back to an
 * empty name, false or type 0.
 */
#include "core/controller/DeviceFacts.h"

#include "core/controller/UIController.h"
#include "core/settings/ResourceFiles.h"

namespace {

// The cached facts; false when there is no controller or they cannot be read.
bool cachedFacts(int devID, DevInfo* info)
{
    CUIController* controller = CUIController::instance();
    return controller && controller->devInfo(devID, info, false);
}

} // namespace

QString deviceName(int devID)
{
    DevInfo info;
    // The result is ignored on purpose of the default: an unfilled info gives an empty name.
    cachedFacts(devID, &info);
    return QString::fromStdWString(info.deviceName);
}

bool isSupportedDev(int devID)
{
    DevInfo info;
    return cachedFacts(devID, &info) && info.isIOS8OrLater;
}

int deviceType(int devID)
{
    DevInfo info;
    if (!cachedFacts(devID, &info))
        return 0;
    const QString model = QString::fromStdWString(info.productType);
    if (model.contains(QLatin1String("iPad"), Qt::CaseInsensitive))
        return 1;
    if (model.contains(QLatin1String("iPod"), Qt::CaseInsensitive))
        return 2;
    if (model.contains(QLatin1String("iTouch"), Qt::CaseInsensitive))
        return 3;
    return 0;
}

QPixmap deviceTypeIcon(int type)
{
    // QPixmap needs a running GUI application, so this belongs on the GUI thread.
    return QPixmap(resPath(type == 1 ? QStringLiteral("../res/deviceInfo/ipad_s.png")
                                     : QStringLiteral("../res/deviceInfo/iphone_s.png")));
}

QPixmap deviceIcon(int devID)
{
    return deviceTypeIcon(deviceType(devID));
}

bool isDevBefore(int devA, int devB)
{
    CUIController* controller = CUIController::instance();
    if (!controller)
        return false;
    DevInfo a;
    DevInfo b;
    // Failed reads are not told apart. A DevInfo left unfilled has an empty model, which counts as
    // 0 and sorts before a model such as "103".
    controller->devInfo(devA, &a, false);
    controller->devInfo(devB, &b, false);
    return a.isBefore(b);
}
