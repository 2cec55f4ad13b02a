// The built res/ folder: every image the program names exists, reads as a
// valid image of the size the image list gives, and the list holds nothing
// the program does not name.

#include "ResourceManifest.h"
#include "ResourceNames.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QDir resDir(QStringLiteral(TESSARIN_RES_DIR));

// The image list is read from the source tree, while the images it describes are opened from
// resDir, so a change to the list shows up here as soon as it is saved, whatever state the built
// images are in.
QString manifestPath()
{
    return QStringLiteral(TESSARIN_SOURCE_DIR "/res/src/manifest.txt");
}

// Keyed by expanded path. QMap::insert replaces an earlier value, so a path listed twice keeps its
// last entry. Read errors are reported with EXPECT because the ASSERT macros need a function
// returning void; the caller then goes on with whatever entries came back.
QMap<QString, resgen::ResourceEntry> manifestByPath()
{
    const resgen::ManifestResult manifest = resgen::readManifest(manifestPath());
    EXPECT_TRUE(manifest.error.isEmpty()) << manifest.error.toStdString();
    QMap<QString, resgen::ResourceEntry> entries;
    for (const resgen::ResourceEntry& entry : manifest.entries)
        entries.insert(entry.path, entry);
    return entries;
}

// Site buttons of the video download page take their icon from the
// lower-cased site names in config.ini.
QStringList siteIconNames()
{
    // A comma-separated INI value comes back as a string list, so a site "Example" yields
    // "downloadVideo/example.png". If the key is absent the list is empty and no site icon is
    // checked.
    const QSettings config(QStringLiteral(TESSARIN_BIN_DIR "/config.ini"), QSettings::IniFormat);
    QStringList names;
    for (const QString& site : config.value(QStringLiteral("main/videoSites")).toStringList())
        names << QStringLiteral("downloadVideo/%1.png").arg(site.toLower());
    return names;
}

// Names are joined without removing duplicates, which the uniqueness check in
// ImageListHoldsOnlyNamesTheProgramUses depends on.
QStringList allNames()
{
    return programResourceNames() + siteIconNames();
}

// A missing or undecodable file gives a null image instead of a failure. Its size is 0 x 0, so the
// size comparisons below fail on it, and two null images compare equal, so the EXPECT_NE checks
// fail when both files are unreadable.
QImage readImage(const QString& relative)
{
    QImageReader reader(resDir.filePath(relative));
    return reader.read();
}

} // namespace

TEST(ResourceFiles, EveryNameTheProgramUsesIsAValidImageOfTheListedSize)
{
    const auto entries = manifestByPath();
    const QStringList names = allNames();
    // Keeps the loop from passing with few or no names to look at.
    ASSERT_GT(names.size(), 400);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Must come before entries.value(name), which would return a default entry for an unknown
        // path. A failed ASSERT ends the whole test, so names after the first missing one are not
        // examined.
        ASSERT_TRUE(entries.contains(name)) << "not in the image list";
        QImageReader reader(resDir.filePath(name));
        ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
        // Asked before read(), while the reader still stands at the image. The format is
        // recognised from the data, so PNG data stored under a .gif name fails here.
        EXPECT_EQ(QString::fromLatin1(reader.format()), QFileInfo(name).suffix().toLower());
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), entries.value(name).size);
        // Images at least 400 pixels wide may be opaque, such as the 700-pixel main/startup.png.
        // The check looks at the pixel format, not at whether some pixel is really transparent.
        EXPECT_TRUE(image.hasAlphaChannel() || image.width() >= 400) << "small images must be transparent";
    }
}

TEST(ResourceFiles, ImageListHoldsOnlyNamesTheProgramUses)
{
    const QStringList names = allNames();
    const QSet<QString> used(names.begin(), names.end());
    // The set drops repeats, so the sizes agree only when no name occurs twice, for example
    // through two overlapping patterns.
    EXPECT_EQ(used.size(), names.size()) << "a name is listed twice";
    for (const QString& listed : manifestByPath().keys())
        EXPECT_TRUE(used.contains(listed)) << listed.toStdString();
}

TEST(ResourceFiles, GifsAreAnimatedAndLoop)
{
    for (const QString& name : allNames()) {
        if (!name.endsWith(QLatin1String(".gif")))
            continue;
        SCOPED_TRACE(name.toStdString());
        QImageReader reader(resDir.filePath(name));
        EXPECT_GT(reader.imageCount(), 5);
        // Qt reports -1 for endless looping; 0 would mean a single run.
        EXPECT_EQ(reader.loopCount(), -1) << "plays forever";
        EXPECT_GT(reader.nextImageDelay(), 0);
    }
}

TEST(ResourceFiles, StateVariantsDifferFromTheirNormalImage)
{
    // The lazy first group stops before the state suffix: "titleBar/close_hover.png" gives
    // "titleBar/close", and "transfer/tr_openPathHover.png" gives "transfer/tr_openPath". Suffixes
    // such as _active and _selected are not matched and so not compared.
    static const QRegularExpression variant(QStringLiteral("^(.*?)(_hover|_press|_disable|Hover)\\.png$"));
    int compared = 0;
    for (const QString& name : allNames()) {
        const auto match = variant.match(name);
        if (!match.hasMatch())
            continue;
        QString normal = match.captured(1) + QStringLiteral(".png");
        // The plain name wins over the _normal one. "tableList/delete_hover.png" is compared with
        // tableList/delete.png if that exists, while "topicons/add_hover.png" falls back to
        // topicons/add_normal.png when there is no topicons/add.png.
        if (!resDir.exists(normal))
            normal = match.captured(1) + QStringLiteral("_normal.png");
        if (!resDir.exists(normal))
            continue;
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(readImage(name), readImage(normal));
        ++compared;
    }
    // Variants without a normal image are skipped silently, so this lower bound catches a naming
    // change that would leave little to compare.
    EXPECT_GT(compared, 80);
}

