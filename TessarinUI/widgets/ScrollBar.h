#pragma once

#include <QProxyStyle>
#include <QScrollBar>

// Proxy style of CScrollBar: white groove with a thin grey middle line and a
// rounded grey slider; combo boxes draw nothing.
class CCustomStyle : public QProxyStyle
{
    Q_OBJECT
public:
    CCustomStyle() : QProxyStyle(nullptr) { }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;

private:
    void drawScrollBar(const QStyleOptionSlider* option, QPainter* painter, const QWidget* widget) const;
};

// Scroll bar of thickness 12 drawn by its own CCustomStyle.
class CScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit CScrollBar(QWidget* parent = nullptr);
    CScrollBar(Qt::Orientation orientation, QWidget* parent);
    ~CScrollBar() override;

    QSize sizeHint() const override;

private:
    CCustomStyle* customStyle;
};
