#include "TitleBarProgram.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

TitleBarProgram::TitleBarProgram(const QMap<QString, QString>& settings)
    : usageLog(program.root() + QStringLiteral("/usage.log"))
{
    QByteArray ini = "[main]\naboutName=Tessarin\nversionNo=1.2.3.4\nfontFamily=DejaVu Sans\n";
    // No other section follows, so the given settings land in [main] too.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        ini += (it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n')).toUtf8();
    program.write(QStringLiteral("config.ini"), ini);
    program.addSuiteFile("libstatprobe.so");
    program.addSuiteFile("libKvDownload.so");
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", usageLog.toLocal8Bit());
    qunsetenv("TESSARIN_FAKE_DOWNLOAD_ROOT");
}

TitleBarProgram::~TitleBarProgram()
{
    qunsetenv("TESSARIN_FAKE_STATPROBE_LOG");
}

QStringList TitleBarProgram::dataFiles(const QString& pattern) const
{
    return QDir(dataDir()).entryList({pattern}, QDir::Files);
}

QStringList TitleBarProgram::usageActions() const
{
    // ue_action_set_date(handle, "category", "action", value, count)
    static const QRegularExpression call(
        QStringLiteral("^ue_action_set_date\\([^,]*, \"([^\"]*)\", \"([^\"]*)\", (-?\\d+), (-?\\d+)\\)$"),
        QRegularExpression::MultilineOption);
    QStringList actions;
    // Lines of any other form are skipped; a call ending in "Menu", "Open", 1, 2) becomes
    // Menu/Open/1/2, in log order.
    for (auto match = call.globalMatch(QString::fromUtf8(readAll(usageLog))); match.hasNext();) {
        const auto found = match.next();
        actions << QStringList{found.captured(1), found.captured(2), found.captured(3), found.captured(4)}.join('/');
    }
    return actions;
}

UrlCatcher::UrlCatcher()
{
    // Qt calls the handler by its name, so open() must stay a slot taking a QUrl.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}
