#pragma once

// CDevMgrPage: the device page of the main window. The switch bar on top and
// a page stack below: 0 no device, 1 connecting, 2 the category pages of the
// ready devices, 3 the video download page, 4 the 1-Click Transfer page.
// The main window calls it on device events, which offer a ready device to
// CCurrentDevice and withdraw a leaving one; mode changes record usage.

#include "core/tasks/UIObject.h"
#include "widgets/DrawLineWidget.h"

class CConnectDevicePage;
class CDevCategory;
class CDownLoadPage;
class CNoDevicePage;
class CSwitchBar;
class CTab;
class CTransTypeSelect;

class CDevMgrPage : public CDrawLineWidget, public CUIObject
{
    Q_OBJECT

public:
    enum PageIndex
    {
        NoDevice = 0,
        Connecting = 1,
        Categories = 2,
        Download = 3,
        OneClick = 4
    };

    explicit CDevMgrPage(QWidget* parent);
    ~CDevMgrPage() override;

    void showConnecting(int dev);
    void addDevice(int dev);
    void removeDevice(int dev);
    void refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems);
    // The device whose category page is shown; -1 when none.
    int currentCategoryDevice() const;
    void retranslate() override { }

    CTab* pageStack() const { return m_tab; }
    CSwitchBar* switchBar() const { return m_switchBar; }
    CDevCategory* categories() const { return m_category; }
    CTransTypeSelect* oneClickPage() const { return m_transSelect; }
    CDownLoadPage* downloadPage() const { return m_download; }
    bool isToolbarHidden() const { return m_toolbarHidden; }

signals:
    // True: the title bar shows the logo and the product name; false: the back button.
    void sigShowTitleIcon(bool show);

private slots:
    void onDevChanged(int iIndex);
    void onPageSwitch(int iIndex);
    void onCurrentChanged(int iIndex);
    void onShowTip(int iDev);
    void hideToolbar(bool hide);

private:
    void switchPage(int index);
    // The device leaves the current ones and its category page goes.
    void removeCategoryPage(int dev);
    void writePageUsage(int from, int to);

    bool m_toolbarHidden = false;
    CTab* m_tab = nullptr;
    CDevCategory* m_category = nullptr;
    CNoDevicePage* m_noDevice = nullptr;
    CConnectDevicePage* m_connecting = nullptr;
    CSwitchBar* m_switchBar = nullptr;
    CDownLoadPage* m_download = nullptr;
    CTransTypeSelect* m_transSelect = nullptr;
};

// True when the device is not among the ready ones; false without a controller.
bool isDeviceNotReady(int dev);
