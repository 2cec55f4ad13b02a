#pragma once

// A private installation for the title bar's tests: config.ini with the
// given [main] settings, the usage-statistics and download stand-ins and the
// driver installer in the program folder, and the usage actions recorded.

#include "TessarinUI/core/ProgramFolder.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <string>

class TitleBarProgram
{
public:
    explicit TitleBarProgram(const QMap<QString, QString>& settings = {});
    ~TitleBarProgram();

    const ProgramFolder& folder() const { return program; }
    QString dataDir() const { return program.root() + QStringLiteral("/data"); }
    // Files in the data folder whose names match the pattern.
    QStringList dataFiles(const QString& pattern) const;
    // "category/action/value/count" of each usage action so far.
    QStringList usageActions() const;

private:
    ProgramFolder program;
    QString usageLog;
};

// The [main] settings that point the update check at url.
inline QMap<QString, QString> updateAddress(const std::string& url)
{
    return {{QStringLiteral("checkNewVersionUrl"), QString::fromStdString(url)}};
}

// Receives the http and https links the program opens while it lives.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};
