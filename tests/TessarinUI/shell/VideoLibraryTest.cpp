// The video conversion library and the FFmpeg libraries it opens (with the
// codec and network libraries they pull in, about 25 MiB resident) are
// mapped when the program first needs a video's picture, not at its start:
// through main's start-up with the demo device, read from /proc/self/maps.

#include "ShownProgram.h"

#include "core/controller/DataCategory.h"
#include "core/device/DeviceGateway.h"
#include "device/CategoryDetailPage.h"
#include "device/DevCategory.h"

#include "support/QtWait.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

#include <gtest/gtest.h>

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

TEST(VideoLibraries, AreMappedWithTheFirstVideoPictureNotAtStart)
{
    ShownProgram program;
    program.addDemoDevice();
    CCategoryPage* page = program.openOnGrid();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(mappedVideoLibraries(), QSet<QString>()) << "mapped before a video was shown";

    // A film's picture, as the grid's thumbnail work reads it: a key frame.
    const QVector<CKvID> movies = page->detailPage()->itemsOf(page->getID() + CKvID(DT_Movies));
    ASSERT_FALSE(movies.isEmpty());
    CKvID picture;
    ASSERT_EQ(getBytesAttr(movies.front(), AttrKey::A_ICON, &picture), 0u);
    EXPECT_GT(picture.size(), 0u);
    EXPECT_EQ(mappedVideoLibraries(), QSet<QString>({QStringLiteral("libClipDecode"), QStringLiteral("libavcodec"),
                                                     QStringLiteral("libavformat"), QStringLiteral("libswscale")}));
}

} // namespace
