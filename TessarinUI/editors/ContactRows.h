#pragma once

// The phone and e-mail rows of the contact editor: InfoWidget edits one
// row (its type and value), InfoWidgetLayout stacks the rows of one kind
// at the top of their column.

#include "core/tasks/UIObject.h"
#include "editors/ContactOperation.h"

#include <QVBoxLayout>
#include <QWidget>

#include <list>

class CElidingComboBox;
class CIconButton;
class CLineEdit;
class QSpacerItem;

class InfoWidget : public QWidget, public CUIObject
{
    Q_OBJECT
public:
    InfoWidget(const Info& info, QWidget* parent);

    // Shows the held row: "home" and "work" pick their items, any other
    // label gets an item of its own.
    void setInfo();
    // The row as edited: the held id, the chosen type and the typed value.
    Info info() const;
    // True when the value holds nothing but blanks; the type does not count.
    bool isEmpty() const;

    CElidingComboBox* typeBox() const { return m_type; }
    CLineEdit* valueEditor() const { return m_value; }
    CIconButton* removeButton() const { return m_remove; }

signals:
    void removeThisWidget();
    void changeText();

public slots:
    void relBtnClicked();
    void textChanged(const QString& text);

protected:
    void retranslate() override;

private:
    Info m_info;
    CElidingComboBox* m_type = nullptr;
    CLineEdit* m_value = nullptr;
    CIconButton* m_remove = nullptr;
};

class InfoWidgetLayout : public QVBoxLayout
{
public:
    explicit InfoWidgetLayout(QWidget* parent = nullptr);

    void addInfoWidget(InfoWidget* widget);
    void removeInfoWidget(QWidget* widget);
    // Every row as edited, in display order.
    std::list<Info> infoList() const;
    // True when no row holds a value (also without rows).
    bool isAllEmpty() const;
    const std::list<InfoWidget*>& rows() const { return m_rows; }

private:
    std::list<InfoWidget*> m_rows;
    QSpacerItem* m_spacer;
};
