/*
 * Dresses a menu in two layers: a shared proxy style that changes only the small icon size, and a
 * style sheet passed through resolveStyleSheet() on each call.
 */
#include "widgets/MenuStyle.h"

#include "core/settings/ResourceFiles.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

constexpr int kSmallIconSize = 24;

const char kMenuStyleSheet[] = "QMenu {background-color:rgb(255,255,255); border: 1px solid rgb(51,179,238);}"
                               "QMenu::item { min-width:105px;font-size: 14px; color: rgb(75,67,77); "
                               "background-color:rgb(255,255,255);padding:2px 10px 2px 34px }"
                               "QMenu::item:selected { background-color:rgb(229,243,255);}"
                               "QMenu::item:pressed { background-color:rgb(229,243,255);}"
                               "QMenu::right-arrow{image:url(../res/widgets/arrowright.png);margin-right:10px}"
                               "QMenu::icon {padding: 20px 10px 12px 14px;}";

// Menus keep the style they were given until they go; the application
// owns the one instance, so no menu ever uses a released style.
QTMyIconStyle* sharedIconStyle()
{
    // The QPointer turns null when the application deletes its child style, so a later call makes
    // a new one instead of using a dangling pointer.
    static QPointer<QTMyIconStyle> style;
    if (!style) {
        style = new QTMyIconStyle;
        // QWidget::setStyle() does not take ownership, so the style needs this parent to be freed.
        style->setParent(qApp);
    }
    return style;
}

} // namespace

// With a null base QProxyStyle chooses its base style by itself.
QTMyIconStyle::QTMyIconStyle() : QProxyStyle(static_cast<QStyle*>(nullptr))
{
}

int QTMyIconStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == QStyle::PM_SmallIconSize)
        return kSmallIconSize;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void applyMenuStyle(QWidget* menu)
{
    if (!menu)
        return;
    menu->setStyle(sharedIconStyle());
    menu->setStyleSheet(resolveStyleSheet(QLatin1String(kMenuStyleSheet)));
}
