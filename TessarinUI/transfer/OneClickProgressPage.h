#pragma once

// The page a 1-Click Transfer shows while its copy runs. It polls the
// running operation every 80 ms while it is on screen and shows the
// progress text, one icon per category group on each side (pending, in
// progress or complete, after the data type being copied) and an animation
// between the sides (preparing, transcoding, or the group being copied). It
// does not decide when the copy has ended: the wizard covers it with the
// result page when its copy returns.
//
//  - C1ClickProgressPage: the page; asks the wizard for the operation id.
//  - CProgressTypeDisplay: one side, a device or PC picture with the group icons.
//  - CProgressDisplayItem: one group's icon with its two frame animations.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include "KvID.h"
#include "TaskProgress.h"

#include <QMargins>
#include <QPixmap>
#include <QTimer>
#include <QVector>

#include <functional>

class CBox;
class CSyncUI;
class CTransTitle;
class QLabel;

class CProgressDisplayItem : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    enum State
    {
        InProgress = 0,
        Complete = 1,
        Pending = 2
    };

    CProgressDisplayItem(int group, QWidget* parent = nullptr);
    ~CProgressDisplayItem() override;

    int group() const { return getID().toInt(); }
    int state() const { return m_state; }
    bool isSource() const { return m_isSource; }
    // The destination side shows the first completion frame until the group completes.
    void setSource(bool source);
    void setState(int state);
    bool isTransferring() const;
    void retranslate() override { }

private slots:
    void onFrameChanged(int frame);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_state = Pending;
    CSyncUI* m_transferringAnimation;
    CSyncUI* m_completionAnimation;
    bool m_isSource = true;
    QPixmap m_icon;
    QPixmap m_completeBadge;
    QPixmap m_transferringFrame;
    int m_completionFramesShown = 0;
};

class CProgressTypeDisplay : public CDrawLineWidget
{
    Q_OBJECT

public:
    CProgressTypeDisplay(int mode, bool isSource, QWidget* parent = nullptr);

    // Shows the items of these groups, hides the others.
    void setGroups(const QVector<int>& groups);
    // The last started group is in progress, the ones before it complete,
    // the rest pending; nothing for an empty list.
    void updateStates(const QVector<int>& startedGroups);
    // A picture that does not load changes nothing.
    void setImage(const QString& path);
    void setItemMargins(const QMargins& margins);
    const QVector<CProgressDisplayItem*>& items() const { return m_items; }
    CProgressDisplayItem* itemOfGroup(int group) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_isSource;
    int m_mode;
    QVector<CProgressDisplayItem*> m_items;
    CBox* m_box;
    QPixmap m_background;
};

class C1ClickProgressPage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int PollInterval = 80;

    C1ClickProgressPage(int mode, QWidget* parent = nullptr);

    // The groups ticked on the prepare page; the first is the current one.
    void setSelectedGroups(const QVector<int>& groups);
    // Side kinds: 0 a phone or iPod, 1 an iPad, 2 the PC.
    void setSideKinds(int sourceKind, int destinationKind);
    void retranslate() override;

    // "PC to iDevice", "iDevice to iDevice", "iDevice to PC"; empty otherwise.
    static QString modeText(int mode);
    static QString sideImagePath(int sideKind);
    static QMargins sideImageMargins(int sideKind);
    static QString transferAnimationPath(int group);

    CTransTitle* title() const { return m_title; }
    CProgressTypeDisplay* sourceDisplay() const { return m_sourceDisplay; }
    CProgressTypeDisplay* destinationDisplay() const { return m_destinationDisplay; }
    QLabel* animationLabel() const { return m_animationLabel; }
    // The file of the middle animation; empty before the first poll.
    QString animationFile() const;
    int currentGroup() const { return m_currentGroup; }
    bool isPolling() const { return m_pollTimer.isActive(); }

    // Shows what one progress record says (one poll without the device library).
    void showRecord(const TaskProgressRecord& record);
    // Where each poll reads the id of the running operation (GUI thread).
    void setOperationSource(std::function<CKvID()> source) { m_operationSource = std::move(source); }

public slots:
    void onTimeout();

protected:
    // Polls only while on screen.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateTitle(const TaskProgressRecord& record);
    void updateGroups(const TaskProgressRecord& record);
    void updateAnimation(const TaskProgressRecord& record);

    int m_mode;
    CTransTitle* m_title;
    CProgressTypeDisplay* m_sourceDisplay;
    CProgressTypeDisplay* m_destinationDisplay;
    QLabel* m_animationLabel;
    QTimer m_pollTimer;
    std::function<CKvID()> m_operationSource;
    QVector<int> m_startedGroups;
    int m_currentGroup;
};
