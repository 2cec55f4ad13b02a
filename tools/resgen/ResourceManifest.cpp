/*
 * Parses a line-based manifest into one entry per image file. A line holds path, size, recipe,
 * source and key=value options; a brace group in the path makes one entry per alternative, and a
 * number range then makes one per frame. Source and options may carry a group of their own, which
 * pick deals out in step with the path's. Parsing stops at the first bad line with the earlier
 * entries still in the result, so the error must be checked before they are used.
 */
#include "ResourceManifest.h"

#include <QFile>
#include <QRegularExpression>

namespace resgen {

namespace {

// A start of -1 means no group was found. The length counts both braces, so replacing that stretch
// removes the whole group.
struct Group
{
    int start = -1;
    int length = 0;
    QStringList items;
};

// Finds the first group only, without nesting. In "a{x,y}b" it starts at 1, is 5 long and has the
// items x and y.
Group findGroup(const QString& text)
{
    Group group;
    const int open = text.indexOf(QLatin1Char('{'));
    if (open < 0)
        return group;
    const int close = text.indexOf(QLatin1Char('}'), open);
    if (close < 0)
        return group;
    group.start = open;
    group.length = close - open + 1;
    // Empty items are kept, so "{,_hover}" yields the plain name as well as the hover one.
    group.items = text.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    return group;
}

struct Range
{
    int start = -1;
    int length = 0;
    int first = 0;
    int last = 0;
    int width = 0;
};

Range findRange(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\[(\\d+)-(\\d+)\\]"));
    Range range;
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return range;
    range.start = match.capturedStart();
    range.length = match.capturedLength();
    range.first = match.captured(1).toInt();
    range.last = match.captured(2).toInt();
    // The first number sets the padding: [01-12] counts 01, 02 and so on, [8-12] goes 8, 9, 10.
    range.width = match.captured(1).size();
    return range;
}

// Deals out a value only if all of it is one group with as many items as the path has
// alternatives. With two, "{red,blue}" gives red to the first; with three, each gets the text
// unchanged.
QString pick(const QString& value, int index, int count)
{
    const Group group = findGroup(value);
    if (group.start != 0 || group.length != value.size() || group.items.size() != count)
        return value;
    return group.items.at(index);
}

} // namespace

// A missing key reads as empty text, which is no number, so it takes the fallback just as a
// malformed value does.
int ResourceEntry::intOption(const QString& key, int fallback) const
{
    bool ok = false;
    const int value = options.value(key).toInt(&ok);
    return ok ? value : fallback;
}

// Expands a path by the same steps as parseManifest, in the same order, and the two must stay
// alike. A range that runs backwards gives no path here, where the parser reports an error.
QStringList expandPath(const QString& pattern)
{
    const Group group = findGroup(pattern);
    const QStringList alternatives = group.start < 0 ? QStringList{QString()} : group.items;
    QStringList paths;
    for (const QString& alternative : alternatives) {
        QString path = pattern;
        if (group.start >= 0)
            path.replace(group.start, group.length, alternative);
        // This shortens the text, so it has to come after the group's position was used and before
        // findRange measures the range.
        path.replace(QStringLiteral("%20"), QStringLiteral(" "));
        const Range range = findRange(path);
        if (range.start < 0) {
            paths.append(path);
            continue;
        }
        for (int f = range.first; f <= range.last; ++f)
            paths.append(QString(path).replace(range.start, range.length,
                                               QStringLiteral("%1").arg(f, range.width, 10, QLatin1Char('0'))));
    }
    return paths;
}

// Case-sensitive, and empty when no ending fits, which parseManifest reads as normal.
QString stateFromSuffix(const QString& text)
{
    static const struct
    {
        const char* suffix;
        const char* state;
    } table[] = {
        {"_hover", "hover"},   {"Hover", "hover"},    {"_press", "press"},       {"_disable", "disable"},
        {"_normal", "normal"}, {"_active", "active"}, {"_selected", "selected"},
    };
    for (const auto& row : table) {
        if (text.endsWith(QLatin1String(row.suffix)))
            return QLatin1String(row.state);
    }
    return QString();
}

ManifestResult parseManifest(const QString& text)
{
    ManifestResult result;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        // Trimming also takes off the carriage return of a Windows line end.
        const QString line = lines.at(n).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Any run of blanks separates fields, so a path has to write its spaces as %20.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // Returns a copy of the result with the error set; n counts from 0, the message from 1.
        const auto fail = [&](const QString& why) {
            result.error = QStringLiteral("line %1: %2").arg(n + 1).arg(why);
            return result;
        };
        if (fields.size() < 4)
            return fail(QStringLiteral("expected path, size, recipe and source"));
        const QStringList dims = fields.at(1).split(QLatin1Char('x'));
        bool okW = false, okH = false;
        // value() gives empty text for a missing part, so "24" fails the check below instead of
        // reading past the list. Zero and negative sides are refused there too.
        const QSize size(dims.value(0).toInt(&okW), dims.value(1).toInt(&okH));
        if (dims.size() != 2 || !okW || !okH || size.isEmpty())
            return fail(QStringLiteral("bad size '%1'").arg(fields.at(1)));
        QMap<QString, QString> options;
        for (int i = 4; i < fields.size(); ++i) {
            const int eq = fields.at(i).indexOf(QLatin1Char('='));
            // Refuses both a missing equals sign and an empty key. The first sign splits, so a
            // value may contain more of them; a repeated key keeps its last value.
            if (eq <= 0)
                return fail(QStringLiteral("bad option '%1'").arg(fields.at(i)));
            options.insert(fields.at(i).left(eq), fields.at(i).mid(eq + 1));
        }

        const QString pattern = fields.at(0);
        const Group group = findGroup(pattern);
        const int alternatives = group.start < 0 ? 1 : group.items.size();
        for (int a = 0; a < alternatives; ++a) {
            QString path = pattern;
            QString alternative;
            if (group.start >= 0) {
                alternative = group.items.at(a);
                path.replace(group.start, group.length, alternative);
            }
            ResourceEntry entry;
            entry.size = size;
            entry.recipe = fields.at(2);
            entry.source = pick(fields.at(3), a, alternatives);
            entry.line = n + 1;
            for (auto it = options.cbegin(); it != options.cend(); ++it)
                entry.options.insert(it.key(), pick(it.value(), a, alternatives));
            // The ending is looked for in the alternative, not in the whole path:
            // "ok{,_hover}.png" gives normal and hover, while a plain "ok_hover.png" stays normal.
            // A state option overrides both.
            const QString named = stateFromSuffix(alternative);
            entry.state = entry.options.value(QStringLiteral("state"),
                                              named.isEmpty() ? QStringLiteral("normal") : named);

            path.replace(QStringLiteral("%20"), QStringLiteral(" "));
            const Range range = findRange(path);
            if (range.start < 0) {
                entry.path = path;
                result.entries.append(entry);
                continue;
            }
            if (range.last < range.first)
                return fail(QStringLiteral("empty frame range"));
            entry.frameCount = range.last - range.first + 1;
            for (int f = range.first; f <= range.last; ++f) {
                ResourceEntry frame = entry;
                // Frames count from 0 whatever the file numbers are, so [01-12] gives frames 0 to
                // 11 of 12.
                frame.frame = f - range.first;
                frame.path = QString(path).replace(range.start, range.length,
                                                   QStringLiteral("%1").arg(f, range.width, 10, QLatin1Char('0')));
                result.entries.append(frame);
            }
        }
    }
    return result;
}

ManifestResult readManifest(const QString& filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ManifestResult result;
        result.error = QStringLiteral("cannot read %1").arg(filePath);
        return result;
    }
    return parseManifest(QString::fromUtf8(file.readAll()));
}

} // namespace resgen
