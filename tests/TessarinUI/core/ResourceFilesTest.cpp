/*
 * Checks how resource names turn into absolute paths, and how icons, pixmaps and shadow effects
 * are made from them. Each test has a private program folder and writes the images it needs into
 * res. The images differ in side length, so the size of a loaded pixmap tells which file it came
 * from.
 */
#include "ProgramFolder.h"
#include "core/settings/ProgramPaths.h"
#include "core/settings/ResourceFiles.h"

#include <QBuffer>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The buffer writes straight into bytes, so the encoded image is complete once save() returns.
QByteArray pngOfSize(int side, QColor colour = Qt::red)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ResourceFilesTest : public testing::Test
{
protected:
    ProgramFolder program;
};

TEST_F(ResourceFilesTest, PathsPointIntoResBesideTheProgramFolder)
{
    const QString res = program.root() + QStringLiteral("/res");
    EXPECT_EQ(resPath(QStringLiteral("../res/widgets/Selected.png")), res + QStringLiteral("/widgets/Selected.png"));
    // The root goes in front and every "../res" becomes "/res", including the one in the middle,
    // hence the double slash. A name without that exact text, as in the next two cases, is joined
    // to the root with no separator added.
    EXPECT_EQ(resPath(QStringLiteral("../res/a/../res/b.png")), program.root() + QStringLiteral("/res/a//res/b.png"));
    EXPECT_EQ(resPath(QStringLiteral("x.png")), program.root() + QStringLiteral("x.png"));
    EXPECT_EQ(resPath(QStringLiteral("../RES/x.png")), program.root() + QStringLiteral("../RES/x.png"));

    const QString sheet = QStringLiteral(
        "QPushButton{image:url(../res/a.png);} QLabel{border-image:url(../res/b/c.png);}");
    EXPECT_EQ(resolveStyleSheet(sheet),
              QStringLiteral("QPushButton{image:url(%1/a.png);} QLabel{border-image:url(%1/b/c.png);}").arg(res));
}

TEST_F(ResourceFilesTest, APathAtTheRootStaysAsItIs)
{
    // With the program folder at the file system root there is no parent to put in front, so names
    // come back unchanged. The fixture's destructor removes this override too.
    overrideProgramDir(QStringLiteral("/"));
    EXPECT_EQ(resPath(QStringLiteral("../res/x.png")), QStringLiteral("../res/x.png"));
    EXPECT_EQ(resolveStyleSheet(QStringLiteral("url(../res/x.png)")), QStringLiteral("url(../res/x.png)"));
}

TEST_F(ResourceFilesTest, StateImagesAndTheirIcon)
{
    const QString res = program.root() + QStringLiteral("/res");
    // The order of the list matters: makeStateIcon() takes the entries as normal, disabled, hover
    // and pressed.
    EXPECT_EQ(stateImagePaths(QStringLiteral("close"), QStringLiteral("titleBar"), QStringLiteral("png")),
              (QStringList{res + "/titleBar/close.png", res + "/titleBar/close_disable.png",
                           res + "/titleBar/close_hover.png", res + "/titleBar/close_press.png"}));
    // An empty folder name leaves out its path segment, so no double slash appears.
    EXPECT_EQ(stateImagePaths(QStringLiteral("logo"), QString(), QStringLiteral("gif")).first(), res + "/logo.gif");
    EXPECT_TRUE(stateImagePaths(QString(), QStringLiteral("titleBar"), QStringLiteral("png")).isEmpty());
    EXPECT_TRUE(makeStateIcon({}).isNull());

    // Sides 4 to 7 mark the four files. Asking the icon for side 6 in Active mode, for example,
    // must give the _hover image.
    const int sides[] = {4, 5, 6, 7};
    const char* suffixes[] = {"", "_disable", "_hover", "_press"};
    for (int i = 0; i < 4; ++i)
        program.write(QStringLiteral("../res/titleBar/max%1.png").arg(QLatin1String(suffixes[i])), pngOfSize(sides[i]));
    const QIcon icon = makeStateIcon(
        stateImagePaths(QStringLiteral("max"), QStringLiteral("titleBar"), QStringLiteral("png")));
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(icon.pixmap(QSize(sides[i], sides[i]), modes[i]).size(), QSize(sides[i], sides[i])) << i;
    // Only the hover image may be registered for Active; an image filed under the wrong mode would
    // add a size here.
    EXPECT_EQ(icon.availableSizes(QIcon::Active), (QList<QSize>{QSize(6, 6)}));
}

