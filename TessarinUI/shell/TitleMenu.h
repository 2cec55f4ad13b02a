#pragma once

// The title bar's styled pop-up menu, and the language menu built on it.

#include "core/tasks/UIObject.h"

#include <QList>
#include <QMenu>
#include <QStringList>

class TitleMenu : public QMenu
{
    Q_OBJECT
public:
    // Items get a left padding of padding + 20 px.
    TitleMenu(int padding, QWidget* parent);
};

// The nine UI languages by their native names, in id order.
QStringList nativeLanguageNames();

// Lists the languages, marks the current one and switches the UI language
// when another entry is chosen.
class LanguageMenu : public TitleMenu, public CUIObject
{
    Q_OBJECT
public:
    explicit LanguageMenu(QWidget* parent);

    // The entry of a language id; entry 0 for an id out of range.
    QAction* actionForLanguage(int id) const;
    QAction* markedAction() const { return currentAction; }
    const QList<QAction*>& languageActions() const { return actions; }
    // Runs the menu under its parent widget; null without parent or choice.
    QAction* popupBelowParent();
    void retranslate() override;

public slots:
    void languageActionTriggered(QAction* langAction);

private:
    QList<QAction*> actions;
    QAction* currentAction = nullptr;
};
