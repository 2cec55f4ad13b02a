#pragma once

#include "widgets/DrawLineWidget.h"

#include <QRadioButton>

class IMClickLabel;

// A styled radio button beside a word-wrapping label; a click on the label
// toggles the button.
class CRadioButton : public CDrawLineWidget
{
    Q_OBJECT
public:
    explicit CRadioButton(QWidget* parent = nullptr);
    CRadioButton(const QString& text, QWidget* parent);

    QRadioButton* radioButton() const { return radio; }
    IMClickLabel* textLabel() const { return label; }
    void setText(const QString& text);
    bool isChecked() const;
    void toggle();
    void setCheckable();

signals:
    // Follows the inner button's toggled(bool).
    void toggled(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void onLabelClicked();
    void onRadioToggled(bool checked);

private:
    IMClickLabel* label = nullptr;
    QRadioButton* radio = nullptr;
};

// Radio button painted with the program's two radio images and its text beside.
class CustomRadioBtn : public QRadioButton
{
    Q_OBJECT
public:
    explicit CustomRadioBtn(QWidget* parent = nullptr);
    CustomRadioBtn(const QString& text, QWidget* parent);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap statePicture() const;
};
