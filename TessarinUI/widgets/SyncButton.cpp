/*
 * Implements a button that can show a running animation as its icon, and a gradient button with a
 * drop shadow built on it. The animation object is owned by the button and writes each frame into
 * the button's icon. The gradient button stores its shadow settings separately from whether the
 * shadow is shown, so it can drop the shadow while disabled and restore it later.
 */
#include "widgets/SyncButton.h"

#include "core/settings/ResourceFiles.h"
#include "core/tasks/SyncUI.h"

#include <QEvent>

// The button's animation: every frame becomes the button icon, and stopping
// clears it again, whoever stops it (the owner or a finished task).
class CSyncButton::Spinner : public CSyncUI
{
public:
    explicit Spinner(CSyncButton* button) : CSyncUI(true), button(button) { }

    void stop() override
    {
        CSyncUI::stop();
        button->setIcon(QIcon());
        button->update();
    }

protected:
    void showFrame(int) override
    {
        button->setIcon(QIcon(curPixmap()));
        button->update();
    }

private:
    // Not owned: the button owns this spinner, so the pointer stays valid as long as frames are
    // shown.
    CSyncButton* button;
};

CSyncButton::CSyncButton(QWidget* parent) : CSyncButton(QString(), parent)
{
}

CSyncButton::CSyncButton(const QString& text, QWidget* parent)
    : CPushButton(text, parent), spinner(std::make_unique<Spinner>(this))
{
    setIconSize(QSize(16, 16));
    setStylePreset(false);
}

// Defined here, where Spinner is a complete type, as the smart pointer needs in order to delete
// it.
CSyncButton::~CSyncButton() = default;

CSyncUI* CSyncButton::syncUI() const
{
    // The button keeps ownership; callers must not delete the result or use it after the button is
    // gone.
    return spinner.get();
}

void CSyncButton::start()
{
    spinner->start();
}

void CSyncButton::stop()
{
    spinner->stop();
}

CClrButton::CClrButton(QWidget* parent) : CClrButton(QString(), parent)
{
}

CClrButton::CClrButton(const QString& text, QWidget* parent) : CSyncButton(text, parent)
{
    setShadow(QColor(129, 144, 255, 128), QPoint(0, 4), 8);
    setShadowEnabled(true);
    applyGradientLook();
}

// Replaces the blue look set by the base constructor. The rules are bound to the object name at
// the time of the call, which is still empty during construction.
void CClrButton::applyGradientLook()
{
    setStyleSheet(
        QStringLiteral(
            "QPushButton%1{background: qlineargradient(x1:0, y1:0, x2:1, y2:0,stop:0 rgba(88,201,255,255), "
            "stop: 1 rgba(155,106,255,255));color:white;font-weight: bold;  border-radius:4px;text-align: center} "
            "QPushButton%1:hover{ background: qlineargradient(x1:0, y1:0, x2:1, y2:0,stop:0 rgb(120,201,255), "
            "stop: 1 rgb(195,106,255));} "
            "QPushButton%1:pressed {background: qlineargradient(x1:0, y1:0, x2:1, y2:0,stop:0 rgb(40,201,255), "
            "stop: 1 rgb(135,106,255));} "
            "QPushButton%1:!enabled  {background: rgb(218,230,247);}")
            .arg(selector()));
}

// Stores the values without touching the screen; they take effect the next time the shadow is
// applied, which is why the constructor calls this before setShadowEnabled().
void CClrButton::setShadow(const QColor& colour, const QPoint& offset, int blur)
{
    shadowColor = colour;
    shadowOffset = offset;
    shadowBlur = blur;
}

void CClrButton::setShadowEnabled(bool on)
{
    shadowEnabled = on;
    if (on)
        setDropShadow(this, shadowOffset.x(), shadowOffset.y(), shadowBlur, shadowColor);
    else
        hideDropShadow(this);
}

// Leaves shadowEnabled untouched, so a button whose shadow was hidden by disabling gets it back
// when enabled again.
void CClrButton::followEnabledState()
{
    if (isEnabled() && shadowEnabled)
        setDropShadow(this, shadowOffset.x(), shadowOffset.y(), shadowBlur, shadowColor);
    else
        hideDropShadow(this);
}

void CClrButton::setButtonEnabled(bool disabled)
{
    setDisabled(disabled);
    followEnabledState();
}

void CClrButton::setButtonDisabled(bool enabled)
{
    setButtonEnabled(!enabled);
}

void CClrButton::setButtonObjectName(const QString& name)
{
    setObjectName(name);
}

bool CClrButton::event(QEvent* event)
{
    // Qt sends this event after the state has changed, also when a parent widget caused it, so
    // isEnabled() already gives the new value.
    if (event->type() == QEvent::EnabledChange)
        followEnabledState();
    return QPushButton::event(event);
}
