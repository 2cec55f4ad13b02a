/*
 * Lays out the title bar and turns button clicks, menu choices and numbered commands into calls of
 * its slots. execCommand calls the slots directly, while buttons and menu actions reach them
 * through Qt signals. The menu slots record a usage value first, then open a modal window or a URL
 * from the configuration. Press, move and release share dragging and pressPos to move the parent
 * window, and MaxWin keeps the maximized flag that also blocks dragging. The actions are created
 * without text, and retranslate fills in the words, at construction and after a language change.
 */
#include "shell/WinTitle.h"

#include "core/settings/ConfigFile.h"
#include "core/settings/ResourceFiles.h"
#include "core/usage/StatProbeApi.h"
#include "core/usage/UsageOptIn.h"
#include "shell/AboutWindow.h"
#include "shell/AppInfo.h"
#include "shell/SettingWnd.h"
#include "shell/StyleSheet.h"
#include "shell/TitleMenu.h"
#include "shell/UpdateWindows.h"
#include "widgets/Box.h"
#include "widgets/IconButton.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QUrl>

// Usage values are numbered apart from ETitleCommand, so the two must not be mixed: TitleSettings
// is command 0 but records 6, and TitleAbout is command 6 but records 5. The value 0 is also what
// More writes when its menu closes without a choice.
int titleCommandUsageCode(int command)
{
    switch (command) {
    case TitleSettings:
        return 6;
    case TitleSupport:
        return 1;
    case TitleOnlineHelp:
        return 2;
    case TitleCheckUpdates:
        return 3;
    case TitleTranslate:
        return 4;
    case TitleAbout:
        return 5;
    default:
        return 0;
    }
}

// The order of the list matters: normal, disabled, hover, pressed. For "more" the files are
// more.png, more_disable.png, more_hover.png and more_press.png, so a new button needs all four
// under res/titleBar.
QIcon CWinTitle::titleStateIcon(const QString& name)
{
    const QString stem = QStringLiteral("../res/titleBar/") + name;
    return makeStateIcon({resPath(stem + QStringLiteral(".png")), resPath(stem + QStringLiteral("_disable.png")),
                          resPath(stem + QStringLiteral("_hover.png")), resPath(stem + QStringLiteral("_press.png"))});
}

// The button is created without a parent and gets one when the layout that holds it belongs to the
// bar.
CIconButton* CWinTitle::makeTitleButton(const QString& name)
{
    auto* button = new CIconButton();
    button->setIcon(titleStateIcon(name));
    return button;
}

CWinTitle::CWinTitle(QWidget* parent) : CDrawLineWidget(parent)
{
    setFixedHeight(33);
    auto* layout = new CHBox();
    layout->setContentsMargins(12, 3, 2, 3);
    layout->setSpacing(10);
    setLayout(layout);

    logoButton = new CIconButton();
    logoButton->setIcon(QIcon(resPath(QStringLiteral("../res/titleLogo.png"))));
    layout->addWidget(logoButton);

    backButton = makeTitleButton(QStringLiteral("title_back"));
    backButton->setDoubleClickEnabled(false);
    connect(backButton, &QPushButton::clicked, this, &CWinTitle::onBack);
    layout->addWidget(backButton);
    backButton->hide(); // once it has a parent: a button without one ignores visibility changes

    titleLabel = new QLabel();
    titleLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); font-size: 12px; }"));
    titleLabel->setText(CAppInfo::instance().aboutName());
    layout->addWidget(titleLabel);
    layout->addSpacer(0, 0);

    moreButton = makeTitleButton(QStringLiteral("more"));
    connect(moreButton, &QPushButton::clicked, this, &CWinTitle::More);
    layout->addWidget(moreButton);

    auto* separator = new CIconButton();
    separator->setIcon(QIcon(resPath(QStringLiteral("../res/titleBar/line.png"))));
    layout->addWidget(separator);

    auto* windowButtons = new CHBox();
    windowButtons->setSpacing(15);
    CIconButton* minimizeButton = makeTitleButton(QStringLiteral("minimize"));
    connect(minimizeButton, &QPushButton::clicked, this, &CWinTitle::MinWin);
    maximizeButton = makeTitleButton(QStringLiteral("maximize"));
    connect(maximizeButton, &QPushButton::clicked, this, &CWinTitle::MaxWin);
    CIconButton* closeButton = makeTitleButton(QStringLiteral("close"));
    // Without a parent the close button stays unconnected, while execCommand(TitleClose) still
    // emits closeWindow.
    if (parentWidget())
        connect(closeButton, &QPushButton::clicked, this, &CWinTitle::Close);
    windowButtons->addWidget(minimizeButton);
    windowButtons->addWidget(maximizeButton);
    windowButtons->addWidget(closeButton);
    layout->addLayout(windowButtons);
    // Both faces are kept so that MaxWin can swap them without loading the pictures again.
    maximizeIcon = maximizeButton->icon();
    restoreIcon = titleStateIcon(QStringLiteral("restore"));

    setBorderLines(AllLines);
    setPenBrush(QPen(Qt::NoPen), QBrush(QColor(70, 82, 157)));
    // Comes after the buttons because it ends in retranslate, which skips the tool tip of a button
    // that does not exist yet.
    createMenuActions();
}

