#pragma once

// The start-up window shown modally while the device layer starts; initEnd
// closes it with the start-up result.

#include <QDialog>

class QMovie;

class SplashWindow : public QDialog
{
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    qulonglong result64() const { return m_result; }

public slots:
    void initEnd(qulonglong result);
    // The splash ends only with the start-up result: Esc and the window
    // system's close (which QDialog turns into reject) leave it open.
    void reject() override { }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QMovie* m_movie = nullptr;
    qulonglong m_result = 0;
};
