/*
 * Checks both engines of CSyncUI, numbered PNG series and a GIF played by QMovie, with pictures
 * written to a temporary folder. The fixture installs a resolver that maps the relative paths
 * CSyncUI asks for into that folder, and takes it out again afterwards. The width of a picture
 * gives its frame number, so a pixmap's width shows which frame was loaded. A Recorder listens to
 * sigFrameChanged; a test waits until enough frames have come in and then compares them with the
 * expected sequence.
 */
#include "core/tasks/SyncUI.h"

#include "support/QtWait.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString g_resRoot; // stands in for the folder above the program's folder

QString resolveInTemp(const QString& relative)
{
    // The "/bin/" part plays the program's folder, so "../res/x.png" becomes res/x.png under the
    // root. cleanPath() works on the text alone, so bin need not exist.
    return QDir::cleanPath(g_resRoot + QStringLiteral("/bin/") + relative);
}

// Frame n of a series is a picture n + 1 pixels wide, to tell frames apart.
void writeSeries(const QString& path, int count)
{
    for (int n = 0; n < count; ++n) {
        // Numbers start at 0 and are padded to two digits: frame 3 of "loading/loading" is
        // ../res/loading/loading03.png.
        const QString file = resolveInTemp(QStringLiteral("../res/%1%2.png").arg(path).arg(n, 2, 10, QLatin1Char('0')));
        // Neither QImage::save() nor QFile creates missing folders.
        QDir().mkpath(QFileInfo(file).absolutePath());
        QImage image(n + 1, 1, QImage::Format_RGB32);
        image.fill(Qt::white);
        // A failed ASSERT returns from this helper only; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(image.save(file));
    }
}

// A 1x1 GIF of two frames that loops forever.
void writeGif(const QString& relative)
{
    static const unsigned char gif[] = {
        'G',  'I',  'F',  '8',  '9',  'a',  1,   0,    1,    0,   0x80, 0,    0,    0,    0,    0,   0xff,
        0xff, 0xff, 0x21, 0xff, 0x0b, 'N',  'E', 'T',  'S',  'C', 'A',  'P',  'E',  '2',  '.',  '0', 3,
        1,    0,    0,    0,    0x21, 0xf9, 4,   0,    2,    0,   0,    0,    0x2c, 0,    0,    0,   0,
        1,    0,    1,    0,    0,    2,    2,   0x44, 0x01, 0,   0x21, 0xf9, 4,    0,    2,    0,   0,
        0,    0x2c, 0,    0,    0,    0,    1,   0,    1,    0,   0,    2,    2,    0x4c, 0x01, 0,   0x3b};
    const QString file = resolveInTemp(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(gif), sizeof gif);
}

class SyncUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_resRoot = QString::fromStdString(testsupport::makeTempDir("res").string());
        CSyncUI::setResourceResolver(&resolveInTemp);
        // The default series: a CSyncUI(false) that is given no other path shows these 24
        // pictures.
        writeSeries(QStringLiteral("loading/loading"), 24);
    }
    void TearDown() override { CSyncUI::setResourceResolver(nullptr); }

    // Collects frame numbers, and the width of curPixmap() seen inside each announcement.
    struct Recorder
    {
        std::vector<int> frames;
        std::vector<int> widthsDuring;
        void attach(CSyncUI& ui)
        {
            // The lambda keeps plain references and has no context object, so the recorder must
            // stay where it is and alive for as long as ui can announce frames.
            QObject::connect(&ui, &CSyncUI::sigFrameChanged, [this, &ui](int frame) {
                frames.push_back(frame);
                widthsDuring.push_back(ui.curPixmap().width());
            });
        }
        bool waitFor(size_t n)
        {
            return testsupport::waitUntil([&] { return frames.size() >= n; });
        }
    };
};

// The expected frame numbers with wrapping: sequence(22, 4, 24) gives 22, 23, 0, 1.
std::vector<int> sequence(int from, int count, int modulo)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back((from + i) % modulo);
    return out;
}

} // namespace

