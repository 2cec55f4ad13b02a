#pragma once

// The pages a 1-Click Transfer may stop at before its copy, and the page it
// shows when it found nothing to copy. Each explains, lets the user retry a
// check or skip, and hands on the obstacles still to handle (sigContinue
// with the mask of OneClickObstacle bits, OneClickPlan.h).
//
//  - CTipTransPageBase: title, a middle panel for the page's content, and a
//    bottom row with the Skip link and the main button.
//  - CNoItemTransPage: "nothing found", naming the folder or the device.
//  - CiCloudSwitchOnTransPage: how to switch iCloud off, and its check.
//  - CPWProtectedTransPage: the password of the encrypted backup, and its check.
//
// A check runs as a task of the nearest task owner among the page's
// ancestors (the wizard), so that leaving the wizard stops it.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include "KvID.h"

#include <QVector>

#include <string>

class CClrButton;
class CHBox;
class CPWProtectedContent;
class CTransTitle;
class QLabel;

// A link of the pages: blue while the label is enabled, grey while not.
void setLinkText(QLabel* label, const QString& text, const QString& href);

class CTipTransPageBase : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    enum State
    {
        Prompt = 0,
        Verifying = 1,
        Failed = 2
    };

    CTipTransPageBase(int mode, int mask, QWidget* parent = nullptr);

    int state() const { return m_state; }
    int mask() const { return m_mask; }
    void setState(int state);
    // While busy the Skip link is grey and the wizard keeps Back disabled.
    void setBusy(bool busy);
    void updateLinks();
    void writeCloseAction() override;

    CTransTitle* title() const { return m_title; }
    CClrButton* button() const { return m_button; }
    QLabel* skipLink() const { return m_skipLink; }
    std::wstring currentUsageAction() const { return usageAction; }

signals:
    void sigContinue(int mask);
    void sigDoCheck(bool busy);

public slots:
    void onOpenLink(const QString& href);
    // The usage category and action of the page as it is now.
    void onGetUEKeyData(QString& category, QString& action);

protected slots:
    void onCheck();

protected:
    // The page's check: 0 passed, 2 failed.
    virtual int verify() { return 0; }
    virtual std::wstring failedAction() const { return std::wstring(); }
    // Adjusts the mask before the page hands over.
    virtual void beforeContinue() { }

    void showEvent(QShowEvent* event) override;

    int pageMode() const { return getID().toInt(); }

    CHBox* m_contentLayout;
    CHBox* m_bottomLayout;
    CClrButton* m_button;
    QLabel* m_skipLink;
    int m_state = Prompt;
    int m_mask;
    CTransTitle* m_title;
};

class CNoItemTransPage : public CTipTransPageBase
{
    Q_OBJECT

public:
    explicit CNoItemTransPage(int mode, QWidget* parent = nullptr);
    void setName(const QString& name);
    QString name() const { return m_name; }
    void retranslate() override;

private:
    QString m_name;
};

class CiCloudSwitchTip;

class CiCloudSwitchOnTransPage : public CTipTransPageBase
{
    Q_OBJECT

public:
    CiCloudSwitchOnTransPage(int mode, int mask, QWidget* parent = nullptr);
    // The contacts and notes categories the check reads.
    void setCategories(const QVector<CKvID>& categories) { m_categories = categories; }
    QVector<CKvID> categories() const { return m_categories; }
    CiCloudSwitchTip* tip() const { return m_tip; }
    void retranslate() override;

signals:
    // true: the tip shows the contacts steps, false the notes steps.
    void sigResetTip(bool contacts);

protected:
    int verify() override;
    std::wstring failedAction() const override { return L"still_on"; }
    void beforeContinue() override;

private:
    QVector<CKvID> m_categories;
    CiCloudSwitchTip* m_tip = nullptr;
};

class CPWProtectedTransPage : public CTipTransPageBase
{
    Q_OBJECT

public:
    // The wizard gives the page the source device as its id.
    CPWProtectedTransPage(int mode, int mask, QWidget* parent = nullptr);
    CPWProtectedContent* content() const { return m_content; }
    void retranslate() override;

protected:
    int verify() override;
    std::wstring failedAction() const override { return L"invalid_pw"; }

private:
    CPWProtectedContent* m_content = nullptr;
};
