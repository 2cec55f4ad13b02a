/*
 * Drives a busy animation through one of two engines, chosen at construction. Commands and queries
 * go out as signals to the engine; frame numbers come back through onFrameChanged(), which calls
 * showFrame() and then tells outside receivers. Queries pass a reference that the engine's slot
 * fills during the emit, so they need direct connections, which objects of one thread get by
 * default. A signal the chosen engine does not handle has no effect, and a query then returns its
 * initial value.
 */
#include "core/tasks/SyncUI.h"

#include "core/settings/ResourceFiles.h"

#include <atomic>

namespace {

constexpr int FrameInterval = 80; // ms per picture at speed 100

QString besideProgram(const QString& relative)
{
    return resPath(relative);
}

std::atomic<CSyncUI::ResourceResolver> s_resolver{&besideProgram};

} // namespace

void CSyncUI::setResourceResolver(ResourceResolver resolver)
{
    // A null resolver restores the default, so s_resolver holds something callable.
    s_resolver.store(resolver ? resolver : &besideProgram);
}

QString CSyncUI::resolveResource(const QString& relative)
{
    return s_resolver.load()(relative);
}

CSyncUI::CSyncUI(bool useGif, QObject* parent) : QObject(parent)
{
    if (useGif) {
        // The engine is a child of this object, which therefore deletes it.
        m_gif = new CSyncUIGif(this);
        connect(m_gif, &CSyncUIGif::sigFrameChanged, this, &CSyncUI::onFrameChanged);
        connect(this, &CSyncUI::sigStart, m_gif, &CSyncUIGif::start);
        connect(this, &CSyncUI::sigStop, m_gif, &CSyncUIGif::stop);
        connect(this, &CSyncUI::sigIsSyncing, m_gif, &CSyncUIGif::onGetIsSyncing);
        connect(this, &CSyncUI::sigCurPixmap, m_gif, &CSyncUIGif::onGetCurPixmap);
        connect(this, &CSyncUI::sigSetSpeed, m_gif, &CSyncUIGif::onSetSpeed);
        connect(this, &CSyncUI::sigSetGif, m_gif, &CSyncUIGif::onSetGif);
    } else {
        m_img = new CSyncUIImg(24, this);
        connect(m_img, &CSyncUIImg::sigFrameChanged, this, &CSyncUI::onFrameChanged);
        connect(this, &CSyncUI::sigStart, m_img, &CSyncUIImg::start);
        connect(this, &CSyncUI::sigStop, m_img, &CSyncUIImg::stop);
        connect(this, &CSyncUI::sigIsSyncing, m_img, &CSyncUIImg::onGetIsSyncing);
        connect(this, &CSyncUI::sigCurPixmap, m_img, &CSyncUIImg::onGetCurPixmap);
        connect(this, &CSyncUI::sigSetSpeed, m_img, &CSyncUIImg::onSetSpeed);
        connect(this, &CSyncUI::sigIndexPixmap, m_img, &CSyncUIImg::onGetIndexPixmap);
        connect(this, &CSyncUI::sigSetImgFrameCountAndPath, m_img, &CSyncUIImg::onSetImgFrameCountAndPath);
    }
    setSize(24, 24);
}

CSyncUI::~CSyncUI()
{
    // Emitted while the engine still exists: child objects are deleted later, in QObject's
    // destructor.
    emit sigStop();
}

void CSyncUI::start()
{
    emit sigStart();
}

void CSyncUI::stop()
{
    emit sigStop();
}

void CSyncUI::onFrameChanged(int frame)
{
    showFrame(frame);
    emit sigFrameChanged(frame);
}

bool CSyncUI::isSyncing()
{
    bool syncing = false;
    emit sigIsSyncing(syncing);
    return syncing;
}

QPixmap CSyncUI::curPixmap()
{
    QPixmap pixmap;
    emit sigCurPixmap(pixmap);
    return pixmap;
}

QPixmap CSyncUI::indexPixmap(int index)
{
    QPixmap pixmap;
    // The GIF engine has no slot for this signal, so with it the result is a null pixmap.
    emit sigIndexPixmap(index, pixmap);
    return pixmap;
}

void CSyncUI::setSpeed(int percent)
{
    emit sigSetSpeed(percent);
}

