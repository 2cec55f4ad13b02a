#pragma once

#include "widgets/PushButton.h"

#include <QColor>
#include <QPoint>
#include <memory>

class CSyncUI;

// Push button that shows the running busy animation (16 x 16) as its icon. Its
// animation is the CSyncUI handed to DO_EXEC: the task starts and stops it.
class CSyncButton : public CPushButton
{
    Q_OBJECT
public:
    explicit CSyncButton(QWidget* parent = nullptr);
    CSyncButton(const QString& text, QWidget* parent);
    ~CSyncButton() override;

    // The busy animation of this button.
    CSyncUI* syncUI() const;

    void start();
    // Stops the animation and leaves the button without icon.
    void stop();

private:
    class Spinner;
    std::unique_ptr<Spinner> spinner;
};

// Gradient call-to-action button with a drop shadow that follows the enabled
// state: enabled with shadow, enabled without (shadow switched off), disabled.
class CClrButton : public CSyncButton
{
public:
    explicit CClrButton(QWidget* parent = nullptr);
    CClrButton(const QString& text, QWidget* parent);

    // Stores the look of later shadows only.
    void setShadow(const QColor& colour, const QPoint& offset, int blur);
    void setShadowEnabled(bool on);
    // The argument means disabled: true disables the button.
    void setButtonEnabled(bool disabled);
    // true enables the button.
    void setButtonDisabled(bool enabled);
    void setButtonObjectName(const QString& name);

protected:
    bool event(QEvent* event) override;

private:
    void applyGradientLook();
    void followEnabledState();

    bool shadowEnabled = true;
    QPoint shadowOffset{0, 4};
    int shadowBlur = 8;
    QColor shadowColor{129, 144, 255, 128};
};
