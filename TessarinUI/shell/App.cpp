/*
 * Passes the command line on to QApplication, and removes one state flag from item options before
 * the base proxy style draws them.
 */
#include "shell/App.h"

#include <QStyleOptionViewItem>

CApp::CApp(int& argc, char** argv) : QApplication(argc, argv)
{
}

void CNoFocusRectStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const
{
    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        item && (item->state & QStyle::State_HasFocus)) {
        // The option is const and belongs to the caller, so the flag is cleared on a copy.
        QStyleOptionViewItem copy(*item);
        copy.state &= ~QStyle::State_HasFocus;
        QProxyStyle::drawControl(element, &copy, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}
