#pragma once

// Resource paths and images. Resources live in the folder res in the parent
// of the program's folder; callers name them "../res/<area>/<name>.<ext>".
// State images of one picture: name.ext, name_disable.ext, name_hover.ext,
// name_press.ext. The image functions run on the GUI thread only.

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

class QWidget;

// Every "../res" made absolute; the path unchanged when the program's folder
// has no parent.
QString resPath(const QString& path);
QString resolveStyleSheet(const QString& styleSheet);

// The plain, "_disable", "_hover" and "_press" paths of one image under
// ../res[/subFolder]; empty for an empty name.
QStringList stateImagePaths(const QString& name, const QString& subFolder, const QString& extension);
// paths[i] becomes the image of mode i (normal, disabled, active, selected).
QIcon makeStateIcon(const QStringList& paths);

// Check-box image of a check state (0 unselected, 1 half, 2 selected, other
// values unselected); greyed when disabled. Loaded once.
QPixmap checkStatePixmap(int checkState, bool disabled);
QIcon appIcon();
// "../res/tableList/trash.png"; loaded once.
QPixmap trashPixmap();

// Shows a drop shadow under widget; nothing for null. The widget keeps one
// shadow effect, made at the first call and only changed and switched on and
// off afterwards: an effect deleted from an event handler (a leave, a hide)
// can be freed while Qt still walks the widget's children.
void setDropShadow(QWidget* widget, int xOffset, int yOffset, int blurRadius, const QColor& color);
// Switches the widget's effect off without deleting it; nothing for null.
void hideDropShadow(QWidget* widget);
// Whether a drop shadow is shown under widget.
bool hasDropShadow(const QWidget* widget);
