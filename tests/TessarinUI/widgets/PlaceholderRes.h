#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QString>

// A private program folder whose parent holds a res tree of generated images,
// made the program's folder for the test: resources (and the busy animation's
// frames) are found there, and the usage-statistics stand-in is loaded from it
// and writes its calls to usageLines().
class PlaceholderRes
{
public:
    PlaceholderRes();
    ~PlaceholderRes();

    // Writes "<res>/<relative>" as a w x h image of one colour.
    void addImage(const QString& relative, const QColor& colour, int w = 16, int h = 16);
    QString resFile(const QString& relative) const;
    // The usage actions recorded so far, as "category/action/value/count".
    QStringList usageActions() const;

    static const QColor normal, disabled, hover, press;
    // The 24 loading frames "loading/loadingNN.png": w x h, transparent corners
    // around an opaque disc, the colour changing from frame to frame.
    void addLoadingFrames(int w = 20, int h = 20);
    // A looping animated GIF of w x h frames of one colour each, 20 ms apart.
    void addAnimatedGif(const QString& relative, const QList<QColor>& frames, int w = 16, int h = 16);

    // Four state images under "res/<relative stem>": plain, _disable, _hover, _press.
    void addStateImages(const QString& stem, int w = 16, int h = 16);

private:
    QString m_root;
};
