#pragma once

#include "TessarinUI/core/ProgramFolder.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// A private installation whose res folder holds generated images: resources
// and the busy animation's frames are found there, and the usage-statistics
// stand-in is loaded from its program folder and records into usageActions().
class PlaceholderRes
{
public:
    PlaceholderRes();
    ~PlaceholderRes();

    static const QColor normal, disabled, hover, press;

    QString resFile(const QString& relative) const;
    // "res/<relative>" as a w x h image of one colour.
    void addImage(const QString& relative, const QColor& colour, int w = 16, int h = 16);
    // Plain, _disable, _hover and _press images of "res/<stem>" in the four colours above.
    void addStateImages(const QString& stem, int w = 16, int h = 16);
    // The 24 frames "loading/loadingNN.png": transparent corners around an
    // opaque disc whose colour changes from frame to frame.
    void addLoadingFrames(int w = 20, int h = 20);
    // A looping animated GIF of w x h frames of one colour each, 20 ms apart.
    void addAnimatedGif(const QString& relative, const QList<QColor>& frames, int w = 16, int h = 16);

    // The usage actions recorded so far, as "category/action/value/count".
    QStringList usageActions() const;

private:
    void writeImage(const QString& relative, const QImage& image);

    ProgramFolder program;
    QString usageLog;
};
