#pragma once

// CCategoryTypePage: the category grid of one device, eight buttons for the
// groups of data categories. One second after its first show it opens the
// device and loads every data category in one task; each category list that
// arrives marks its type loaded, shows its item count and goes on to the
// detail page (sigAddItems). A load that ended before every list arrived
// starts again on the next show.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QMap>
#include <QSet>
#include <QTimer>
#include <QVector>

class CCategoryTypeBtn;
class CHBox;
class CLowVersionTipBar;

class CCategoryTypePage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    // Delay between the first show and the start of loading.
    static int initDelayMs;

    CCategoryTypePage(int dev, QWidget* parent);

    // Loads the given types, or every importable type when empty; the task's result.
    qint64 init(QVector<int> types);
    void setSupported(bool supported);
    // A count notice: the type's button shows count from now on; -1 (the
    // device could not give the list) shows no number, also for the list
    // that arrives next. Nothing for a type without button.
    void showCount(int type, int count);
    // Loads every category again; nothing before the first load.
    void reload();
    void retranslate() override;

    CCategoryTypeBtn* button(int category) const { return m_buttons.value(category); }
    CLowVersionTipBar* tipBar() const { return m_tipBar; }
    QVector<int> pendingTypes(int category) const { return m_pending.value(category); }
    bool isLoading() const { return m_loads > 0; }

signals:
    void sigShowType(int type);
    // days: as CRefreshExec::sigInitFinished gives them.
    void sigAddItems(CKvID category, QVector<CKvID> items, QVector<int> days);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void onBtnClicked();
    void onInitTimeout();
    void onInitFinished(CKvID category, QVector<CKvID> items, QVector<int> days = {});

private:
    void buildCategoryMap();
    void createButtons(const QVector<int>& categories, const QSize& size, CHBox* row);
    // Some list of a supported device has not arrived.
    bool isLoadUnfinished() const;
    // Loads every category, counted in m_loads while it runs.
    void runLoad();
    int device() const { return getID().toInt(); }

    bool m_supported = true;
    CLowVersionTipBar* m_tipBar;
    bool m_initStarted = false;
    int m_loads = 0; // loads running, nested in one another's waits
    QTimer m_initTimer;
    QMap<int, QVector<int>> m_pending;
    QMap<int, CCategoryTypeBtn*> m_buttons;
    QSet<int> m_unlisted; // data types whose last list the device could not give
};
