#pragma once

// The resource, image and usage services of the core that the widget kit uses.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <string>

class QWidget;

namespace corelink {

// The program folder that resources are found from ("../res/..." lies in its parent).
void setProgramDir(const QString& folder);

QString resPath(const QString& path);
QString resolveStyleSheet(const QString& sheet);
// Icon modes Normal, Disabled, Active, Selected from paths[0..3].
QIcon makeStateIcon(const QStringList& paths);
// Check state 0 "Unselected", 1 "HalfSelected", 2 "Selected"; greyed when disabled.
QPixmap checkStatePixmap(int checkState, bool disabled);
// Installs a new drop shadow on the widget, replacing (and deleting) any effect.
void setDropShadow(QWidget* widget, int xOffset, int yOffset, int blurRadius, const QColor& color);

// Receives every usage action the kit records; none by default.
using UsageSink = void (*)(const std::wstring& category, const std::wstring& action, quint64 value, int count);
void setUsageSink(UsageSink sink);
int writeUsageAction(const std::wstring& category, const std::wstring& action, quint64 value, int count);

} // namespace corelink

using corelink::checkStatePixmap;
using corelink::makeStateIcon;
using corelink::resolveStyleSheet;
using corelink::resPath;
using corelink::setDropShadow;
using corelink::writeUsageAction;
