#pragma once

// The application style sheet: a first line with the font size, then
// res/StyleSheet.css with every "../res" made an absolute path. The font
// family of the language is the application font, not part of the sheet:
// a new sheet re-polishes every widget (seconds with six devices' pages),
// a new application font only refreshes each widget's font.

#include <QString>

QString buildStyleSheet();

// Makes family the application font's family, unless it is already.
void applyFontFamily(const QString& family);

// Sets the "fontFamily" setting as the application font's family and the
// sheet on the application, unless the application has that sheet already.
// Run at start-up and after every language change.
void applyStyleSheet();
