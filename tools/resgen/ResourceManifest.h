#pragma once

// The list of run-time images: one line per image or family of images, read
// by the generator that draws them and by the tests that check them.
//
//   <path> <width>x<height> <recipe> <source> [key=value ...]
//
// A path may hold one alternative group "{a,b,c}" and one frame range
// "[00-23]" (the width of the first number is the width of every number).
// An option value written as "{x,y,z}" with as many items as the path's group
// takes the item of the same position. The state of an image (normal, hover,
// press, disable, active, selected) comes from the "state" option, else from
// the alternative's text (_hover, Hover, _press, _disable, _normal, _active,
// _selected). "%20" in a path stands for a blank. Blank lines and lines
// starting with # are skipped.

#include <QMap>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVector>

namespace resgen {

struct ResourceEntry
{
    QString path; // relative to the res folder, with extension
    QSize size;
    QString recipe;
    QString source;
    QString state = QStringLiteral("normal");
    int frame = 0; // position in the frame range
    int frameCount = 1; // length of the frame range (1 without a range)
    int line = 0; // line in the manifest, for messages
    QMap<QString, QString> options;

    QString option(const QString& key, const QString& fallback = QString()) const
    {
        return options.value(key, fallback);
    }
    int intOption(const QString& key, int fallback) const;
};

struct ManifestResult
{
    QVector<ResourceEntry> entries;
    QString error; // empty when the whole manifest was read
};

ManifestResult parseManifest(const QString& text);
ManifestResult readManifest(const QString& filePath);

// Every path a path pattern stands for, in order.
QStringList expandPath(const QString& pattern);

// The state an alternative's text names, or an empty string.
QString stateFromSuffix(const QString& text);

} // namespace resgen
