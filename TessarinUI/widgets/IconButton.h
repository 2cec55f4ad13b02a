#pragma once

#include "widgets/PushButton.h"

#include <QStringList>
#include <QStyle>

// Button painted entirely from a four-mode icon: Normal, Disabled ("_disable"),
// Active ("_hover") and Selected ("_press"). Disabled beats selected beats hover;
// the pressed image shows only while the button is held selected.
class CIconButton : public CIdBtn
{
    Q_OBJECT
public:
    explicit CIconButton(QWidget* parent = nullptr);
    CIconButton(const QString& text, QWidget* parent);
    // The icon is built from state image paths (plain, disable, hover, press).
    CIconButton(const QStringList& imagePaths, QWidget* parent);

    void setSelected(bool on);
    bool isSelected() const { return selected; }
    void setDoubleClickEnabled(bool on) { doubleClickEnabled = on; }

    // The icon mode painted for the given style state.
    QIcon::Mode iconMode(QStyle::State state) const;

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected = false;
    bool doubleClickEnabled = true;
};
