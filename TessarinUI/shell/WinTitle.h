#pragma once

// The main window's title bar: logo or back button, product name, the main
// menu and the window buttons. It owns the menu actions and the numbered
// commands other windows run through execCommand.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QIcon>
#include <QPoint>

class CIconButton;
class QAction;
class QLabel;

enum ETitleCommand
{
    TitleSettings = 0,
    TitleSupport = 1,
    TitleOnlineHelp = 2,
    TitleCheckUpdates = 4,
    TitleTranslate = 5,
    TitleAbout = 6,
    TitleFeedback = 7,
    TitleUsageJoin = 8,
    TitleMinimize = 9,
    TitleMaximize = 10,
    TitleClose = 11,
    TitleLanguage = 0x10000, // | language id
};

// The usage value a menu slot records for its command; 0 for any other.
int titleCommandUsageCode(int command);

class CWinTitle : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT
public:
    explicit CWinTitle(QWidget* parent = nullptr);

    void execCommand(int command);
    void showBackButton(bool show);
    void setBackEnabled(bool enabled);
    void retranslate() override;

    bool isMaximized() const { return maximized; }
    CIconButton* maximizeButtonWidget() const { return maximizeButton; }
    CIconButton* backButtonWidget() const { return backButton; }
    CIconButton* moreButtonWidget() const { return moreButton; }
    CIconButton* logoButtonWidget() const { return logoButton; }
    QLabel* titleLabelWidget() const { return titleLabel; }
    QIcon maximizeFace() const { return maximizeIcon; }
    QIcon restoreFace() const { return restoreIcon; }
    QAction* aboutMenuAction() const { return aboutAction; }
    QAction* settingsMenuAction() const { return settingsAction; }

signals:
    void closeWindow();
    void sigBack();

public slots:
    void Feedback();
    void More();
    void ContactTechnicalSupport();
    void onSettings();
    void OnlineHelp();
    void CheckForUpdates();
    void HelpUsTranslate();
    void About();
    void MinWin();
    void MaxWin();
    void Close();
    void onLanguageBtnClicked();
    void onBack();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    static CIconButton* makeTitleButton(const QString& name);
    static QIcon titleStateIcon(const QString& name);
    void createMenuActions();
    QAction* menuAction(const char* icon, void (CWinTitle::*slot)());
    void recordMore(int command);
    void openSettingUrl(const char* key);
    void switchLanguage(int id);
    // After a change of the language: every text anew, then its style sheet.
    void showLanguage();

    bool dragging = false;
    QPoint pressPos;
    bool maximized = false;
    CIconButton* moreButton = nullptr;
    CIconButton* maximizeButton = nullptr;
    QIcon maximizeIcon;
    QIcon restoreIcon;
    CIconButton* logoButton = nullptr;
    CIconButton* backButton = nullptr;
    QLabel* titleLabel = nullptr;
    QAction* supportAction = nullptr;
    QAction* onlineHelpAction = nullptr;
    QAction* updatesAction = nullptr;
    QAction* translateAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* settingsAction = nullptr;
    QWidget* dragTarget = nullptr;
};
