/*
 * Sets up the product name, the pictures and a visible parent window before a test body builds its
 * popup. The alert, info and warning pictures are flat and differ in colour, so pictureColour()
 * can tell from one centre pixel which kind a label shows.
 */
#include "PopupFixture.h"

#include "core/settings/ConfigFile.h"

#include <QLabel>

const QColor PopupFixture::alertColour(220, 30, 30);
const QColor PopupFixture::infoColour(30, 30, 220);
const QColor PopupFixture::warningColour(240, 150, 20);

PopupFixture::PopupFixture()
{
    CConfigFile::setValue(QStringLiteral("aboutName"), QStringLiteral("Tessarin"));
    res.addImage(QStringLiteral("titleLogo.png"), Qt::white, 24, 24);
    for (const char* name : {"close", "minimize", "maximize", "restore"})
        res.addStateImages(QStringLiteral("titleBar/") + QLatin1String(name), 30, 30);
    res.addImage(QStringLiteral("widgets/alert.png"), alertColour, 40, 40);
    res.addImage(QStringLiteral("widgets/info.png"), infoColour, 40, 40);
    res.addImage(QStringLiteral("widgets/warnning.png"), warningColour, 40, 40);
    res.addImage(QStringLiteral("warning_b.png"), warningColour, 48, 48);
    res.addImage(QStringLiteral("main/trust_en.png"), Qt::gray, 300, 200);
    res.addImage(QStringLiteral("transfer/passwordProtected.png"), Qt::darkBlue, 96, 96);
    res.addAnimatedGif(QStringLiteral("main/loading_24x24.gif"), {Qt::red, Qt::blue});
    window.resize(600, 400);
    window.show();
}

QColor PopupFixture::pictureColour(const QLabel* label)
{
    const QImage image = label->pixmap(Qt::ReturnByValue).toImage();
    // A label without a picture gives an invalid colour, which equals none of the constants.
    // Otherwise a 40 x 40 picture is sampled at (20, 20).
    if (image.isNull())
        return QColor();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}
