// The video conversion library and the FFmpeg libraries it opens (with the
// codec and network libraries they pull in, about 25 MiB resident) are
// mapped on a worker once the main window is shown, so that the first song
// or video copied waits for no load: through main's start-up with the demo
// device, read from /proc/self/maps and the main log.

#include "ShownProgram.h"

#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "device/CategoryDetailPage.h"
#include "device/DevCategory.h"

#include "shell/MainWin.h"
#include "support/MainLog.h"
#include "support/QtWait.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sstream>
#include <unistd.h>

using looktest::ShownProgram;

namespace {

// The video libraries mapped into this process, by name without version.
QSet<QString> mappedVideoLibraries()
{
    static const QRegularExpression library(
        QStringLiteral(R"(/(libClipDecode|libavcodec|libavformat|libswscale)\.so[.\d]*$)"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(/proc/self/maps unreadable)")};
    // Read whole: a file of /proc tells no size, so QFile finds it at its end at once.
    QSet<QString> found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QRegularExpressionMatch match = library.match(QString::fromUtf8(line));
        if (match.hasMatch())
            found.insert(match.captured(1));
    }
    return found;
}

// The folder of the device library, as mapped; empty when it is not.
QString deviceLibraryFolder()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int at = line.indexOf('/');
        if (at >= 0 && line.endsWith("/libDevBridge.so"))
            return QString::fromUtf8(line.mid(at, line.size() - at - int(sizeof "/libDevBridge.so") + 1));
    }
    return {};
}

// The thread that wrote the first log line holding text, "(tid/pid) text": its tid and pid.
std::pair<long, long> writerOf(const std::string& log, const std::string& text)
{
    const std::size_t at = log.find(text);
    const std::size_t open = at == std::string::npos ? at : log.rfind('(', at);
    if (open == std::string::npos)
        return {0, 0};
    long tid = 0, pid = 0;
    char slash = 0;
    std::istringstream(log.substr(open + 1)) >> tid >> slash >> pid;
    return {tid, pid};
}

// What is mapped when the main window is shown (its first show event).
class MappedAtShow : public QObject
{
public:
    MappedAtShow() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<CMainWin*>(watched) && !shown) {
            shown = true;
            mapped = mappedVideoLibraries();
        }
        return false;
    }
    bool shown = false;
    QSet<QString> mapped;
};

TEST(VideoLibraries, AreMappedOnAWorkerOnceTheWindowIsShown)
{
    const QSet<QString> all = {QStringLiteral("libClipDecode"), QStringLiteral("libavcodec"),
                               QStringLiteral("libavformat"), QStringLiteral("libswscale")};
    ShownProgram program;
    program.addDemoDevice();
    EXPECT_EQ(mappedVideoLibraries(), QSet<QString>()) << "mapped before the program started";
    MappedAtShow atShow;
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(atShow.shown);
    EXPECT_EQ(atShow.mapped, QSet<QString>()) << "mapped before the window was shown";
    ASSERT_TRUE(testsupport::waitUntil([&] { return mappedVideoLibraries() == all; })) << "not loaded once shown";

    // Loaded by a thread of this process other than the GUI thread.
    ASSERT_TRUE(testsupport::waitUntil(
        [] { return testsupport::mainLogText().find("Video libraries loaded in") != std::string::npos; }));
    const auto [tid, pid] = writerOf(testsupport::mainLogText(), "Video libraries loaded in");
    EXPECT_EQ(pid, static_cast<long>(::getpid()));
    EXPECT_NE(tid, 0);
    EXPECT_NE(tid, static_cast<long>(::gettid())) << "loaded on the GUI thread";

    // The device library finds the conversion library it loads beside itself
    // loaded already: the first copy of a song or video loads nothing.
    const QString folder = deviceLibraryFolder();
    ASSERT_FALSE(folder.isEmpty());
    void* loaded = ::dlopen(QFile::encodeName(folder + QStringLiteral("/libClipDecode.so")).constData(),
                            RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr) << "the device library would load another copy";
    if (loaded)
        ::dlclose(loaded);

    // A film's picture, as the grid's thumbnail work reads it: a key frame.
    const QVector<CKvID> movies = page->detailPage()->itemsOf(page->getID() + CKvID(DT_Movies));
    ASSERT_FALSE(movies.isEmpty());
    CKvID picture;
    ASSERT_EQ(getBytesAttr(movies.front(), AttrKey::A_ICON, &picture), 0u);
    EXPECT_GT(picture.size(), 0u);
    EXPECT_EQ(mappedVideoLibraries(), all);
}

} // namespace
