#pragma once

// CTipBar: a 32 px tip line with one text label; kind 0 is a green
// background, any other kind a yellow one.
// CLowVersionTipBar: the tip shown for devices below iOS 8.

#include "widgets/DrawLineWidget.h"
#include "core/tasks/UIObject.h"

class QLabel;

class CTipBar : public CDrawLineWidget
{
    Q_OBJECT

public:
    CTipBar(int type, QWidget* parent);
    void setTip(const QString& text, int kind);
    QString tipText() const;
    int kind() const { return m_kind; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_label;
    int m_type;
    int m_kind = 0;
};

class CLowVersionTipBar : public CTipBar, public CUIObject
{
    Q_OBJECT

public:
    explicit CLowVersionTipBar(QWidget* parent);
    void retranslate() override;
};