// The title bar is the parent, so the actions outlive the short-lived menus that More builds
// around them. A null slot makes an action that triggers nothing itself, as the Help entry needs
// for its submenu.
QAction* CWinTitle::menuAction(const char* icon, void (CWinTitle::*slot)())
{
    auto* action = new QAction(QIcon(resPath(QString::fromLatin1(icon))), QString(), this);
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

void CWinTitle::createMenuActions()
{
    supportAction = menuAction("../res/titleBar/icon_online_support.png", &CWinTitle::ContactTechnicalSupport);
    helpAction = menuAction("../res/titleBar/icon_help.png", nullptr);
    settingsAction = menuAction("../res/titleBar/icon_settings.png", &CWinTitle::onSettings);
    onlineHelpAction = menuAction("../res/titleBar/icon_help.png", &CWinTitle::OnlineHelp);
    updatesAction = menuAction("../res/titleBar/icon_updates.png", &CWinTitle::CheckForUpdates);
    translateAction = menuAction("../res/titleBar/icon_translate.png", &CWinTitle::HelpUsTranslate);
    aboutAction = menuAction("../res/titleBar/icon_about.png", &CWinTitle::About);
    retranslate();
}

// QT_TRANSLATE_NOOP marks each literal for the translation tools under the context "QObject",
// because tr() in the lambda only sees a variable. The context has to match the one QObject::tr
// looks up.
void CWinTitle::retranslate()
{
    const auto setText = [](QAction* action, const char* text) {
        if (action)
            action->setText(QObject::tr(text));
    };
    setText(helpAction, QT_TRANSLATE_NOOP("QObject", "Help"));
    setText(settingsAction, QT_TRANSLATE_NOOP("QObject", "Settings"));
    setText(supportAction, QT_TRANSLATE_NOOP("QObject", "Contact Technical Support"));
    setText(onlineHelpAction, QT_TRANSLATE_NOOP("QObject", "Online Help"));
    setText(updatesAction, QT_TRANSLATE_NOOP("QObject", "Check for Updates"));
    setText(translateAction, QT_TRANSLATE_NOOP("QObject", "Help Us Translate"));
    setText(aboutAction, QT_TRANSLATE_NOOP("QObject", "About"));
    if (backButton)
        backButton->setToolTip(QObject::tr("Back"));
    if (moreButton)
        moreButton->setToolTip(QObject::tr("More"));
}

// The slots call this before they open anything, so the choice is recorded even while a modal
// window is still up. TitleCheckUpdates, command 4, is written as 3.
void CWinTitle::recordMore(int command)
{
    writeUsageAction(L"title", L"more", static_cast<uint64_t>(titleCommandUsageCode(command)), 1);
}

void CWinTitle::openSettingUrl(const char* key)
{
    QDesktopServices::openUrl(QUrl(CConfigFile::value(QString::fromLatin1(key)), QUrl::TolerantMode));
}

void CWinTitle::Feedback()
{
}

// Builds the menu anew on each click from the lasting actions. Both menus live on the stack, which
// works because execBelow returns only once the menu is closed.
void CWinTitle::More()
{
    TitleMenu menu(20, this);
    menu.addAction(settingsAction);
    menu.addAction(helpAction);
    TitleMenu helpMenu(20, &menu);
    helpAction->setMenu(&helpMenu);
    helpMenu.addAction(supportAction);
    helpMenu.addAction(onlineHelpAction);
    menu.addAction(updatesAction);
    menu.addAction(translateAction);
    menu.addAction(aboutAction);
    // Below the title bar's lower edge, kept inside the window: the button
    // sits near its right edge, so the menu mostly opens leftwards.
    const QRect anchor(mapToGlobal(QPoint(moreButton->x(), 0)), QSize(moreButton->width(), 28));
    // The limits are the whole top-level window in global coordinates, the same system as the
    // anchor.
    const QWidget* top = window();
    const QRect within(top->mapToGlobal(QPoint(0, 0)), top->size());
    const QAction* chosen = menu.execBelow(anchor, within);
    // helpAction lives on after this call but helpMenu does not, so the link between them is cut
    // here.
    helpAction->setMenu(nullptr);
    // A chosen action is recorded by its own slot; only a dismissed menu is recorded here, with
    // the value 0.
    if (!chosen)
        writeUsageAction(L"title", L"more", 0, 1);
}

void CWinTitle::ContactTechnicalSupport()
{
    recordMore(TitleSupport);
    openSettingUrl("supportUrl");
}

void CWinTitle::onSettings()
{
    recordMore(TitleSettings);
    CSettingWnd window(this);
    window.exec();
}

void CWinTitle::OnlineHelp()
{
    recordMore(TitleOnlineHelp);
    openSettingUrl("onlineHelpUrl");
}

void CWinTitle::CheckForUpdates()
{
    recordMore(TitleCheckUpdates);
    AutoUpdateWindow window(this);
    window.run();
}

void CWinTitle::HelpUsTranslate()
{
    recordMore(TitleTranslate);
    openSettingUrl("helpUsTranslateUrl");
}

void CWinTitle::About()
{
    recordMore(TitleAbout);
    CAboutWindow window(this);
    window.exec();
}

void CWinTitle::MinWin()
{
    if (QWidget* top = window())
        top->showMinimized();
}

// The maximized flag is the bar's own record and changes only here; the window is not asked for
// its state. Maximizing has to go through this slot for the icon and the drag lock to match the
// window.
void CWinTitle::MaxWin()
{
    if (QWidget* target = parentWidget()) {
        if (maximized)
            target->showNormal();
        else
            target->showMaximized();
    }
    // Reads the flag before it flips: with maximized false the window has just been enlarged, so
    // the button now offers restore.
    maximizeButton->setIcon(maximized ? maximizeIcon : restoreIcon);
    maximized = !maximized;
}

// Only announces the wish to close; whoever is connected to closeWindow decides what happens.
void CWinTitle::Close()
{
    emit closeWindow();
}

// Comparing the language id before and after the menu tells whether anything changed, so a
// dismissed menu causes no retranslation.
void CWinTitle::onLanguageBtnClicked()
{
    const int before = CAppInfo::instance().languageId();
    LanguageMenu menu(nullptr);
    menu.popupBelowParent();
    if (CAppInfo::instance().languageId() != before)
        showLanguage();
}

void CWinTitle::showLanguage()
{
    CUIObject::retranslateAll();
    applyStyleSheet();
}

void CWinTitle::onBack()
{
    emit sigBack();
}

// Fixed commands match a case; anything else with a positive upper half is a language choice. For
// 0x10003 the shift gives 1 and the mask gives language id 3. An unused number such as 3 shifts to
// 0, and a negative one stays negative, so both are ignored.
void CWinTitle::execCommand(int command)
{
    switch (static_cast<unsigned>(command)) {
    case TitleSettings:
        onSettings();
        return;
    case TitleSupport:
        ContactTechnicalSupport();
        return;
    case TitleOnlineHelp:
        OnlineHelp();
        return;
    case TitleCheckUpdates:
        CheckForUpdates();
        return;
    case TitleTranslate:
        HelpUsTranslate();
        return;
    case TitleAbout:
        About();
        return;
    case TitleFeedback:
        Feedback();
        return;
    case TitleUsageJoin:
        setUsageJoined(!isUsageJoined());
        return;
    case TitleMinimize:
        MinWin();
        return;
    case TitleMaximize:
        MaxWin();
        return;
    case TitleClose:
        Close();
        return;
    default:
        break;
    }
    if ((command >> 16) > 0)
        switchLanguage(command & 0xFFFF);
}

// The language is set first because showLanguage then fetches the texts and applies the style
// sheet. There is no comparison with the current id, so choosing the same language again is also
// recorded.
void CWinTitle::switchLanguage(int id)
{
    CAppInfo::instance().setLanguage(id, false, CAppInfo::Restyle::Keep);
    showLanguage();
    writeUsageAction(L"title", L"change_lang", static_cast<uint64_t>(id), 1);
}

// The back button takes the place of logo and title, so the three are switched together or not at
// all.
void CWinTitle::showBackButton(bool show)
{
    if (!logoButton || !titleLabel || !backButton)
        return;
    backButton->setVisible(show);
    logoButton->setVisible(!show);
    titleLabel->setVisible(!show);
}

void CWinTitle::setBackEnabled(bool enabled)
{
    if (backButton)
        backButton->setEnabled(enabled);
}

void CWinTitle::mousePressEvent(QMouseEvent* event)
{
    pressPos = event->pos();
    dragging = true;
}

void CWinTitle::mouseReleaseEvent(QMouseEvent*)
{
    dragging = false;
}

// Does not pass the event on to mousePressEvent, so dragging stays false during the second press
// and the window does not move with it.
void CWinTitle::mouseDoubleClickEvent(QMouseEvent*)
{
    MaxWin();
}

void CWinTitle::mouseMoveEvent(QMouseEvent* event)
{
    // The comparison is exact: holding another button along with the left one stops the move.
    if (event->buttons() != Qt::LeftButton || !dragging || maximized)
        return;
    if (!dragTarget)
        dragTarget = parentWidget();
    // With the window at (100, 100), a press at (50, 10) and the mouse now at (57, 12), the window
    // goes to (107, 102). The mouse is then over (50, 10) of the bar again, which is why pressPos
    // is not updated while dragging.
    if (dragTarget)
        dragTarget->move(dragTarget->pos() + event->pos() - pressPos);
}
