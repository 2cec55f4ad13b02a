#pragma once

// The application style sheet: a first line with the font size and the
// configured font family, then res/StyleSheet.css with every "../res" made
// an absolute path.

#include <QString>

// The sheet for a font family and a program folder.
QString buildStyleSheet(const QString& fontFamily, const QString& appDir);

// Builds the sheet from the "fontFamily" setting and sets it on the
// application. Run at start-up and after every language change.
void applyStyleSheet();
