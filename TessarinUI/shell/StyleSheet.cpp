#include "shell/StyleSheet.h"

#include "core/settings/ResourceFiles.h"
#include "core/text/DisplayText.h"

#include <QApplication>
#include <QFile>

QString buildStyleSheet(const QString& fontFamily)
{
    const QString fontPart = QStringLiteral("font-family:\"%1\";").arg(fontFamily);
    QString sheet = QStringLiteral("*{font-size: 13px;%1}\r\n").arg(fontPart);
    QFile file(resPath(QStringLiteral("../res/StyleSheet.css")));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        sheet += QString::fromUtf8(file.readAll());
    return resolveStyleSheet(sheet);
}

void applyStyleSheet()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const QString sheet = buildStyleSheet(readFontFamily());
    if (sheet != app->styleSheet())
        app->setStyleSheet(sheet);
}