// Sizes the layouts are built around.
TEST(ResourceFiles, ImagesFitTheLayoutsThatShowThem)
{
    EXPECT_EQ(readImage(QStringLiteral("main/startup.png")).size(), QSize(700, 490));
    // The switch bar takes its height from its background: 54-pixel buttons
    // above an arrow marker.
    EXPECT_GE(readImage(QStringLiteral("main/titlebar_bg.png")).height(),
              54 + readImage(QStringLiteral("main/arrow.png")).height());
    // Small category buttons are 110 x 150 with a 40-pixel band for the name.
    for (const char* name : {"app_stores", "podcasts", "messages", "contacts", "mores"})
        EXPECT_EQ(readImage(QStringLiteral("categoryIcon/%1.png").arg(QLatin1String(name))).size(), QSize(110, 150));
    for (const char* name : {"audio_h", "video_h", "graphic_h"})
        EXPECT_EQ(readImage(QStringLiteral("categoryIcon/%1.png").arg(QLatin1String(name))).size(), QSize(280, 280));
    // Frame 00 sets the size the other frames must share, so the spinner does not jump while it
    // plays.
    const QSize frame = readImage(QStringLiteral("loading/loading00.png")).size();
    for (const QString& name : resgen::expandPath(QStringLiteral("loading/loading[00-23].png")))
        EXPECT_EQ(readImage(name).size(), frame) << name.toStdString();
    for (const QString& name : resgen::expandPath(QStringLiteral("transfer/transferring/transfer[00-39].png")))
        EXPECT_EQ(readImage(name).size(), QSize(40, 40)) << name.toStdString();
    // Folder and file prefix vary together inside one pair of braces, giving four paths such as
    // transfer/audio_complete/audio0007.png, the last frame of each completion animation.
    for (const QString& name : resgen::expandPath(QStringLiteral(
             "transfer/{photo_complete/photo,audio_complete/audio,vide_complete/video,other_complete/other}0007.png")))
        EXPECT_EQ(readImage(name).size(), QSize(28, 28)) << name.toStdString();
    EXPECT_GE(readImage(QStringLiteral("main/AboutLogo.png")).width(), 80);
}

TEST(ResourceFiles, AnimationFramesChangeFromFrameToFrame)
{
    for (const QString& pattern :
         {QStringLiteral("loading/loading[00-23].png"), QStringLiteral("transfer/transferring/transfer[00-39].png"),
          QStringLiteral("transfer/photo_complete/photo00[00-07].png")}) {
        const QStringList frames = resgen::expandPath(pattern);
        // Compares neighbours, 00 with 01 up to 22 with 23 for the spinner. The last frame is not
        // compared with the first, where the animation wraps round.
        for (int i = 1; i < frames.size(); ++i)
            EXPECT_NE(readImage(frames.at(i - 1)), readImage(frames.at(i))) << frames.at(i).toStdString();
    }
}

TEST(ResourceFiles, StyleSheetNamesOnlyExistingImages)
{
    QFile file(resDir.filePath(QStringLiteral("StyleSheet.css")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString sheet = QString::fromUtf8(file.readAll());
    // Captures the path below res/: "url(../res/widgets/dropdown.png)" gives
    // "widgets/dropdown.png". The pattern expects unquoted URLs.
    static const QRegularExpression url(QStringLiteral("url\\(\\.\\./res/([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(sheet); it.hasNext(); ++count) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(resDir.exists(name)) << name.toStdString();
    }
    EXPECT_GT(count, 5);
    // Compares totals, not nesting, which is enough to notice a block left open or closed twice.
    EXPECT_EQ(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));
}

// The trust pictures show the device's button word in each language; the
// Japanese and Chinese ones need the CJK font that build.sh installs.
TEST(ResourceFiles, TrustPicturesCarryTheirWordInEveryLanguage)
{
    for (const char* family : {"Noto Sans CJK JP", "Noto Sans CJK TC"}) {
        const QFont font(QString::fromLatin1(family));
        // QFont accepts any family name and Qt substitutes another font silently; QFontInfo tells
        // which family was really matched.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(family)) << "fonts-noto-cjk is not installed";
        EXPECT_TRUE(QFontMetrics(font).inFont(QChar(0x4FE1))) << family; // 信
    }
    const QMap<QString, resgen::ResourceEntry> entries = manifestByPath();
    for (const char* code : {"en", "ja", "de", "fr", "pt", "es", "it", "zh_TW", "nl"}) {
        const QString path = QStringLiteral("main/trust_%1.png").arg(QLatin1String(code));
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(entries.value(path).option(QStringLiteral("label")).isEmpty());
        // The word is written in the accent colour below the phone's button.
        const QImage picture = QImage(resDir.filePath(path)).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(picture.isNull());
        int ink = 0;
        for (int y = 140; y < 162; ++y) {
            for (int x = 100; x < 200; ++x) {
                const QRgb p = picture.pixel(x, y);
                // Adds 1 for a strongly blue pixel with little red. White fails on red and black
                // on blue, so neither counts. More than 40 of the 100 x 22 = 2200 pixels in the
                // window must qualify.
                ink += qBlue(p) > 200 && qRed(p) < 120;
            }
        }
        EXPECT_GT(ink, 40);
    }
}
