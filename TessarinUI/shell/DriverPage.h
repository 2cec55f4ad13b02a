#pragma once

// The Apple-driver page until the installation page is in place: says the
// driver is needed. sigInstallFinished reports a finished installation.

#include <QWidget>

class CDriverPage : public QWidget
{
    Q_OBJECT

public:
    explicit CDriverPage(QWidget* parent = nullptr);

signals:
    void sigInstallFinished(bool ok);
};
