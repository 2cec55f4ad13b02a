#pragma once

// The 1-Click Transfer: the page of the three direction tiles and the
// wizard that one tile opens over them. The wizard leads from the prepare
// page through the tip pages (iCloud, backup password) and, for PC files the
// device cannot play, the conversion question of the category pages, to the
// copy with its progress page, and on to the result page or the
// nothing-found page.
//
//  - CTransTypeSelect: page 0 is the tile row, an open wizard the page above
//    it. It relays the main window's Back to the wizard (onBack) and the
//    wizard's wish to enable Back (sigEanbleBack); the main window, which
//    owns the device page and so this page, connects both.
//  - CTypeselectBtn: one direction tile.
//  - C1ClickPageWizard: the wizard; it owns the tasks its pages run, so
//    leaving it stops them and nothing else of the program.
//  - sideKindOf, isSideUsable: what the wizard reads off the two sides.

#include "transfer/OneClickPlan.h"
#include "transfer/PrepareData.h"
#include "transfer/TransferOutcome.h"

#include "core/tasks/OperationIds.h"
#include "core/tasks/SyncTaskMgr.h"
#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/Tab.h"

#include "KvID.h"

#include <QPointer>
#include <QVector>

#include <memory>

class C1ClickPageWizard;
class C1ClickPreparePage;
class CLowVersionTipBar;
class CTipTransPageBase;
class QLabel;

// 0 a device that is not an iPad, 1 an iPad, 2 the PC.
int sideKindOf(const CPrepareData& side, bool isSource);
// A side the copy can take: it names something; a source's first path is an
// existing file (else the folder scan found nothing); a source of device
// ids names categories or items, not a bare device.
bool isSideUsable(const CPrepareData& side, bool isSource);

class CTypeselectBtn : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    CTypeselectBtn(int mode, QWidget* parent = nullptr);
    int mode() const { return getID().toInt(); }
    bool isHovered() const { return m_hovered; }
    QLabel* iconLabel() const { return m_icon; }
    QLabel* textLabel() const { return m_text; }
    void retranslate() override;

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    // The tile takes the keyboard focus (Tab), lit as under the mouse;
    // Space, Return and Enter choose it as a click does.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_icon;
    QLabel* m_text;
    bool m_hovered = false;
};

class CTransTypeSelect : public CTab
{
    Q_OBJECT

public:
    explicit CTransTypeSelect(QWidget* parent = nullptr);
    // The last ready device has gone: the open wizard leaves its page as
    // Back would (the device page then shows the tiles).
    void close1Click();
    // The open wizard, or null.
    C1ClickPageWizard* wizard() const;
    const QList<CTypeselectBtn*>& tiles() const { return m_tiles; }

signals:
    // true while a wizard covers the tiles.
    void sigHideToolbar(bool hide);
    // The wizard enables or disables the main window's Back.
    void sigEanbleBack(bool enable);

public slots:
    // Opens the wizard of the clicked tile's direction.
    void onBtnClicked();
    // Opens a wizard of a direction; mode 2 needs two ready devices.
    void openWizard(int mode);
    // The main window's Back, for the open wizard.
    void onBack();
    // A wizard asks to be closed.
    void onDestroy1Click();

private:
    QList<CTypeselectBtn*> m_tiles;
};

class C1ClickPageWizard : public CDrawLineWidget, public CUIObject, public CThreadOwerObj
{
    Q_OBJECT

public:
    explicit C1ClickPageWizard(int mode, QWidget* parent = nullptr);
    ~C1ClickPageWizard() override;

    int mode() const { return m_mode; }
    bool isTransferStarted() const { return m_transferStarted; }
    // The id of the running or last copy.
    CKvID operationId() const { return m_operationIds->current(); }
    CTab* pages() const { return m_tab; }
    CLowVersionTipBar* lowVersionBar() const { return m_lowVersionBar; }
    void retranslate() override { }

signals:
    void sigBack();
    void sigEanbleBack(bool enable);

public slots:
    // mask: OneClickObstacle bits still in the way.
    void onAboutToTransfer(int mask);
    void onBack();
    // Starts again at a fresh prepare page.
    void onNoItemBack();
    void doTransfer();
    void onDisableBack(bool disable);
    // A device the person chose for a side left before the copy: the
    // wizard says so, naming it; a flow under way with it (loading, tip
    // pages) starts again at a fresh prepare page, so that nothing goes on
    // with a device the person did not choose.
    void onChosenDeviceLeft(int device);

private:
    void createPreparePage();
    QWidget* createiCloudPage(int mask);
    QWidget* createPWProtectedPage(int mask);
    void showNoItemPage(const CPrepareData& src, const CPrepareData& des);
    void showPage(QWidget* page);
    // The result page of the last copy as it ended, with the files left out
    // before it; unless evenEmpty, false and nothing shown when it names no file.
    bool showResult(int destination, const QString& exportFolder, const TransferOutcome& outcome, bool evenEmpty);
    // Takes out of a PC source the files that need converting when the
    // setting leaves them out or the person skips them (asked first); may
    // wait for the answer.
    QVector<LeftOutFile> settleConversions(CPrepareData* src);

    CTab* m_tab = nullptr;
    const int m_mode;
    // Asked in a stated order; replaced with each new prepare page.
    C1ClickPlan m_plan;
    QPointer<C1ClickPreparePage> m_preparePage;
    // The tip page shown last, whose usage keys Back records.
    QPointer<CTipTransPageBase> m_tip;
    std::shared_ptr<COperationIdSequence> m_operationIds;
    bool m_notDecrypt = false;
    bool m_transferStarted = false;
    CLowVersionTipBar* m_lowVersionBar = nullptr;
};
