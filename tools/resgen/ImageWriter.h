#pragma once

// Writes drawn images to disk: PNG and ICO through Qt's image writers, GIF
// animations by handing the frames to ffmpeg (Qt has no GIF writer).

#include <QImage>
#include <QString>
#include <QVector>

namespace resgen {

class ImageWriter
{
public:
    explicit ImageWriter(QString ffmpegPath);

    // The file's extension chooses the format; GIFs take every frame.
    bool write(const QString& path, const QVector<QImage>& frames, int delayMs, QString* error) const;

private:
    bool writeGif(const QString& path, const QVector<QImage>& frames, int delayMs, QString* error) const;

    QString m_ffmpeg;
};

} // namespace resgen
