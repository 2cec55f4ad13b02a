/*
 * Styles and positions the title bar's pop-up menus and fills one of them with the UI languages.
 * An entry's index in the action list, its data and its position in nativeLanguageNames are all
 * the same language id, so the three must stay in step. Choosing an entry moves the check mark and
 * passes the id to CAppInfo.
 */
#include "shell/TitleMenu.h"

#include "core/settings/ResourceFiles.h"
#include "shell/AppInfo.h"

#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include <algorithm>

namespace {

QIcon checkMark()
{
    return QIcon(resPath(QStringLiteral("../res/titleBar/sel.png")));
}

} // namespace

TitleMenu::TitleMenu(int padding, QWidget* parent) : QMenu(parent)
{
    setStyleSheet(
        QStringLiteral("QMenu { background-color: white; }"
                       "QMenu::item { padding: 2px 20px 2px %1px; border: 1px solid transparent; spacing: 20px; }"
                       "QMenu::item:selected { padding: 2px 20px 2px %1px; border: 1px solid transparent; "
                       "background: rgb(230, 239, 249); }"
                       "QMenu::icon { margin-left: 20px; }")
            .arg(padding + 20));
}

QAction* TitleMenu::execBelow(const QRect& anchor, const QRect& within)
{
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    // screenAt gives null when the anchor's centre lies on no screen; without a primary screen
    // either, the window rectangle is the only limit.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : within;
    return exec(placeBelow(anchor, sizeHint(), within, available));
}

QPoint TitleMenu::placeBelow(const QRect& anchor, const QSize& size, const QRect& within, const QRect& screen)
{
    // QRect::bottom() and right() name the last pixel inside, hence the corrections by 1. With an
    // anchor from x 700 to 739, a menu 150 wide and a window ending at 799, the menu would reach
    // 849, so it starts at 739 + 1 - 150 = 590.
    QPoint at(anchor.left(), anchor.bottom() + 1);
    if (at.x() + size.width() - 1 > within.right())
        at.setX(anchor.right() + 1 - size.width());
    for (const QRect& area : {within, screen}) {
        // The left limit is applied after the right one, so a menu wider than the area starts at
        // its left edge. The screen comes last and wins over the window.
        at.setX(std::min(at.x(), area.right() + 1 - size.width()));
        at.setX(std::max(at.x(), area.left()));
    }
    return at;
}

QStringList nativeLanguageNames()
{
    return {QStringLiteral("English"),     QString::fromUtf8("日本語"),    QStringLiteral("Deutsch"),
            QString::fromUtf8("Français"), QString::fromUtf8("Português"), QString::fromUtf8("Español"),
            QStringLiteral("Italiano"),    QString::fromUtf8("繁體中文"),  QStringLiteral("Nederlands")};
}

LanguageMenu::LanguageMenu(QWidget* parent) : TitleMenu(10, parent)
{
    for (int id = 0; id < 9; ++id) {
        auto* action = new QAction(QString(), this);
        actions.append(action);
        action->setData(id);
        addAction(action);
    }
    LanguageMenu::retranslate();
    connect(this, &QMenu::triggered, this, &LanguageMenu::languageActionTriggered);
    // Needs the filled list: the fallback to entry 0 then makes the pointer non-null for the next
    // line.
    currentAction = actionForLanguage(CAppInfo::instance().languageId());
    currentAction->setIcon(checkMark());
}

QAction* LanguageMenu::actionForLanguage(int id) const
{
    return actions.value(id >= 0 && id < actions.size() ? id : 0);
}

void LanguageMenu::retranslate()
{
    const QStringList names = nativeLanguageNames();
    for (int i = 0; i < actions.size() && i < names.size(); ++i)
        actions[i]->setText(names[i]);
}

void LanguageMenu::languageActionTriggered(QAction* langAction)
{
    if (currentAction)
        currentAction->setIcon(QIcon());
    currentAction = langAction;
    currentAction->setIcon(checkMark());
    const int id = langAction->data().toInt();
    if (id >= 0 && id <= 8)
        CAppInfo::instance().setLanguage(id, false, CAppInfo::Restyle::Keep);
}

QAction* LanguageMenu::popupBelowParent()
{
    QWidget* p = parentWidget();
    if (!p)
        return nullptr;
    const QPoint point = p->window()->mapToGlobal(p->pos()) + QPoint(0, p->height());
    return exec(point);
}
