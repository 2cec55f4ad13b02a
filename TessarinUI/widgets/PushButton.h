#pragma once

#include <QPushButton>

// Push button with two style-sheet looks (white with a blue border, or blue
// filled), a corner radius and a font-size setter. Never shown without a parent.
// Its own class name keeps the application's rules for Qt's plain buttons
// (".QPushButton") off it.
class CPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButton(QWidget* parent = nullptr);
    CPushButton(const QString& text, QWidget* parent);

    // true: white look with blue border; false: blue filled look. The rules are
    // bound to the object name the button has at this moment.
    void setStylePreset(bool white);
    void setRadius(int radius);
    void setFontPixelSize(int px);

    void setVisible(bool visible) override;

protected:
    // "#name" for a named button, empty otherwise.
    QString selector() const;

private:
    int cornerRadius = 2;
    bool whiteLook = true;
};

// Push button carrying an integer id and a hover flag for subclasses that paint.
class CIdBtn : public CPushButton
{
    Q_OBJECT
public:
    explicit CIdBtn(QWidget* parent = nullptr);
    CIdBtn(const QString& text, QWidget* parent);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    bool isHovered() const { return hovered; }

protected:
    bool event(QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_id = -1;
    bool hovered = false;
};