TEST_F(SyncUITest, PictureFramesRunInOrderAndWrap)
{
    CSyncUI ui(false);
    ui.setSpeed(2); // 1 ms per frame; order, not pace, is under test
    Recorder rec;
    rec.attach(ui);
    EXPECT_FALSE(ui.isSyncing());
    ui.start();
    EXPECT_TRUE(ui.isSyncing());
    // 26 is two more than the series holds, so the wrap from 23 to 0 is covered.
    ASSERT_TRUE(rec.waitFor(26));
    ui.stop();
    EXPECT_FALSE(ui.isSyncing());
    // More frames may arrive before stop() takes effect on the count; the surplus is cut off so
    // that the lengths match.
    rec.frames.resize(26);
    EXPECT_EQ(rec.frames, sequence(0, 26, 24));
    // While a frame is announced, the current picture is already the next one.
    for (size_t i = 0; i < 26; ++i)
        EXPECT_EQ(rec.widthsDuring[i], (rec.frames[i] + 1) % 24 + 1);

    rec.frames.clear();
    ui.start();
    ASSERT_TRUE(rec.waitFor(3));
    ui.stop();
    EXPECT_EQ(std::vector<int>(rec.frames.begin(), rec.frames.begin() + 3), sequence(0, 3, 24))
        << "a restart begins at 0";
}

TEST_F(SyncUITest, ANewSeriesRestartsARunningAnimation)
{
    writeSeries(QStringLiteral("transfer/transferring/transfer"), 40);
    CSyncUI ui(false);
    ui.setSpeed(2);
    Recorder rec;
    rec.attach(ui);
    ui.start();
    ASSERT_TRUE(rec.waitFor(5));
    // Both lists are cleared together, since widthsDuring[i] belongs to frames[i].
    rec.frames.clear();
    rec.widthsDuring.clear();
    // No start() follows: the running animation has to carry on with the new series from frame 0.
    ui.setImgFrameCountAndPath(40, QStringLiteral("transfer/transferring/transfer"));
    EXPECT_TRUE(ui.isSyncing());
    ASSERT_TRUE(rec.waitFor(41));
    ui.stop();
    rec.frames.resize(41);
    EXPECT_EQ(rec.frames, sequence(0, 41, 40));
    // While frame 30 is announced, picture 31 is current and 32 pixels wide. The old series of 24
    // has no such picture.
    EXPECT_EQ(rec.widthsDuring[30], 32);
}

TEST_F(SyncUITest, IndexPixmapOnlyInsideTheSeries)
{
    CSyncUI ui(false);
    struct Case
    {
        int index;
        int width; // 0: empty pixmap
    };
    // The indexes sit on both sides of each end of the 24 pictures; an empty pixmap has width 0.
    for (const Case& c : {Case{-1, 0}, Case{0, 1}, Case{23, 24}, Case{24, 0}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(ui.indexPixmap(c.index).width(), c.width);
    }
    EXPECT_EQ(ui.curPixmap().width(), 1) << "frame 0 before the start";
    CSyncUI gif(true);
    EXPECT_TRUE(gif.indexPixmap(0).isNull()) << "only the picture engine answers";
}

TEST_F(SyncUITest, GifEngineKeepsItsStateAcrossANewFile)
{
    // Written before the CSyncUI below is built, because its engine is expected to be valid
    // straight after construction.
    writeGif(QStringLiteral("../res/main/loading_24x24.gif"));
    writeGif(QStringLiteral("../res/main/other.gif"));
    const QString other = resolveInTemp(QStringLiteral("../res/main/other.gif"));

    CSyncUI ui(true);
    ASSERT_TRUE(ui.gifEngine()->isValid());
    ui.setGif(other);
    EXPECT_FALSE(ui.isSyncing()) << "a stopped animation stays stopped";
    EXPECT_EQ(ui.gifEngine()->fileName(), other);

    std::vector<int> frames;
    QObject::connect(&ui, &CSyncUI::sigFrameChanged, [&](int f) { frames.push_back(f); });
    ui.start();
    EXPECT_TRUE(ui.isSyncing());
    ui.setGif(resolveInTemp(QStringLiteral("../res/main/loading_24x24.gif")));
    EXPECT_TRUE(ui.isSyncing()) << "a running animation keeps running with the new file";
    ASSERT_TRUE(testsupport::waitUntil([&] { return frames.size() >= 3; }));
    EXPECT_FALSE(ui.curPixmap().isNull());
}

TEST_F(SyncUITest, DestroyingARunningAnimationStopsAndFreesItsEngine)
{
    writeGif(QStringLiteral("../res/main/loading_24x24.gif"));
    auto* ui = new CSyncUI(true);
    QPointer<QMovie> engine = ui->gifEngine();
    ui->start();
    ASSERT_EQ(engine->state(), QMovie::Running);
    bool stopped = false;
    // The slot runs directly inside the delete, so stopped shows that the engine left the Running
    // state before it was freed.
    QObject::connect(engine, &QMovie::stateChanged, [&](QMovie::MovieState s) { stopped = s == QMovie::NotRunning; });
    delete ui;
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(engine.isNull());
}
