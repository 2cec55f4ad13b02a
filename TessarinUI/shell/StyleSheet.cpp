#include "StyleSheet.h"

#include "AppEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>

QString buildStyleSheet(const QString& fontFamily, const QString& appDir)
{
    const QString fontPart = QStringLiteral("font-family:\"%1\";").arg(fontFamily);
    QString sheet = QStringLiteral("*{font-size: 13px;%1}\r\n").arg(fontPart);

    const QString parent = QDir::cleanPath(appDir + QStringLiteral("/.."));
    QFile file(parent + QStringLiteral("/res/StyleSheet.css"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        sheet += QString::fromUtf8(file.readAll());

    if (QDir(parent).exists())
        sheet.replace(QStringLiteral("../res"), QDir(parent).absolutePath() + QStringLiteral("/res"));
    return sheet;
}

void applyStyleSheet()
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const AppEnvironment& environment = appEnvironment();
    app->setStyleSheet(buildStyleSheet(environment.setting(QStringLiteral("fontFamily")), environment.appDir()));
}
