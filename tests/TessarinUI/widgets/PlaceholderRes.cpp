#include "PlaceholderRes.h"

#include "ProgramPaths.h"
#include "ResourceFiles.h"
#include "SyncUI.h"
#include "support/ChildProcess.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImage>
#include <QPainter>

const QColor PlaceholderRes::normal(20, 120, 20);
const QColor PlaceholderRes::disabled(128, 128, 128);
const QColor PlaceholderRes::hover(20, 20, 200);
const QColor PlaceholderRes::press(200, 20, 20);

PlaceholderRes::PlaceholderRes()
    : m_root(QString::fromStdString(testsupport::makeTempDir("app").string()))
{
    QDir(m_root).mkpath(QStringLiteral("bin"));
    QDir(m_root).mkpath(QStringLiteral("res"));
    QFile::link(QString::fromStdString(testsupport::suiteProgram("libstatprobe.so").string()),
                m_root + QStringLiteral("/bin/libstatprobe.so"));
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", (m_root + QStringLiteral("/usage.log")).toLocal8Bit());
    overrideProgramDir(m_root + QStringLiteral("/bin"));
    CSyncUI::setResourceResolver(&resPath);
}

PlaceholderRes::~PlaceholderRes()
{
    CSyncUI::setResourceResolver(nullptr);
    overrideProgramDir(QString());
    qunsetenv("TESSARIN_FAKE_STATPROBE_LOG");
}

QStringList PlaceholderRes::usageActions() const
{
    // ue_action_set_date(handle, "category", "action", value, count)
    QStringList actions;
    QFile log(m_root + QStringLiteral("/usage.log"));
    if (!log.open(QIODevice::ReadOnly))
        return actions;
    const QString prefix = QStringLiteral("ue_action_set_date(");
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        QStringList parts = line.mid(prefix.size()).chopped(1).split(QStringLiteral(", "));
        parts.removeFirst();
        for (QString& part : parts)
            part.remove(QLatin1Char('"'));
        actions.append(parts.join(QLatin1Char('/')));
    }
    return actions;
}

QString PlaceholderRes::resFile(const QString& relative) const
{
    return m_root + QStringLiteral("/res/") + relative;
}

void PlaceholderRes::addImage(const QString& relative, const QColor& colour, int w, int h)
{
    const QString file = resFile(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(file);
}

void PlaceholderRes::addStateImages(const QString& stem, int w, int h)
{
    addImage(stem + QStringLiteral(".png"), normal, w, h);
    addImage(stem + QStringLiteral("_disable.png"), disabled, w, h);
    addImage(stem + QStringLiteral("_hover.png"), hover, w, h);
    addImage(stem + QStringLiteral("_press.png"), press, w, h);
}

void PlaceholderRes::addLoadingFrames(int w, int h)
{
    QDir().mkpath(resFile(QStringLiteral("loading")));
    for (int i = 0; i < 24; ++i) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(10 * i, 100, 200));
        painter.drawEllipse(QRect(0, 0, w, h));
        painter.end();
        image.save(resFile(QStringLiteral("loading/loading%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    }
}

namespace {

// LZW codes of 3 bits, least significant bit first. A clear code before every
// pixel keeps the code table (and so the code width) from growing.
QByteArray gifPixels(int count, int index)
{
    QByteArray bytes;
    quint32 buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= quint32(code) << bits;
        bits += 3;
        while (bits >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < count; ++i) {
        put(4); // clear
        put(index);
    }
    put(5); // end of information
    if (bits > 0)
        bytes.append(char(buffer & 0xff));
    return bytes;
}

void appendLe16(QByteArray& out, int value)
{
    out.append(char(value & 0xff));
    out.append(char((value >> 8) & 0xff));
}

} // namespace

void PlaceholderRes::addAnimatedGif(const QString& relative, const QList<QColor>& frames, int w, int h)
{
    QByteArray gif("GIF89a");
    appendLe16(gif, w);
    appendLe16(gif, h);
    gif.append(char(0x81)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < frames.size() ? frames.at(i) : QColor(Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    // Loop for ever: sub-block {1, count 0}, then the block terminator.
    gif.append(QByteArray::fromHex("21FF0B") + QByteArray("NETSCAPE2.0") + QByteArray::fromHex("0301000000"));
    for (int f = 0; f < frames.size() && f < 4; ++f) {
        gif.append(QByteArray::fromHex("21F90400020000" "00")); // 20 ms delay
        gif.append(char(0x2c));
        appendLe16(gif, 0);
        appendLe16(gif, 0);
        appendLe16(gif, w);
        appendLe16(gif, h);
        gif.append(char(0));
        gif.append(char(2)); // LZW minimum code size
        const QByteArray data = gifPixels(w * h, f);
        for (int pos = 0; pos < data.size(); pos += 255) {
            const QByteArray block = data.mid(pos, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));

    const QString file = resFile(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(gif);
}
