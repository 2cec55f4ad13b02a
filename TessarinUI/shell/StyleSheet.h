#pragma once

// The application style sheet: a first line with the font size and the
// configured font family, then res/StyleSheet.css with every "../res" made
// an absolute path.

#include <QString>

QString buildStyleSheet(const QString& fontFamily);

// Builds the sheet with the "fontFamily" setting and sets it on the
// application, unless the application has that sheet already: setting it
// re-polishes every widget. Run at start-up and after every language change.
void applyStyleSheet();