TEST_F(ResourceFilesTest, CheckStateImages)
{
    program.write(QStringLiteral("../res/widgets/Unselected.png"), pngOfSize(1));
    program.write(QStringLiteral("../res/widgets/HalfSelected.png"), pngOfSize(2));
    program.write(QStringLiteral("../res/widgets/Selected.png"), pngOfSize(3));
    // States 0, 1 and 2 stand for unselected, half selected and selected. Values outside that
    // range, such as 5 and -1, fall back to the unselected image with side 1.
    const int expectedSide[] = {1, 2, 3};
    for (int state = 0; state < 3; ++state)
        EXPECT_EQ(checkStatePixmap(state, false).width(), expectedSide[state]);
    EXPECT_EQ(checkStatePixmap(5, false).width(), 1);
    EXPECT_EQ(checkStatePixmap(-1, false).width(), 1);

    // The greyed pixmap keeps its size and changes its colours, so one pixel of the evenly filled
    // image is enough to compare.
    const QImage normal = checkStatePixmap(2, false).toImage();
    const QImage greyed = checkStatePixmap(2, true).toImage();
    ASSERT_EQ(greyed.size(), normal.size());
    EXPECT_NE(greyed.pixel(0, 0), normal.pixel(0, 0));
}

TEST_F(ResourceFilesTest, TrashImageIsLoadedOnceFromTheTableListFolder)
{
    program.write(QStringLiteral("../res/tableList/trash.png"), pngOfSize(4));
    EXPECT_EQ(trashPixmap().width(), 4);
    // The file is replaced by a larger image, yet the width stays 4 because the first load is
    // kept. The test therefore needs to make the first trashPixmap() call of its process.
    program.write(QStringLiteral("../res/tableList/trash.png"), pngOfSize(6));
    EXPECT_EQ(trashPixmap().width(), 4);
}

// One shadow effect per widget: changed and switched off and on, never
// replaced, so that no handler deletes it while Qt walks the widget.
TEST_F(ResourceFilesTest, DropShadowKeepsOneEffectAndSwitchesIt)
{
    // A null widget is accepted and ignored, here and in the two other shadow functions.
    setDropShadow(nullptr, 1, 2, 3, Qt::black);

    QWidget widget;
    setDropShadow(&widget, 1, 2, 8, QColor(10, 20, 30));
    // QPointer turns null when its object is deleted, so the comparisons below notice a replaced
    // effect, even one placed at the same address.
    QPointer<QGraphicsEffect> first = widget.graphicsEffect();
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(first.data());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->offset(), QPointF(1, 2));
    EXPECT_EQ(shadow->blurRadius(), 8);
    EXPECT_EQ(shadow->color(), QColor(10, 20, 30));

    EXPECT_TRUE(hasDropShadow(&widget));

    hideDropShadow(&widget);
    EXPECT_FALSE(hasDropShadow(&widget));
    EXPECT_EQ(widget.graphicsEffect(), first.data()) << "switched off, not deleted";
    hideDropShadow(nullptr);

    // Setting a shadow again must both update the values and switch the hidden effect back on. The
    // raw shadow pointer stays valid only because the effect is reused.
    setDropShadow(&widget, 0, 0, 4, Qt::black);
    EXPECT_EQ(widget.graphicsEffect(), first.data());
    EXPECT_TRUE(hasDropShadow(&widget));
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
    EXPECT_EQ(shadow->blurRadius(), 4);
    EXPECT_EQ(shadow->color(), QColor(Qt::black));
    EXPECT_FALSE(hasDropShadow(nullptr));
}

} // namespace
