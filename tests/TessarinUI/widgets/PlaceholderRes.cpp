/*
 * Fills a program folder's res directory with generated pictures and points the code under test at
 * it. The PNG helpers end in writeImage(), which encodes in memory, while addAnimatedGif()
 * assembles its bytes by hand for the same folder. usageActions() reads back the log whose path
 * the constructor hands over through the environment.
 */
#include "PlaceholderRes.h"

#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"

#include <QBuffer>
#include <QPainter>

const QColor PlaceholderRes::normal(20, 120, 20);
const QColor PlaceholderRes::disabled(128, 128, 128);
const QColor PlaceholderRes::hover(20, 20, 200);
const QColor PlaceholderRes::press(200, 20, 20);

// usageLog is built from program.root(), so program must stay declared before it in the class. The
// environment variable and the resolver are process-wide and the destructor clears them without
// restoring earlier values, so two instances should not overlap.
PlaceholderRes::PlaceholderRes() : usageLog(program.root() + QStringLiteral("/usage.log"))
{
    program.addSuiteFile("libstatprobe.so");
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", usageLog.toLocal8Bit());
    CSyncUI::setResourceResolver(&resPath);
}

PlaceholderRes::~PlaceholderRes()
{
    CSyncUI::setResourceResolver(nullptr);
    qunsetenv("TESSARIN_FAKE_STATPROBE_LOG");
}

QString PlaceholderRes::resFile(const QString& relative) const
{
    return program.root() + QStringLiteral("/res/") + relative;
}

void PlaceholderRes::writeImage(const QString& relative, const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // This path climbs out with ../ while resFile() starts at root(); both must go on naming the
    // same res folder.
    program.write(QStringLiteral("../res/") + relative, png);
}

void PlaceholderRes::addImage(const QString& relative, const QColor& colour, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    writeImage(relative, image);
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
    for (int i = 0; i < 24; ++i) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        // Red runs from 0 to 230 over the 24 frames, which stays below the limit of 255 and gives
        // no two frames the same colour.
        painter.setBrush(QColor(10 * i, 100, 200));
        painter.drawEllipse(QRect(0, 0, w, h));
        painter.end();
        writeImage(QStringLiteral("loading/loading%1.png").arg(i, 2, 10, QLatin1Char('0')), image);
    }
}

QStringList PlaceholderRes::usageActions() const
{
    // ue_action_set_date(handle, "category", "action", value, count)
    QStringList actions;
    const QString prefix = QStringLiteral("ue_action_set_date(");
    for (const QString& line : QString::fromUtf8(readAll(usageLog)).split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix))
            continue;
        // From ue_action_set_date(1, "a", "b", 2, 3) this drops the closing bracket and the
        // handle, leaving a/b/2/3. A value holding a comma and a space would be split in two.
        QStringList parts = line.mid(prefix.size()).chopped(1).split(QStringLiteral(", "));
        parts.removeFirst();
        for (QString& part : parts)
            part.remove(QLatin1Char('"'));
        actions.append(parts.join(QLatin1Char('/')));
    }
    return actions;
}

namespace {

// LZW codes of 3 bits, least significant bit first. A clear code before every
// pixel keeps the code table (and so the code width) from growing.
QByteArray gifPixels(int count, int index)
{
    // index must be 0 to 3, since 4 and 5 are control codes. For one pixel of index 1 the codes 4,
    // 1, 5 add up to 4 + 8 + 320 = 332, which goes out as the bytes 0x4C and 0x01.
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

// Low byte first, as GIF wants: 300 is 0x012C and goes out as 2C 01.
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
    // Four entries are written whatever the list holds, because the header byte promised that
    // many. Frames past the fourth have no entry and are left out below.
    for (int i = 0; i < 4; ++i) {
        const QColor c = i < frames.size() ? frames.at(i) : QColor(Qt::black);
        gif.append(char(c.red()));
        gif.append(char(c.green()));
        gif.append(char(c.blue()));
    }
    // Loop for ever: sub-block {1, count 0}, then the block terminator.
    gif.append(QByteArray::fromHex("21FF0B") + QByteArray("NETSCAPE2.0") + QByteArray::fromHex("0301000000"));
    for (int f = 0; f < frames.size() && f < 4; ++f) {
        gif.append(QByteArray::fromHex("21F90400020000"
                                       "00")); // 20 ms delay
        gif.append(char(0x2c));
        appendLe16(gif, 0);
        appendLe16(gif, 0);
        appendLe16(gif, w);
        appendLe16(gif, h);
        gif.append(char(0));
        gif.append(char(2)); // LZW minimum code size
        const QByteArray data = gifPixels(w * h, f);
        // A sub-block's length is one byte, so 255 is the limit. A 20 x 20 frame needs 801 codes,
        // or 2403 bits: 301 bytes, in blocks of 255 and 46.
        for (int pos = 0; pos < data.size(); pos += 255) {
            const QByteArray block = data.mid(pos, 255);
            gif.append(char(block.size()));
            gif.append(block);
        }
        gif.append(char(0));
    }
    gif.append(char(0x3b));

    program.write(QStringLiteral("../res/") + relative, gif);
}
