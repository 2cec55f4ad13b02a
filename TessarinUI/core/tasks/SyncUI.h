#pragma once

// CSyncUI: the busy animation. While started it announces frame numbers
// (sigFrameChanged) that its users paint with curPixmap() or indexPixmap().
// Its engine is an animated GIF (CSyncUIGif) or a numbered series of PNG
// pictures stepped by a timer (CSyncUIImg, 80 ms per frame at speed 100);
// CSyncUI reaches the engine only through signals. GUI thread only.

#include <QMovie>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QTimer>

class CSyncUIGif;
class CSyncUIImg;

class CSyncUI : public QObject
{
    Q_OBJECT

public:
    // Makes a "../res/..." path absolute.
    using ResourceResolver = QString (*)(const QString& relative);
    // The default is the res folder beside the program's folder.
    static void setResourceResolver(ResourceResolver resolver);
    static QString resolveResource(const QString& relative);

    // useGif: the GIF engine, else the picture engine with 24 frames of "loading/loading".
    explicit CSyncUI(bool useGif = false, QObject* parent = nullptr);
    ~CSyncUI() override;

    bool isSyncing();
    QPixmap curPixmap();
    QPixmap indexPixmap(int index);
    // Frame interval in percent of the engine's own (200: half as fast).
    void setSpeed(int percent);
    // Picture engine only: count frames "../res/<path><NN>.png"; restarts a running animation.
    void setImgFrameCountAndPath(int count, const QString& path);
    // GIF engine only.
    void setGif(const QString& file);
    void setSize(int width, int height) { m_size = QSize(width, height); }
    QSize size() const { return m_size; }
    CSyncUIGif* gifEngine() const { return m_gif; }

public slots:
    virtual void start();
    virtual void stop();

signals:
    void sigFrameChanged(int frame);
    void sigStop();
    void sigStart();
    void sigIsSyncing(bool& syncing);
    void sigCurPixmap(QPixmap& pixmap);
    void sigSetSpeed(int percent);
    void sigIndexPixmap(int index, QPixmap& pixmap);
    void sigSetGif(const QString& file);
    void sigSetImgFrameCountAndPath(int count, const QString& path);

protected:
    // Runs on every frame before sigFrameChanged; subclasses repaint here.
    virtual void showFrame(int frame) { }

private slots:
    void onFrameChanged(int frame);

private:
    CSyncUIGif* m_gif = nullptr;
    CSyncUIImg* m_img = nullptr;
    QSize m_size;
};

class CSyncUIGif : public QMovie
{
    Q_OBJECT

public:
    explicit CSyncUIGif(QObject* parent);
    ~CSyncUIGif() override;

signals:
    void sigFrameChanged(int frame);

public slots:
    virtual void start();
    virtual void stop();
    void onGetIsSyncing(bool& syncing);
    void onGetCurPixmap(QPixmap& pixmap);
    void onSetSpeed(int percent);
    void onSetGif(const QString& file);
};

class CSyncUIImg : public QObject
{
    Q_OBJECT

public:
    CSyncUIImg(int frameCount, QObject* parent);

signals:
    void sigFrameChanged(int frame);

public slots:
    virtual void start();
    virtual void stop();
    void onGetIsSyncing(bool& syncing);
    void onGetCurPixmap(QPixmap& pixmap);
    void onSetSpeed(int percent);
    void onGetIndexPixmap(int index, QPixmap& pixmap);
    void onSetImgFrameCountAndPath(int count, const QString& path);

private slots:
    void onTimeout();

private:
    QPixmap frame(int index) const;

    QTimer m_timer;
    int m_counter = 0;
    int m_frameCount;
    bool m_running = false;
    QString m_path = QStringLiteral("loading/loading");
};
