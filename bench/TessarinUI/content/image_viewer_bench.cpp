// The photo viewer stepping through 12-megapixel photos against Qt's image
// reader decoding the same bytes:
//   image_viewer_bench [runs] [steps] [photos]      (default 5 runs, 1000 steps, 100 photos)
// A demo device with that many photos of 4032 x 3024 is made first.
// Sides, in one process, interleaved in blocks of 100 steps whose order
// turns from block to block:
//   viewer  ImageViewer over the photo grid's model, stepping next (and
//           back at the ends) with the picture cache cleared before every
//           step; a step ends when the photo is shown. Each step reads the
//           photo from the device library and decodes it for 670 x 520.
//   reader  QImageReader with setScaledSize (the photo fitted into
//           670 x 520) over the same bytes, read from the files beforehand.
// Reported per run: milliseconds per step of each side and their ratio;
// then min / median / max of the ratio over the runs and the machine load.

#include "DataType.h"
#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "content/models/ItemModel.h"
#include "content/views/IconView.h"
#include "content/views/ImageViewer.h"
#include "core/tasks/CoreMetaTypes.h"
#include "support/BenchFigures.h"
#include "support/ProgramEnv.h"
#include "support/TestEnv.h"
#include "widgets/IconButton.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPixmapCache>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using benchfigures::loadAverage;
using benchfigures::median;

constexpr int Device = 1;
constexpr int Block = 100;
const QSize kArea(ImageLabel::AreaWidth, ImageLabel::AreaHeight);

bool makeDevice(const QString& folder, int photos)
{
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/make-demo-device"),
                {folder,
                 QStringLiteral("--index"),
                 QString::number(Device),
                 QStringLiteral("--photos"),
                 QString::number(photos),
                 QStringLiteral("--photo-size"),
                 QStringLiteral("4032x3024"),
                 QStringLiteral("--songs"),
                 QStringLiteral("0"),
                 QStringLiteral("--videos"),
                 QStringLiteral("0"),
                 QStringLiteral("--contacts"),
                 QStringLiteral("0"),
                 QStringLiteral("--notes"),
                 QStringLiteral("0"),
                 QStringLiteral("--bookmarks"),
                 QStringLiteral("0"),
                 QStringLiteral("--threads"),
                 QStringLiteral("0"),
                 QStringLiteral("--attachment-threads"),
                 QStringLiteral("0")});
    return maker.waitForFinished(-1) && maker.exitCode() == 0;
}

QVector<CKvID> photoIds()
{
    const CKvID root = CKvID(Device) + CKvID(DT_Photo);
    DevBridge_LoadCategory(root, CKvID(1070));
    std::list<CKvID> children;
    DevBridge_GetChildren(root, L"", &children, CKvID(0));
    QVector<CKvID> ids;
    for (const CKvID& child : children)
        ids << root + child;
    return ids;
}

// The viewer side: steps through the grid's photos, forth and back.
class ViewerSide
{
public:
    ViewerSide(const QVector<CKvID>& ids)
    {
        m_grid.setRootId(CKvID(Device) + CKvID(DT_Photo));
        m_model = CViewObj::createModel(m_grid.rootId());
        m_grid.setModel(m_model);
        m_model->addItems(ids, false);
        m_viewer = std::make_unique<ImageViewer>(m_grid.rootId(), m_model->index(0, 0), &m_grid);
        m_viewer->show();
        // The first photo, as exec() shows it.
        QPixmapCache::clear();
        step();
    }

