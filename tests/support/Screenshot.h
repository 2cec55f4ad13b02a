#pragma once

// Pictures of windows as tests see them: saved under the test's temporary
// folder ("screenshots") and, when TESSARIN_SCREENSHOT_DIR is set, there
// too, so that a person can look at them.

#include <QImage>
#include <QString>

class QWidget;

namespace testsupport {

// Grabs the widget and saves it under fileName; the picture.
QImage saveScreenshot(QWidget* widget, const QString& fileName);

// Distinct colours of the picture (every second pixel), counted up to limit;
// a blank or half-drawn window has few.
int distinctColours(const QImage& image, int limit);

} // namespace testsupport
