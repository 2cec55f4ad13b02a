// Runs TessarinUI on the X display it is given (under tests/support/xvfb-exec) the way a
// person does: waits until its window shows a ready device, clicks the device
// button of the switch bar with the X server's test input, waits until the
// category grid is shown whole and has come to rest, saves a picture of the
// screen and closes the program through its activation channel.
//   device_page_probe <TessarinUI> <window title> <usage log> <png> <program output>
// Exit 0 when all went well; otherwise the number of the failed step. The
// program's own output is written to <program output>.

#include "ActivationChannel.h"
#include "ProbeWait.h"
#include "TileFinder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The shown top-level window of that title, in root coordinates.
QRect windowGeometry(Display* display, const QByteArray& title)
{
    const Window root = DefaultRootWindow(display);
    Window rootReturn, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    QRect found;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count && found.isNull(); ++i) {
        XWindowAttributes attributes;
        char* name = nullptr;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
            && XFetchName(display, children[i], &name) && name) {
            if (title == name)
                found = QRect(attributes.x, attributes.y, attributes.width, attributes.height);
        }
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

void click(Display* display, const QPoint& at)
{
    XTestFakeMotionEvent(display, -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, 50);
    XTestFakeButtonEvent(display, 1, False, 50);
    // The pointer leaves, so that no button shows its hover face.
    XTestFakeMotionEvent(display, -1, 0, 0, 100);
    XFlush(display);
}

bool gridShownWhole(const QImage& image)
{
    const QList<QRect> found = tilefinder::findTiles(image);
    for (int i = 0; i < found.size(); ++i) {
        if (!tilefinder::isWhole(tilefinder::gridTiles()[i], found[i]))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QByteArray title = argv[2];
    const QString usageLog = QString::fromLocal8Bit(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    int event, error, major, minor;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor))
        return 3;

    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QString::fromLocal8Bit(argv[1]), QStringList());
    if (!program.waitForStarted())
        return 10;
    const auto result = [&](int code) {
        QFile output(QString::fromLocal8Bit(argv[5]));
        if (output.open(QIODevice::WriteOnly))
            output.write(program.readAll());
        return code;
    };
    if (!waitFor([&] { return kvplatform::requestActivation(QStringLiteral("Korvane_Tessarin"), title, 500); }, 60000))
        return result(11);
    if (!waitFor(
            [&] {
                QFile log(usageLog);
                return log.open(QIODevice::ReadOnly) && log.readAll().contains("ue_set_value(5506,");
            },
            60000))
        return result(12);
    // Ready: the window shows the 1-Click Transfer page under the switch bar,
    // whose middle button, below the title bar, is the device button.
    QRect window;
    if (!waitFor([&] { return !(window = windowGeometry(display, title)).isNull(); }, 10000))
        return result(13);
    QThread::msleep(500);
    click(display, QPoint(window.center().x(), window.top() + 62));
    QImage shot;
    if (!waitFor([&] { return gridShownWhole(shot = screen()); }, 30000)) {
        shot.save(QString::fromLocal8Bit(argv[4]));
        return result(14);
    }
    // The grid loads a second after it is first shown (the counts appear on
    // the cards, the spinners fade out): the picture is taken once nothing
    // has moved for two seconds.
    QElapsedTimer still;
    still.start();
    if (!waitFor(
            [&] {
                QThread::msleep(200);
                const QImage next = screen();
                if (next != shot) {
                    shot = next;
                    still.restart();
                }
                return still.elapsed() >= 2000;
            },
            30000))
        return result(15);
    if (!shot.save(QString::fromLocal8Bit(argv[4])))
        return result(16);
    if (!kvplatform::requestClose(QStringLiteral("Korvane_Tessarin"), QString::fromUtf8(title), 5000))
        return result(17);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return result(18);
    XCloseDisplay(display);
    return result(0);
}
