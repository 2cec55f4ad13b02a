#pragma once

#include "widgets/DrawLineWidget.h"

class QLabel;

// Large centred title over a smaller subtitle. Plain texts are shortened in the
// middle (the title by default); a text with a link switches shortening off for
// its line for good, and link activations are reported per line.
class CTransTitle : public CDrawLineWidget
{
    Q_OBJECT
public:
    explicit CTransTitle(QWidget* parent = nullptr);

    void setText(const QString& title, const QString& subTitle);
    void setTitle(const QString& text);
    void setSubTitle(const QString& text);
    void setElide(bool subTitleElide, bool titleElide);

    QLabel* title() const { return titleLabel; }
    QLabel* subTitle() const { return subTitleLabel; }

signals:
    void sigTitleActivate(const QString& link);
    void sigSubTitleActivate(const QString& link);

private slots:
    void onLinkActivate(const QString& link);

private:
    static void setLineText(QLabel* label, bool& elide, const QString& text);

    QLabel* titleLabel;
    QLabel* subTitleLabel;
    bool subTitleElide = false;
    bool titleElide = true;
};
