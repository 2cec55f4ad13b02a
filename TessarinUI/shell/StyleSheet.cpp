/*
 * Puts together the sheet text and installs it with the font family, touching the application only
 * where a value differs. applyStyleSheet handles the font first, then compares the resolved text
 * with the sheet in force, so a repeated call with nothing changed reads the file again but spares
 * the re-polish.
 */
#include "shell/StyleSheet.h"

#include "core/settings/ResourceFiles.h"
#include "core/text/DisplayText.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

QString buildStyleSheet()
{
    QString sheet = QStringLiteral("*{font-size: 13px;}\r\n");
    QFile file(resPath(QStringLiteral("../res/StyleSheet.css")));
    // If the file can't be opened, the sheet is the font-size line alone.
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        sheet += QString::fromUtf8(file.readAll());
    return resolveStyleSheet(sheet);
}

void applyFontFamily(const QString& family)
{
    QFont font = QApplication::font();
    if (font.family() == family)
        return;
    font.setFamily(family);
    QApplication::setFont(font);
    // The application tells its windows only, and a widget under a style
    // sheet takes no font from its parent: each widget is told.
    QEvent change(QEvent::ApplicationFontChange);
    for (QWidget* widget : QApplication::allWidgets())
        if (!widget->isWindow())
            QCoreApplication::sendEvent(widget, &change);
}

void applyStyleSheet()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    applyFontFamily(readFontFamily());
    const QString sheet = buildStyleSheet();
    if (sheet != app->styleSheet())
        app->setStyleSheet(sheet);
}
