#pragma once

// CTipBar: a tip line at least 32 px high with a rich-text tip whose links
// are reported (sigLinkActivated); the links stay whole, a tip too long for
// the width wraps before them (CTipLine). Kind 0 is a green background, any
// other kind a yellow one. A closable bar has a close button at its right end
// and a bottom line; the button hides the bar (onHide).
// CLowVersionTipBar: the tip shown for devices below iOS 8 (not closable).

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

class CIconButton;
class CTipLine;

class CTipBar : public CDrawLineWidget
{
    Q_OBJECT

public:
    explicit CTipBar(QWidget* parent = nullptr);
    CTipBar(bool closable, QWidget* parent);

    void setTip(const QString& text, int kind);
    QString tipText() const;
    int kind() const { return m_kind; }
    bool isClosable() const { return m_closeButton != nullptr; }
    // Null when the bar is not closable.
    CIconButton* closeButton() const { return m_closeButton; }

signals:
    void sigLinkActivated(const QString& link);

protected slots:
    virtual void onHide();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CTipLine* m_line;
    CIconButton* m_closeButton = nullptr;
    int m_kind = 0;
};

class CLowVersionTipBar : public CTipBar, public CUIObject
{
    Q_OBJECT

public:
    explicit CLowVersionTipBar(QWidget* parent);
    void retranslate() override;
};
