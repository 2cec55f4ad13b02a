#pragma once

// CItemToolBar: the bar across the top of every detail page. From left to
// right: Back, the category drop-down, a stretch, then Add to Playlist, the
// three transfers, Add, Delete, Refresh and the two view-mode buttons. It
// carries out nothing itself: a pressed button is announced as its
// ToolBarOp code through sigOperate. A mask (toolBarMask) says which buttons
// show and which are enabled. "Transfer to Other Device" opens a menu of the
// other connected devices, "Add to Playlist" a menu of the device's
// playlists; a choice is announced 80 ms later, once the menu has closed.
// GUI thread only.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class CIconButton;
class QAction;
class QMenu;
class SelectCategoryButton;

class CItemToolBar : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    // The delay between a menu choice and its announcement.
    static constexpr int MenuChoiceDelayMs = 80;

    // id: the category the bar belongs to, device + data type. The bar has
    // no parent: the page puts it into its layout.
    CItemToolBar(const CKvID& id, QWidget* parent = nullptr);
    ~CItemToolBar() override;

    // Shows, hides, enables and disables the buttons.
    void setMask(int mask);
    // The mask of the bar's data type; noSelection when nothing is checked.
    void updateMask(bool noSelection);
    // Draws the list button pressed (list) or the icon button.
    void setListMode(bool list);
    // The category drop-down's entries show that counts are loading.
    void setLoading(bool on);

    CIconButton* button(int code) const { return m_buttons.value(code); }
    SelectCategoryButton* categoryButton() const { return m_categoryButton; }
    QMenu* deviceMenu() const { return m_deviceMenu; }
    QString toolTipOf(int code) const { return m_tooltips.value(code); }
    // The four images of a button (normal, disabled, hover, pressed).
    static QStringList iconPaths(const QString& baseName);

    void retranslate() override;

signals:
    // A ToolBarOp code and its argument: -1, a playlist key (-1 for a new
    // playlist) or the number of the device chosen.
    void sigOperate(int operation, CKvID argument);
    // The category drop-down chose a data type or category.
    void sigSwitchType(int type);

public slots:
    void onUpdateCnt(CKvID id, int iCnt, bool bSet);
    void onUpdateCnt(CKvID id, int iCnt);
    void onSwitchType(int iType);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onBtnClicked();
    void onDeviceMenuTriggered(bool checked);
    void onPlayListMenuTriggered(bool checked);
    void onTimeOut();
    void onSelectChg(int type);

private:
    void buildDeviceMenu();
    void buildPlaylistMenu();
    void chooseLater(QObject* action, const char* name);

    CIconButton* m_deviceButton = nullptr;
    CIconButton* m_playlistButton = nullptr;
    CIconButton* m_iconViewButton = nullptr;
    CIconButton* m_listViewButton = nullptr;
    SelectCategoryButton* m_categoryButton = nullptr;
    QMenu* m_deviceMenu;
    QMenu* m_playlistMenu = nullptr;
    QPointer<QAction> m_addPlaylistAction;
    QMap<int, QString> m_tooltips;
    QMap<int, CIconButton*> m_buttons;
    QTimer m_menuTimer;
    int m_pendingMenuData = -1;
};
