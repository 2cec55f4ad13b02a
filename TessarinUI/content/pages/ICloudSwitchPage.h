#pragma once

// The detail pages of categories the device may keep in iCloud (contacts,
// notes; bookmarks build on it too), and the parts of the same source:
//  - CiCloudSwitchTip: numbered steps with pictures telling how to switch
//    iCloud off for the category, under a banner with Refresh (on a detail
//    page), or without the banner inside the 1-Click Transfer wizard
//    (embedded).
//  - CiCloudSwitchDetailPage: shows the tip instead of the items (page 3,
//    only Back and Refresh in the tool bar) for as long as the device syncs
//    the category with iCloud, asked again at every show, load end and
//    items question; its Add opens the create editor in the panel.
//  - CSyncWidget: a GIF busy animation that announces its start and stop.
//  - WhiteBgWidget: a widget painted opaque white.
// GUI thread only.

#include "content/pages/ListDetailPage.h"
#include "core/tasks/SyncUI.h"
#include "core/tasks/UIObject.h"
#include "widgets/Box.h"

#include <QList>
#include <QWidget>

#include <memory>

class CDrawLineWidget;
class CSyncButton;
class QLabel;

class CiCloudSwitchTip : public CVBox, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int StepCount = 4;

    // typeName: the category's table name ("Contact", "Note").
    CiCloudSwitchTip(const QString& typeName, bool embedded);
    ~CiCloudSwitchTip() override;

    // The step's column: its numbered text and picture.
    CVBox* addStep(int index, const QString& text);
    void retranslate() override;

    bool isEmbedded() const { return m_embedded; }
    bool isNotesMode() const { return m_notesMode; }
    const QList<QLabel*>& stepLabels() const { return m_stepLabels; }
    QLabel* failedLabel() const { return m_failedLabel; }
    QLabel* hintLabel() const { return m_hintLabel; }
    CSyncButton* refreshButton() const { return m_refreshButton; }
    QLabel* step3Picture() const { return m_step3Picture; }

signals:
    void sigRefresh();

public slots:
    // contacts: the tip is about contacts (else notes). Swaps the third
    // picture; the texts follow at the next re-translation.
    void onReset(bool contacts);

private slots:
    void onRefresh();

private:
    static QString stepText(int number, const QString& text);
    QString step3PicturePath() const;

    QString m_typeName;
    QList<QLabel*> m_stepLabels;
    QLabel* m_failedLabel = nullptr;
    QLabel* m_hintLabel = nullptr;
    CSyncButton* m_refreshButton = nullptr;
    bool m_embedded;
    bool m_notesMode;
    QLabel* m_step3Picture = nullptr;
    // The banner an embedded tip builds but does not show; owned here.
    std::unique_ptr<CDrawLineWidget> m_unplacedBanner;
};

class CiCloudSwitchDetailPage : public CViewDetailPage
{
    Q_OBJECT

public:
    // The page stack's index of the tip.
    static constexpr int SyncTipPage = FirstExtraPage;

    CiCloudSwitchDetailPage(const CKvID& id, QWidget* parent);

    // Whether the device syncs the page's notes or contacts with iCloud;
    // when so, shows the tip and leaves only Back and Refresh in the tool bar.
    bool isSyncBlocked();

    bool hasItems() override;
    void loadFinished(bool ok) override;
    // The create editor in the operation panel; true when it saved.
    bool addNewItem() override;

protected:
    void showEvent(QShowEvent* event) override;
    QWidget* createSyncTipPage() override;

private slots:
    void onRefresh();
};

class CSyncWidget : public CSyncUI
{
    Q_OBJECT

public:
    CSyncWidget();

signals:
    void sigSyncUI(bool syncing);

public slots:
    void start() override;
    void stop() override;
};

class WhiteBgWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WhiteBgWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void paintEvent(QPaintEvent* event) override;
};
