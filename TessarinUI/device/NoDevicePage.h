#pragma once

// The pages shown before any device is ready: CNoDevicePage asks for a
// device and offers hover help (CNoDevTipsLabel opens CNoDeviceTips);
// CConnectDevicePage plays the connecting animation.

#include "core/tasks/UIObject.h"

#include <QLabel>
#include <QWidget>

class CNoDevicePage;

class CNoDeviceTips : public QWidget, public CUIObject
{
    Q_OBJECT

public:
    CNoDeviceTips();
    void retranslate() override;

private:
    QLabel* m_titleLabel;
    QLabel* m_reconnectLabel;
    QLabel* m_usbCableLabel;
    QLabel* m_usbPortLabel;
    QLabel* m_reinstallLabel;
};

class CNoDevTipsLabel : public QLabel
{
    Q_OBJECT

public:
    explicit CNoDevTipsLabel(CNoDevicePage* page);
    const CNoDeviceTips& tips() const { return m_tips; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CNoDeviceTips m_tips;
    CNoDevicePage* m_page;
};

class CNoDevicePage : public QWidget, public CUIObject
{
    Q_OBJECT

public:
    CNoDevicePage();
    void retranslate() override;
    QLabel* textLabel() const { return m_textLabel; }
    CNoDevTipsLabel* tipsLabel() const { return m_tipsLabel; }

private:
    QLabel* m_textLabel;
    CNoDevTipsLabel* m_tipsLabel;
};

// Where the help window of a tips label goes (global coordinates): centred
// above the label within area, else below it, else at the top of area.
QPoint helpWindowPlace(const QRect& label, const QSize& window, const QRect& area);

class CConnectDevicePage : public QWidget
{
    Q_OBJECT

public:
    explicit CConnectDevicePage(QWidget* parent);
    ~CConnectDevicePage() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_movieLabel;
};
