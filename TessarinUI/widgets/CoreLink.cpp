/*
 * Finds the program's resources and builds icons, check state pictures, shadows and usage records
 * for the widgets. Two function-local statics hold the shared state: the program folder override
 * and the usage sink. Both start empty, so paths follow the application's own folder and usage
 * actions go nowhere until they are set.
 */
#include "CoreLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

namespace corelink {

namespace {

QString& programDirOverride()
{
    static QString folder;
    return folder;
}

UsageSink& usageSink()
{
    static UsageSink sink = nullptr;
    return sink;
}

// The parent of the program folder, or empty when it has none.
QString resourceRoot()
{
    QDir dir(programDirOverride().isEmpty() ? QCoreApplication::applicationDirPath() : programDirOverride());
    if (!dir.cdUp())
        return QString();
    return dir.absolutePath();
}

} // namespace

void setProgramDir(const QString& folder)
{
    programDirOverride() = folder;
}

QString resPath(const QString& path)
{
    const QString root = resourceRoot();
    if (root.isEmpty())
        return path;
    QString relative = path;
    // With the program in /opt/app/bin the root is /opt/app, and "../res/a.png" becomes
    // "/opt/app/res/a.png".
    relative.replace(QLatin1String("../res"), QLatin1String("/res"));
    return root + relative;
}

QString resolveStyleSheet(const QString& sheet)
{
    const QString root = resourceRoot();
    if (root.isEmpty())
        return sheet;
    QString resolved = sheet;
    // The root goes in at each occurrence, since a sheet can hold several paths among other text.
    resolved.replace(QLatin1String("../res"), root + QLatin1String("/res"));
    return resolved;
}

QIcon makeStateIcon(const QStringList& paths)
{
    static const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    QIcon icon;
    // Paths after the fourth are ignored; with fewer, the remaining modes get no picture of their
    // own.
    for (int i = 0; i < paths.size() && i < 4; ++i)
        icon.addPixmap(QPixmap(paths.at(i)), modes[i], QIcon::Off);
    return icon;
}

QPixmap checkStatePixmap(int checkState, bool disabled)
{
    static const QString names[] = {QStringLiteral("Unselected"), QStringLiteral("HalfSelected"),
                                    QStringLiteral("Selected")};
    // A state outside 0-2 falls back to index 0, which keeps the array access in range.
    const QString& name = names[checkState >= 0 && checkState <= 2 ? checkState : 0];
    const QPixmap image(resPath(QStringLiteral("../res/widgets/%1.png").arg(name)));
    if (!disabled)
        return image;
    return QIcon(image).pixmap(image.size(), QIcon::Disabled, QIcon::Off);
}

void setDropShadow(QWidget* widget, int xOffset, int yOffset, int blurRadius, const QColor& color)
{
    if (!widget)
        return;
    auto* shadow = new QGraphicsDropShadowEffect;
    shadow->setBlurRadius(blurRadius);
    shadow->setXOffset(xOffset);
    shadow->setYOffset(yOffset);
    shadow->setColor(color);
    // The widget takes ownership of the effect, so nothing here deletes it.
    widget->setGraphicsEffect(shadow);
}

void setUsageSink(UsageSink sink)
{
    usageSink() = sink;
}

int writeUsageAction(const std::wstring& category, const std::wstring& action, quint64 value, int count)
{
    // A single action without a value is recorded as 1; with any other count a value of 0 is
    // passed on as it is.
    if (count == 1 && value == 0)
        value = 1;
    if (UsageSink sink = usageSink())
        sink(category, action, value, count);
    return 0;
}

} // namespace corelink
