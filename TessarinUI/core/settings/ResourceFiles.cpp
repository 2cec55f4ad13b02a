/*
 * Turns "../res" names into absolute paths and builds the icons, pixmaps and shadows of the user
 * interface. The path functions ask programDir() on each call and so follow an override at once,
 * while pixmaps held in function statics stay as first loaded. stateImagePaths() and
 * makeStateIcon() are linked by list position alone. The shadow functions keep their state in the
 * widget's own graphics effect.
 */
#include "core/settings/ResourceFiles.h"

#include "core/settings/ProgramPaths.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QWidget>

#include <array>

namespace {

const QString kRelativeRes = QStringLiteral("../res");

// The absolute parent of the program's folder, or nothing at a root.
bool programParent(QString* parent)
{
    QDir dir(programDir());
    if (!dir.cdUp())
        return false;
    *parent = dir.absolutePath();
    return true;
}

} // namespace

QString resPath(const QString& path)
{
    QString parent;
    if (!programParent(&parent))
        return path;
    // The parent goes in front of the whole text, so path has to start with "../res": with the
    // program in /opt/app/bin, "../res/a.png" becomes /opt/app/res/a.png.
    return parent + QString(path).replace(kRelativeRes, QStringLiteral("/res"));
}

QString resolveStyleSheet(const QString& styleSheet)
{
    QString parent;
    if (!programParent(&parent))
        return styleSheet;
    // Here the parent goes into each match instead, since a style sheet can name several images
    // among its rules.
    return QString(styleSheet).replace(kRelativeRes, parent + QStringLiteral("/res"));
}

QStringList stateImagePaths(const QString& name, const QString& subFolder, const QString& extension)
{
    if (name.isEmpty())
        return {};
    QString folder = kRelativeRes;
    if (!subFolder.isEmpty())
        folder += QLatin1Char('/') + subFolder;
    QStringList paths;
    // This order must match kModes in makeStateIcon, which pairs paths and modes by index.
    for (const char* suffix : {"", "_disable", "_hover", "_press"})
        paths << resPath(folder + QLatin1Char('/') + name + QLatin1String(suffix) + QLatin1Char('.') + extension);
    return paths;
}

QIcon makeStateIcon(const QStringList& paths)
{
    static constexpr std::array<QIcon::Mode, 4> kModes{QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    QIcon icon;
    // Paths after the fourth are ignored; with fewer, QIcon derives the remaining modes from the
    // images it has.
    for (int i = 0; i < paths.size() && i < static_cast<int>(kModes.size()); ++i)
        icon.addPixmap(QPixmap(paths[i]), kModes[static_cast<std::size_t>(i)], QIcon::Off);
    return icon;
}

QPixmap checkStatePixmap(int checkState, bool disabled)
{
    static const std::array<QPixmap, 3> kImages{QPixmap(resPath(QStringLiteral("../res/widgets/Unselected.png"))),
                                                QPixmap(resPath(QStringLiteral("../res/widgets/HalfSelected.png"))),
                                                QPixmap(resPath(QStringLiteral("../res/widgets/Selected.png")))};
    const QPixmap& image = kImages[checkState >= 0 && checkState <= 2 ? static_cast<std::size_t>(checkState) : 0];
    if (!disabled)
        return image;
    // QIcon produces the greyed look, so no separate disabled image file is needed.
    return QIcon(image).pixmap(image.size(), QIcon::Disabled, QIcon::Off);
}

QIcon appIcon()
{
    return QIcon(resPath(QStringLiteral("../res/tessarin.ico")));
}

QPixmap trashPixmap()
{
    static const QPixmap kImage(resPath(QStringLiteral("../res/tableList/trash.png")));
    return kImage;
}

void setDropShadow(QWidget* widget, int xOffset, int yOffset, int blurRadius, const QColor& color)
{
    if (!widget)
        return;
    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect());
    // The cast also gives null for an effect of another kind; setGraphicsEffect then deletes that
    // one and the widget takes ownership of the shadow.
    if (!shadow) {
        shadow = new QGraphicsDropShadowEffect(widget);
        widget->setGraphicsEffect(shadow);
    }
    shadow->setBlurRadius(blurRadius);
    shadow->setXOffset(xOffset);
    shadow->setYOffset(yOffset);
    shadow->setColor(color);
    // Needed because hideDropShadow may have switched the kept effect off.
    shadow->setEnabled(true);
}

void hideDropShadow(QWidget* widget)
{
    if (QGraphicsEffect* effect = widget ? widget->graphicsEffect() : nullptr)
        effect->setEnabled(false);
}

bool hasDropShadow(const QWidget* widget)
{
    const auto* shadow = widget ? qobject_cast<QGraphicsDropShadowEffect*>(widget->graphicsEffect()) : nullptr;
    return shadow && shadow->isEnabled();
}
