#pragma once

// The colours of the image set and the rule that derives the colours of a
// state (hover, press, disable, active, selected) from a normal colour.

#include <QColor>
#include <QString>

namespace resgen {

namespace palette {
inline const QColor ink{0x5B, 0x66, 0x85}; // lines of plain icons
inline const QColor indigo{0x46, 0x52, 0x9D}; // the switch bar
inline const QColor accent{0x2D, 0x8C, 0xF0}; // links and active items
inline const QColor accentDark{0x1B, 0x6C, 0xC9};
inline const QColor muted{0xC3, 0xCA, 0xD6};
// Colours the sources are drawn with; the generator replaces them.
inline const QString sourceInk = QStringLiteral("#243047");
inline const QString sourceAccent = QStringLiteral("#2D8CF0");
} // namespace palette

// A colour by name ("ink", "accent", "white", "red", ...) or "#rrggbb".
QColor namedColor(const QString& name, const QColor& fallback = palette::ink);

bool isLight(const QColor& color);

// Line colour of a plain icon in a state.
QColor stateInk(const QColor& normal, const QString& state);

// Fill colour of a plate (a filled shape behind a white glyph) in a state.
QColor stateFill(const QColor& normal, const QString& state);

} // namespace resgen