    // One step; false when the photo did not show.
    bool step()
    {
        QPixmapCache::clear();
        ImageViewer::BottomArea* buttons = m_viewer->bottomArea();
        if (m_forward && !buttons->nextButton()->isEnabled())
            m_forward = false;
        else if (!m_forward && !buttons->previousButton()->isEnabled())
            m_forward = true;
        (m_forward ? buttons->nextButton() : buttons->previousButton())->click();
        while (m_viewer->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return !m_viewer->imageLabel()->pixmap().isNull();
    }

private:
    CIconView m_grid;
    CItemModel* m_model = nullptr;
    std::unique_ptr<ImageViewer> m_viewer;
    bool m_forward = true;
};

// The reader side: the photo's bytes decoded for the viewer's area.
bool readScaled(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > kArea.width() || size.height() > kArea.height())
        reader.setScaledSize(size.scaled(kArea, Qt::KeepAspectRatio));
    return !reader.read().isNull();
}

} // namespace

int main(int argc, char** argv)
{
    benchenv::ProgramEnv env;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const int steps = argc > 2 ? std::atoi(argv[2]) : 1000;
    const int photos = argc > 3 ? std::atoi(argv[3]) : 100;

    const QString devices = QString::fromStdString(testsupport::makeTempDir("devices").string());
    const QString phone = devices + QStringLiteral("/phone");
    if (!makeDevice(phone, photos)) {
        std::printf("make-demo-device failed\n");
        return 1;
    }
    qputenv("TESSARIN_DEVICES_DIR", devices.toUtf8());
    struct : IKvSink
    {
        int onEvent(const CKvID&, int) override { return 0; }
    } sink;
    devbridgetest::setManualEvents(true);
    if (DevBridge_Init(&sink) != 0)
        return 1;
    devbridgetest::stepEvents();
    const QVector<CKvID> ids = photoIds();
    std::vector<QByteArray> bytes;
    for (const QString& file : QDir(phone + QStringLiteral("/Photos/files")).entryList(QDir::Files, QDir::Name)) {
        QFile photo(phone + QStringLiteral("/Photos/files/") + file);
        if (photo.open(QIODevice::ReadOnly))
            bytes.push_back(photo.readAll());
    }
    if (ids.size() != photos || static_cast<int>(bytes.size()) != photos) {
        std::printf("expected %d photos, found %d ids and %zu files\n", photos, ids.size(), bytes.size());
        return 1;
    }

    std::printf(
        "%d photos of 4032 x 3024 (%.1f MB each on average), %d steps per side and run\n", photos,
        [&] {
            double total = 0;
            for (const QByteArray& b : bytes)
                total += b.size();
            return total / bytes.size() / 1e6;
        }(),
        steps);
    std::printf("machine load before: %s\n", loadAverage().c_str());
    ViewerSide viewer(ids);
    std::vector<double> ratios;
    size_t next = 0;
    for (int run = 0; run < runs; ++run) {
        qint64 viewerNs = 0, readerNs = 0;
        for (int done = 0, block = 0; done < steps; done += Block, ++block) {
            const int count = std::min(Block, steps - done);
            for (int half = 0; half < 2; ++half) {
                const bool viewerTurn = (half == 0) == (block % 2 == 0);
                QElapsedTimer clock;
                clock.start();
                for (int i = 0; i < count; ++i) {
                    const bool ok = viewerTurn ? viewer.step() : readScaled(bytes[next++ % bytes.size()]);
                    if (!ok) {
                        std::printf("a step failed\n");
                        return 1;
                    }
                }
                (viewerTurn ? viewerNs : readerNs) += clock.nsecsElapsed();
            }
        }
        const double viewerMs = viewerNs / 1e6 / steps;
        const double readerMs = readerNs / 1e6 / steps;
        ratios.push_back(viewerMs / readerMs);
        std::printf("run %d: viewer %.2f ms/step, reader %.2f ms/step, ratio %.3f (load %s)\n", run + 1, viewerMs,
                    readerMs, ratios.back(), loadAverage().c_str());
        std::fflush(stdout);
    }
    std::printf("ratio viewer / reader: min %.3f, median %.3f, max %.3f\n",
                *std::min_element(ratios.begin(), ratios.end()), median(ratios),
                *std::max_element(ratios.begin(), ratios.end()));
    std::printf("machine load after: %s\n", loadAverage().c_str());
    DevBridge_Uninit();
    return 0;
}
