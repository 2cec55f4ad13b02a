/*
 * Saves a list of frames under a path whose suffix decides the route. A GIF goes to writeGif,
 * which stores the frames as numbered PNG files in a temporary folder and runs ffmpeg over them;
 * for other suffixes QImageWriter saves the first frame. Both report failure as false plus a
 * message.
 */
#include "ImageWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <utility>

namespace resgen {

ImageWriter::ImageWriter(QString ffmpegPath) : m_ffmpeg(std::move(ffmpegPath))
{
}

bool ImageWriter::write(const QString& path, const QVector<QImage>& frames, int delayMs, QString* error) const
{
    if (frames.isEmpty()) {
        *error = QStringLiteral("no image");
        return false;
    }
    // The image writers do not create folders, so this must come before either route.
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("gif"))
        return writeGif(path, frames, delayMs, error);
    QImageWriter writer(path, suffix.toLatin1());
    if (!writer.write(frames.first())) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

// The delay is handed over as the frame rate 1000/delayMs, 80 ms being 12.5 frames a second, so it
// must be above zero.
bool ImageWriter::writeGif(const QString& path, const QVector<QImage>& frames, int delayMs, QString* error) const
{
    // The folder and its frames vanish when this object goes out of scope, so ffmpeg has to finish
    // before the method returns.
    QTemporaryDir dir;
    if (!dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    for (int i = 0; i < frames.size(); ++i) {
        // Three digits counted from 000 must match the f%03d.png pattern given to ffmpeg.
        if (!frames.at(i).save(dir.filePath(QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'))))) {
            *error = QStringLiteral("cannot write a frame");
            return false;
        }
    }
    // One palette for all frames, with a transparent entry; every pixel that
    // is less than half covered becomes transparent.
    const QStringList arguments = {
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-y"),
        QStringLiteral("-framerate"),
        QStringLiteral("%1/%2").arg(1000).arg(delayMs),
        QStringLiteral("-i"),
        dir.filePath(QStringLiteral("f%03d.png")),
        QStringLiteral("-filter_complex"),
        QStringLiteral("split[a][b];[a]palettegen=reserve_transparent=1:stats_mode=full[p];"
                       "[b][p]paletteuse=dither=none:alpha_threshold=128"),
        QStringLiteral("-loop"),
        QStringLiteral("0"),
        path,
    };
    QProcess ffmpeg;
    // ffmpeg reports on the error channel; merging lets readAll below pick up its message.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(m_ffmpeg, arguments);
    // A program that could not be started also ends here, as does one that runs longer than a
    // minute.
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        *error = QStringLiteral("ffmpeg failed: %1").arg(QString::fromLocal8Bit(ffmpeg.readAll()).trimmed());
        return false;
    }
    return true;
}

} // namespace resgen
