#pragma once

#include <QWidget>

// One-pixel grey separator; put into a layout after construction.
class CLine : public QWidget
{
public:
    explicit CLine(bool horizontal);

protected:
    void paintEvent(QPaintEvent* event) override;
};