void CSyncUI::setImgFrameCountAndPath(int count, const QString& path)
{
    emit sigSetImgFrameCountAndPath(count, path);
}

void CSyncUI::setGif(const QString& file)
{
    emit sigSetGif(file);
}

CSyncUIGif::CSyncUIGif(QObject* parent) : QMovie(parent)
{
    setFileName(CSyncUI::resolveResource(QStringLiteral("../res/main/loading_24x24.gif")));
    connect(this, &QMovie::frameChanged, this, &CSyncUIGif::sigFrameChanged);
}

CSyncUIGif::~CSyncUIGif()
{
    QMovie::stop();
}

void CSyncUIGif::start()
{
    // The qualified name is needed: a plain start() would call this method again without end.
    QMovie::start();
}

void CSyncUIGif::stop()
{
    QMovie::stop();
}

void CSyncUIGif::onGetIsSyncing(bool& syncing)
{
    syncing = state() == QMovie::Running;
}

void CSyncUIGif::onGetCurPixmap(QPixmap& pixmap)
{
    pixmap = currentPixmap();
}

void CSyncUIGif::onSetSpeed(int percent)
{
    setSpeed(percent);
}

void CSyncUIGif::onSetGif(const QString& file)
{
    // Taken before the stop, which changes the state. The movie is stopped before its file name
    // changes, and a running one starts again with the new file.
    const bool wasRunning = state() == QMovie::Running;
    QMovie::stop();
    if (file != fileName())
        setFileName(file);
    if (wasRunning)
        QMovie::start();
}

CSyncUIImg::CSyncUIImg(int frameCount, QObject* parent) : QObject(parent), m_frameCount(frameCount)
{
    m_timer.setInterval(FrameInterval);
    connect(&m_timer, &QTimer::timeout, this, &CSyncUIImg::onTimeout);
}

void CSyncUIImg::start()
{
    m_timer.start();
    m_running = true;
}

void CSyncUIImg::stop()
{
    m_running = false;
    // The next start() begins with frame 0 again.
    m_counter = 0;
    m_timer.stop();
}

void CSyncUIImg::onTimeout()
{
    // With 24 frames and the counter at 23, receivers get frame 23 while the counter is 24, which
    // curPixmap() wraps to picture 0; afterwards the counter itself becomes 0. The counter is
    // advanced before the emit, so a receiver that calls stop() leaves it at 0.
    const int frame = m_counter;
    m_counter = frame + 1;
    // While receivers run, the counter already names the following frame.
    emit sigFrameChanged(frame);
    // A count of 0 would make the remainder a division by zero.
    if (m_frameCount > 0)
        m_counter %= m_frameCount;
}

QPixmap CSyncUIImg::frame(int index) const
{
    // Index 3 of the default series gives "../res/loading/loading03.png"; the number is padded to
    // two digits.
    const QString relative = QStringLiteral("../res/%1%2.png").arg(m_path).arg(index, 2, 10, QLatin1Char('0'));
    return QPixmap(CSyncUI::resolveResource(relative));
}

void CSyncUIImg::onGetIsSyncing(bool& syncing)
{
    syncing = m_running;
}

void CSyncUIImg::onGetCurPixmap(QPixmap& pixmap)
{
    if (m_frameCount > 0)
        pixmap = frame(m_counter % m_frameCount);
}

// 50 percent gives 50 * 80 / 100 = 40 ms. 1 percent would round down to 0, and a timer with
// interval 0 fires on every pass of the event loop, hence the lower bound of 1 ms.
void CSyncUIImg::onSetSpeed(int percent)
{
    // The interval stays set across stop and start, as the GIF engine's speed does.
    m_timer.setInterval(qMax(1, percent * FrameInterval / 100));
}

void CSyncUIImg::onGetIndexPixmap(int index, QPixmap& pixmap)
{
    // An index outside the series leaves the caller's pixmap null.
    if (index >= 0 && index < m_frameCount)
        pixmap = frame(index);
}

void CSyncUIImg::onSetImgFrameCountAndPath(int count, const QString& path)
{
    // Saved first because stop() clears m_running. stop() also resets the counter, so the new
    // series starts at its first picture.
    const bool wasRunning = m_running;
    stop();
    m_frameCount = count;
    m_path = path;
    if (wasRunning)
        start();
}
