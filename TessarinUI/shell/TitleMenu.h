#pragma once

// The title bar's styled pop-up menu, and the language menu built on it.

#include "core/tasks/UIObject.h"

#include <QList>
#include <QMenu>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class TitleMenu : public QMenu
{
    Q_OBJECT
public:
    // Items get a left padding of padding + 20 px.
    TitleMenu(int padding, QWidget* parent);

    // Runs the menu below anchor (global), placed by placeBelow inside the
    // window rectangle within and the screen under the anchor; null
    // without a choice.
    QAction* execBelow(const QRect& anchor, const QRect& within);
    // Where a menu of size opens below anchor: from its left edge, or,
    // where it would pass the right edge of within, ending at the anchor's
    // right edge (leftwards); then moved inside within and inside screen.
    static QPoint placeBelow(const QRect& anchor, const QSize& size, const QRect& within, const QRect& screen);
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
