// Runs TessarinUI on the display it is given (under tests/support/xvfb-exec), waits until the
// main window is shown and a device is ready, grabs the screen into a PNG and
// asks the program (through its activation channel) to close its window the
// way the title bar's close button does.
//   screen_probe <TessarinUI> <window title> <usage log> <png>
// Exit 0 when all went well; otherwise the number of the failed step.

#include "ActivationChannel.h"
#include "ProbeWait.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QThread>

namespace {

int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            colours.insert(image.pixel(x, y));
    }
    return colours.size();
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 5)
        return 2;
    const QString title = QString::fromLocal8Bit(argv[2]);
    const QString usageLog = QString::fromLocal8Bit(argv[3]);

    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), QStringList());
    if (!program.waitForStarted())
        return 10;
    if (!waitFor([&] { return kvplatform::requestActivation(QStringLiteral("Korvane_Tessarin"), title, 500); }, 60000))
        return 11;
    if (!waitFor(
            [&] {
                QFile log(usageLog);
                return log.open(QIODevice::ReadOnly) && log.readAll().contains("ue_set_value(5506,");
            },
            60000))
        return 12;
    QImage shot;
    if (!waitFor(
            [&] {
                shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
                return distinctColours(shot) >= 3;
            },
            20000))
        return 13;
    if (!shot.save(QString::fromLocal8Bit(argv[4])))
        return 14;
    if (!kvplatform::requestClose(QStringLiteral("Korvane_Tessarin"), title, 5000))
        return 15;
    if (!program.waitForFinished(60000))
        return 16;
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return 17;
    // The whole shut-down ran: the usage data were sent and processed.
    QFile log(usageLog);
    return log.open(QIODevice::ReadOnly) && log.readAll().contains("ue_process()") ? 0 : 18;
}
