#pragma once

#include <QWidget>

class CLoadingLabel;

// Frameless overlay that shows the busy animation centred on its parent while
// it is shown, shaped like the current frame. Keys, Esc included, go on to the
// window behind it.
class LoopingDialog : public QWidget
{
    Q_OBJECT
public:
    explicit LoopingDialog(QWidget* parent = nullptr);

    CLoadingLabel* label() const { return loadingLabel; }

public slots:
    bool eventFilter(QObject* target, QEvent* event) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void onFrameChanged(int frame);

private:
    void centreIn(const QSize& area);

    CLoadingLabel* loadingLabel;
};
