/*
 * Resolves colour names and derives state colours from a normal colour. Lines and fills follow
 * different rules: stateInk swaps a dark ink for a palette colour but leaves a light one alone
 * except when disabled, while stateFill brightens or darkens whatever it is given. States without
 * a rule keep the normal colour.
 */
#include "Palette.h"

#include <QHash>

namespace resgen {

QColor namedColor(const QString& name, const QColor& fallback)
{
    // Built on the first call and then kept. Lookup is case-sensitive, and an unknown name quietly
    // gives the fallback.
    static const QHash<QString, QColor> names = {
        {QStringLiteral("ink"), palette::ink},
        {QStringLiteral("indigo"), palette::indigo},
        {QStringLiteral("accent"), palette::accent},
        {QStringLiteral("muted"), palette::muted},
        {QStringLiteral("white"), QColor(0xFF, 0xFF, 0xFF)},
        {QStringLiteral("lavender"), QColor(0xC2, 0xC2, 0xFF)},
        {QStringLiteral("red"), QColor(0xE5, 0x48, 0x4D)},
        {QStringLiteral("orange"), QColor(0xF5, 0x9E, 0x0B)},
        {QStringLiteral("green"), QColor(0x22, 0xB5, 0x73)},
        {QStringLiteral("blue"), QColor(0x2D, 0x8C, 0xF0)},
        {QStringLiteral("sky"), QColor(0x5A, 0xC7, 0xF9)},
        {QStringLiteral("violet"), QColor(0x7C, 0x80, 0xFF)},
        {QStringLiteral("pink"), QColor(0xEC, 0x5B, 0x9A)},
        {QStringLiteral("teal"), QColor(0x14, 0xB8, 0xA6)},
        {QStringLiteral("amber"), QColor(0xF2, 0xB7, 0x05)},
        {QStringLiteral("slate"), QColor(0x8A, 0x94, 0xA8)},
    };
    if (name.isEmpty())
        return fallback;
    if (name.startsWith(QLatin1Char('#')))
        return QColor(name);
    return names.value(name, fallback);
}

// Lightness is the mean of the largest and smallest channel. Lavender has (255 + 194) / 2 = 224
// and is light; accent has (240 + 45) / 2 = 142 and is not.
bool isLight(const QColor& color)
{
    return color.lightness() > 200;
}

QColor stateInk(const QColor& normal, const QString& state)
{
    if (state == QLatin1String("disable")) {
        QColor faded = normal;
        // Muted grey could look stronger than white on a dark bar, so a light ink fades instead.
        faded.setAlphaF(isLight(normal) ? 0.45 : 1.0);
        return isLight(normal) ? faded : palette::muted;
    }
    if (isLight(normal))
        return normal; // light icons show their state with a plate instead
    if (state == QLatin1String("hover") || state == QLatin1String("active") || state == QLatin1String("selected"))
        return palette::accent;
    if (state == QLatin1String("press"))
        return palette::accentDark;
    return normal;
}

QColor stateFill(const QColor& normal, const QString& state)
{
    if (state == QLatin1String("hover") || state == QLatin1String("active"))
        return normal.lighter(112);
    // The factor divides the brightness: 118 takes accent from 240 to about 203.
    if (state == QLatin1String("press") || state == QLatin1String("selected"))
        return normal.darker(118);
    if (state == QLatin1String("disable"))
        return palette::muted;
    return normal;
}

} // namespace resgen
