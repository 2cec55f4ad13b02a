#pragma once

// The category tiles of the 1-Click Transfer: a row of four tiles (Photo,
// Audio, Video, More), one per category group. A tile's face has a check
// box for the whole group, the group's icon (or its loading animation) and
// name; clicking the face expands the tile to a panel with one button per
// data type of the group, so that single types can be left out, and
// narrows the other tiles.
//
//  - CTypeItemGroup: the row; reads the chosen types and groups.
//  - CTypeItem: one tile (face and panel), its check, expand and loading states.
//  - CTypeItemExpander: the face.
//  - CTypeSubItemGroup: the panel of type buttons with their name tip.
//  - CTypeSubItem: one type button, checkable.
//  - CLoadingImg: the face's picture, moved by one pixel while hovered.

#include "core/tasks/UIObject.h"
#include "widgets/Box.h"
#include "widgets/DrawLineWidget.h"
#include "widgets/IconButton.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QVector>

class CCheckBox;
class CSyncUI;

class CLoadingImg : public QLabel
{
    Q_OBJECT

public:
    explicit CLoadingImg(QWidget* parent = nullptr);

    // The label takes the picture's size plus one pixel each way.
    void setImage(const QPixmap& image);
    void setOffset(int offset);
    const QPixmap& image() const { return m_image; }
    int offset() const { return m_offset; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
    int m_offset = 0;
};

// A button of one data type (its id); checkable, checked at first, with the
// check mark drawn in its top-right corner.
class CTypeSubItem : public CIconButton
{
    Q_OBJECT

public:
    CTypeSubItem(int type, QWidget* parent = nullptr);

signals:
    void sigCheckStateChanged();
    // Entering: true and the type's name; leaving: false and "".
    void sigShowToolTip(bool show, const QString& text);

public slots:
    void onClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

class CTypeSubItemGroup : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int ButtonsPerRow = 3;

    CTypeSubItemGroup(int mode, int group, QWidget* parent = nullptr);

    void setAllChecked(bool checked);
    // Ids of the checked buttons in order; an album button counts as photos.
    QVector<int> selectedTypes() const;
    // Also shows or hides the panel.
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    void retranslate() override;

    const QVector<CTypeSubItem*>& subItems() const { return m_subItems; }
    QLabel* toolTipLabel() const { return m_toolTipLabel; }
    // Rows of the button column, the empty last row of a full set included.
    int rowCount() const { return m_rowCount; }

signals:
    void sigCheckChanged(Qt::CheckState state);

public slots:
    // Checked when every button is (also with no buttons), partly when some are.
    void onCheckStateChanged();
    // Shows the name centred under the sending button, or hides it.
    void onShowToolTip(bool show, const QString& text);

private:
    int m_group;
    bool m_expanded = false;
    int m_rowCount = 0;
    QVector<CTypeSubItem*> m_subItems;
    QLabel* m_toolTipLabel = nullptr;
};

class CTypeItemExpander : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    static constexpr int WideWidth = 210;
    static constexpr int NarrowWidth = 120;

    CTypeItemExpander(int group, QWidget* parent = nullptr);

    void setCheckState(Qt::CheckState state);
    Qt::CheckState checkState() const;
    // 210 pixels wide or 120 narrow; the expanded look or the plain one.
    void setWidthMode(bool wide, bool expanded);
    // Starts or stops the group's loading animation.
    void setLoading(bool loading);
    bool isLoading() const;
    bool isExpanded() const { return m_expanded; }
    void updateStyle();
    void retranslate() override;

    CCheckBox* checkBox() const { return m_checkBox; }
    QLabel* nameLabel() const { return m_nameLabel; }
    CLoadingImg* loadingImg() const { return m_loadingImg; }
    // The group's loading movie; empty for an unknown group.
    static QString loadingGifPath(int group);
    // The face icon of a group, light ("a") when expanded, dark ("e") otherwise.
    static QString iconPath(int group, bool expanded);

signals:
    // The group box became checked (true) or unchecked (false).
    void sigCheckAll(bool checked);

public slots:
    void onStateChanged(int state);
    void onFrameChanged(int frame);

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Stays enabled: a disabling change is undone at once.
    void changeEvent(QEvent* event) override;

private:
    void showCurrentFrame();

    int m_group;
    QLabel* m_nameLabel = nullptr;
    CLoadingImg* m_loadingImg = nullptr;
    CCheckBox* m_checkBox = nullptr;
    bool m_expanded = false;
    CSyncUI* m_loadingAnimation = nullptr;
};

class CTypeItem : public CDrawLineWidget
{
    Q_OBJECT

public:
    enum ExpandMode
    {
        Normal = 0,
        Expanded = 1,
        Compact = 2
    };
    // The owner's state while the source is read.
    static constexpr int Loading = 3;

    CTypeItem(int mode, int group, QWidget* parent = nullptr);

    // Loading (3) hides an unchecked tile and animates a checked one; any
    // other value stops the animation.
    void setState(int state);
    int state() const { return m_state; }
    int group() const { return m_group; }
    int expandMode() const { return m_expandMode; }
    // Takes effect with applyExpandMode.
    void setExpandMode(int mode) { m_expandMode = mode; }
    void applyExpandMode();
    // Gradient border and shadow while anything is chosen; plain otherwise.
    void updateStyle();
    QVector<int> selectedTypes() const;
    // The group box's state; unchecked without a face.
    Qt::CheckState checkState() const;

    CTypeItemExpander* expander() const { return m_expander; }
    CTypeSubItemGroup* panel() const { return m_subItemGroup; }
    // Whether the next face click only ends the click that ticked the group box.
    bool ignoresNextClick() const { return m_ignoreNextClick; }

signals:
    // The tile's check state changed.
    void sigItemClicked();

public slots:
    // Expands or collapses the tile (emits clicked()), unless loading or
    // the click is the one that ticked the group box.
    void onExpanderClicked();
    // The group box ticks or unticks every type.
    void onCheckAll(bool checked);
    // The panel's state goes to the group box.
    void onCheckChanged(Qt::CheckState state);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int m_group;
    int m_state = 0;
    int m_expandMode = Normal;
    bool m_needsStyle = true;
    bool m_ignoreNextClick = false;
    // Set while the group box follows the panel, so no face click is swallowed.
    bool m_followingPanel = false;
    CTypeSubItemGroup* m_subItemGroup = nullptr;
    CTypeItemExpander* m_expander = nullptr;
};

// The row of tiles in group order; its widgets belong to the widget the
// row is laid out in.
class CTypeItemGroup : public CHBox
{
    Q_OBJECT

public:
    explicit CTypeItemGroup(int mode);
    // Deletes the tiles that were never laid out in a widget.
    ~CTypeItemGroup() override;

    void setItemState(int group, int state);
    void setAllStates(int state);
    // The chosen types of every tile, tile by tile.
    QVector<int> selectedTypes() const;
    // The groups with at least one chosen type.
    QVector<int> selectedGroups() const;
    void collapseAll();

    QVector<CTypeItem*> items() const;
    CTypeItem* itemOfGroup(int group) const;

signals:
    void sigItemChecked();

public slots:
    // Re-lays out the row after a tile was clicked: the others narrow
    // while it is expanded, and every tile is shown again.
    void onItemClicked();
    void onItemChecked();

private:
    QVector<QPointer<CTypeItem>> m_items;
};
