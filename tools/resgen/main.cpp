// resgen: draws the run-time images of the res folder from their SVG sources.
//
//   resgen --manifest FILE --sources DIR --out DIR --ffmpeg PATH [--stamp FILE]
//   resgen --manifest FILE --contact-sheet OUT.png --res DIR

#include "ContactSheet.h"
#include "ImageRecipes.h"
#include "ImageWriter.h"
#include "ResourceManifest.h"

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

using namespace resgen;

namespace {

// Returns 1 so that a caller can report and leave in one statement, as in `return fail(...)`; main
// passes that value on as the exit status.
int fail(const QString& message)
{
    std::fprintf(stderr, "resgen: %s\n", qPrintable(message));
    return 1;
}

// Draws and writes the entries in manifest order and stops at the first failure. Images written
// before that point stay on disk.
int generate(const QVector<ResourceEntry>& entries, const QString& sources, const QString& out, const QString& ffmpeg)
{
    const ImageRecipes recipes{QDir(sources)};
    const ImageWriter writer(ffmpeg);
    const QDir outDir(out);
    QSet<QString> seen;
    for (const ResourceEntry& entry : entries) {
        // Two manifest lines can expand to the same path. The second image would silently replace
        // the first, so a repeat ends the run before it is drawn.
        if (seen.contains(entry.path))
            return fail(QStringLiteral("line %1: %2 is listed twice").arg(entry.line).arg(entry.path));
        seen.insert(entry.path);

        QString error;
        const bool gif = entry.path.endsWith(QLatin1String(".gif"));
        // A .gif entry yields its whole animation at once. Any other entry is a single image: with
        // a range of 24 frames, the entry at position 5 is drawn as frame 5 of 24.
        const QVector<QImage> frames = gif ? recipes.frames(entry, &error)
                                           : QVector<QImage>{
                                               recipes.draw(entry, entry.frame, entry.frameCount, &error)};
        // The order matters: first() needs a non-empty list, and nothing is written unless drawing
        // gave an image. Drawing and writing share `error`, so the message below fits whichever
        // step failed.
        if (frames.isEmpty() || frames.first().isNull()
            || !writer.write(outDir.filePath(entry.path), frames, entry.intOption(QStringLiteral("delay"), 80), &error))
            return fail(QStringLiteral("line %1: %2: %3").arg(entry.line).arg(entry.path, error));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication constructor, which picks the platform plugin. The 1
    // overrides a value already in the environment, so the tool runs without a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption manifestOption(QStringLiteral("manifest"), QStringLiteral("manifest"),
                                            QStringLiteral("file"));
    const QCommandLineOption sourcesOption(QStringLiteral("sources"), QStringLiteral("SVG sources"),
                                           QStringLiteral("dir"));
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("output folder"), QStringLiteral("dir"));
    const QCommandLineOption ffmpegOption(QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg"), QStringLiteral("path"),
                                          QStringLiteral("ffmpeg"));
    const QCommandLineOption stampOption(QStringLiteral("stamp"), QStringLiteral("stamp file"), QStringLiteral("file"));
    const QCommandLineOption sheetOption(QStringLiteral("contact-sheet"), QStringLiteral("contact sheet"),
                                         QStringLiteral("png"));
    const QCommandLineOption resOption(QStringLiteral("res"), QStringLiteral("generated res folder"),
                                       QStringLiteral("dir"));
    parser.addOptions({manifestOption, sourcesOption, outOption, ffmpegOption, stampOption, sheetOption, resOption});
    // Prints a message and exits by itself on an unknown option.
    parser.process(app);

    const ManifestResult manifest = readManifest(parser.value(manifestOption));
    if (!manifest.error.isEmpty())
        return fail(manifest.error);

    // This mode wins over generation: nothing is drawn from the sources and no stamp is written,
    // even if those options are given.
    if (parser.isSet(sheetOption)) {
        const QImage sheet = contactSheet(manifest.entries, QDir(parser.value(resOption)));
        return sheet.save(parser.value(sheetOption)) ? 0 : fail(QStringLiteral("cannot write the contact sheet"));
    }

    if (const int status = generate(manifest.entries, parser.value(sourcesOption), parser.value(outOption),
                                    parser.value(ffmpegOption)))
        return status;
    // Written last, so a failed generation leaves an earlier stamp untouched. The number counts
    // expanded entries, not manifest lines.
    if (parser.isSet(stampOption)) {
        QFile stamp(parser.value(stampOption));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write %1").arg(stamp.fileName()));
        // The temporary stream flushes at the end of this statement, while the file is still open.
        QTextStream(&stamp) << manifest.entries.size() << " images\n";
    }
    return 0;
}
