#pragma once

#include <QLabel>

class CSyncUI;

// Label showing the numbered-frame busy animation centred in itself while it
// runs; it paints nothing while stopped.
class CLoadingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit CLoadingLabel(QWidget* parent = nullptr);
    ~CLoadingLabel() override;

    void start();
    // Stops the animation and clears the picture.
    void stop();
    bool isSyncing() const;
    QPixmap curPixmap() const;
    void setSize(int w, int h);
    // Speeds up a movie engine only; the picture frames keep their pace.
    void setSpeed(int percent);

    CSyncUI* syncUI() const { return busyUi; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void onFrameChanged(int frame);

private:
    CSyncUI* busyUi;
};
