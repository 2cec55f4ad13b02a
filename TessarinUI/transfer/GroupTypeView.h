#pragma once

// CGroupTypeView: the panel of the transfer windows that lists the data
// types (or whole categories) of a transfer as check boxes, one per key
// with its icon, name and item count, grouped from top to bottom into other
// content, pictures, videos and audio, with a thin line between groups that
// have boxes. "Select all" above the groups checks or unchecks every box,
// "Add" below them asks the window for more files. The result page lists
// result types in it too.
//
// Keys are data types, or categories (above 33) for types added by
// category. A box whose count drops to 0 is hidden but keeps its check
// state, and still counts for "Select all" and checkedTypes().

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QMap>
#include <QTimer>
#include <QVector>

class CCheckBox;
class CPushButton;
class CVBox;
class QBoxLayout;
class QGridLayout;

// The panel's group of a data type (a TransferViewGroup); None for a value
// that is no data type.
int viewGroupOfType(int type);

// The separator under a group.
class CSpliterLine : public QWidget
{
    Q_OBJECT

public:
    explicit CSpliterLine(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CGroupTypeView : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int RefreshIntervalMs = 80;

    explicit CGroupTypeView(QWidget* parent = nullptr);
    ~CGroupTypeView() override;

    // count more items of a type (of its category with byCategory). A new
    // key gets a checked box at the next free cell of its group; its text
    // follows at the next refresh. Playlists and contact letter rows are ignored unless by category.
    void addType(int type, bool byCategory, int count);
    // One item of the key fewer; the box is hidden at 0.
    void removeType(int key);
    // The keys whose box is checked, ascending (hidden boxes included).
    QVector<int> checkedTypes() const;

    void setSelectAllVisible(bool visible);
    void setAddVisible(bool visible);
    // Sets the box texts now and ends the refreshing; owners call it when
    // their source list is complete.
    void refreshTexts();
    void retranslate() override;

    // For the windows and tests.
    CCheckBox* selectAllBox() const { return m_selectAll; }
    CPushButton* addButton() const { return m_addButton; }
    CCheckBox* boxOfType(int key) const { return m_boxOfType.value(key); }
    int countOfType(int key) const { return m_countOfType.value(key); }
    QGridLayout* gridOfGroup(int group) const { return m_gridOfGroup.value(group); }
    CSpliterLine* lineOfGroup(int group) const { return m_lines.value(group); }
    bool isRefreshing() const { return m_refreshTimer.isActive(); }

signals:
    // The "Select all" state (0, 1 partly, 2) after any change of the check states.
    void sigSelChanged(int state);
    void sigAdd();

public slots:
    void onItemChecked(int state);
    void onSelectAllChanged(int state);
    void onAddClicked();
    void onTimeout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildGroups(const QVector<int>& groups, int columns);
    CCheckBox* newTypeBox();
    void setTypeButton(CCheckBox* box, int key);
    void updateLines();

    CPushButton* m_addButton = nullptr;
    CVBox* m_groupsBox = nullptr;
    CCheckBox* m_selectAll = nullptr;
    QMap<int, QGridLayout*> m_gridOfGroup;
    int m_columns = 4;
    QMap<int, CCheckBox*> m_boxOfType;
    QMap<int, int> m_countOfType;
    QMap<QGridLayout*, int> m_cellsOfGrid;
    QVector<CSpliterLine*> m_lines;
    QVector<QBoxLayout*> m_lineBoxes;
    QTimer m_refreshTimer;
};
