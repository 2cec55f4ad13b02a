/*
 * Connects the switch bar, the page stack and CCurrentDevice. A new device gets its category page,
 * is offered as current and, if the user is still on a start page, brings up the transfer page;
 * when the last one goes, the stack returns to the page for no device. Choices in the bar are
 * recorded as usage before the page changes. Whenever the category pages come to the front,
 * onCurrentChanged checks that the device shown is still ready and supported.
 */
#include "device/DevMgrPage.h"

#include "core/controller/CurrentDevice.h"
#include "core/controller/DeviceFacts.h"
#include "core/controller/UIController.h"
#include "core/usage/StatProbeApi.h"
#include "device/DevCategory.h"
#include "device/NoDevicePage.h"
#include "device/SwitchBar.h"
#include "download/DownLoadPage.h"
#include "transfer/OneClickWizard.h"
#include "widgets/Box.h"

#include <string>

CDevMgrPage::CDevMgrPage(QWidget* parent) : CDrawLineWidget(parent)
{
    auto* layout = new CVBox;
    setLayout(layout);

    m_switchBar = new CSwitchBar;
    layout->addWidget(m_switchBar, 0);
    connect(m_switchBar, &CSwitchBar::sigSwitchPage, this, &CDevMgrPage::onPageSwitch);
    connect(m_switchBar, &CSwitchBar::sigDevChange, this, &CDevMgrPage::onDevChanged);
    m_switchBar->hide();
    m_switchBar->refreshDevices(-1);

    m_tab = new CTab;
    connect(m_tab, &CTab::currentChanged, this, &CDevMgrPage::onCurrentChanged);
    layout->addWidget(m_tab, 1);

    m_noDevice = new CNoDevicePage;
    // The addTab() calls must keep the order of PageIndex, since the enum values are used as tab
    // indexes.
    m_tab->addTab(m_noDevice);
    m_connecting = new CConnectDevicePage(m_tab);
    m_tab->addTab(m_connecting);
    // Sets the starting state by hand. For NoDevice the handler returns before it uses m_category,
    // which is not made yet.
    onCurrentChanged(NoDevice);

    m_category = new CDevCategory;
    // Answers the question CDevCategory::addDevice() asks through a reference parameter.
    connect(m_category, &CDevCategory::sigGetCurDev, m_switchBar, &CSwitchBar::onGetSelectedDev);
    m_tab->addTab(m_category);

    m_download = new CDownLoadPage;
    m_tab->addTab(m_download);

    m_transSelect = new CTransTypeSelect;
    m_tab->addTab(m_transSelect);
    connect(m_transSelect, &CTransTypeSelect::sigHideToolbar, this, &CDevMgrPage::hideToolbar);
    retranslate();
}

CDevMgrPage::~CDevMgrPage()
{
    // The devices it offered go with it.
    CCurrentDevice::instance().clear();
}

void CDevMgrPage::switchPage(int index)
{
    m_tab->setCurrentIndex(index, true);
}

void CDevMgrPage::showConnecting(int)
{
    // A second device that connects does not take the user away from the page in use.
    if (m_tab->currentIndex() == NoDevice)
        switchPage(Connecting);
}

void CDevMgrPage::addDevice(int dev)
{
    if (!m_switchBar || !m_tab)
        return;
    // The page is made before the device is offered, because showDevice() can only bring up a page
    // that exists.
    m_category->addDevice(dev);
    CCurrentDevice::instance().offer(dev);
    m_switchBar->refreshDevices(dev);
    const int current = m_tab->currentIndex();
    // From Connecting (1) the stack goes to OneClick (4); a user on Categories (2) stays there.
    if (current == NoDevice || current == Connecting) {
        switchPage(OneClick);
        m_switchBar->swithTo(OneClick);
        // onCurrentChanged shows the bar for Categories but not for OneClick, so it is shown here.
        m_switchBar->show();
    }
}

void CDevMgrPage::removeCategoryPage(int dev)
{
    // The next device is shown before the page goes, so the page stack never
    // picks a neighbour of its own.
    CCurrentDevice::instance().withdraw(dev);
    for (int i = 0; i < m_category->count(); ++i) {
        auto* page = qobject_cast<CCategoryPage*>(m_category->widget(i));
        if (page && page->getID() == CKvID(dev)) {
            // Removing a tab shifts the indexes behind it, so the loop ends at once; a device has
            // one page.
            m_category->removeTab(i);
            break;
        }
    }
}

void CDevMgrPage::removeDevice(int dev)
{
    removeCategoryPage(dev);
    m_switchBar->refreshDevices(dev);
    CUIController* controller = CUIController::instance();
    // Without a controller the list is unknown and the stack stays where it is.
    if (controller && controller->getDevList(-1).empty()) {
        switchPage(NoDevice);
        emit sigShowTitleIcon(true);
        m_transSelect->close1Click();
        m_transSelect->setCurrentIndex(0, true);
        // Set directly, as hideToolbar(true) would also emit sigShowTitleIcon(false), the opposite
        // of what was sent above.
        m_toolbarHidden = true;
        m_switchBar->hide();
    }
}

bool isDeviceNotReady(int dev)
{
    CUIController* controller = CUIController::instance();
    return controller && controller->isDevOffline(dev);
}

void CDevMgrPage::refreshCategoryCount(int devID, int id, int iCheckedItems, int iItems)
{
    for (CCategoryPage* page : m_category->pagesOf(devID))
        page->refreshCount(id, iCheckedItems, iItems);
}

int CDevMgrPage::currentCategoryDevice() const
{
    auto* page = qobject_cast<CCategoryPage*>(m_category->currentWidget());
    return page ? page->getID().toInt() : -1;
}

void CDevMgrPage::onDevChanged(int iIndex)
{
    // The category pages follow the current device.
    CCurrentDevice::instance().choose(iIndex);
    switchPage(Categories);
}

void CDevMgrPage::onCurrentChanged(int iIndex)
{
    if (iIndex < 0)
        return;
    if (iIndex == NoDevice || iIndex == Connecting) {
        m_switchBar->hide();
        return;
    }
    if (iIndex != Categories)
        return;
    m_switchBar->show();
    auto* page = qobject_cast<CCategoryPage*>(m_category->currentWidget());
    if (!page)
        return;
    if (isDeviceNotReady(page->getID().toInt())) {
        // The page of a device that has left is dropped, and the current widget is read again
        // because the old pointer must not be used any more.
        removeCategoryPage(page->getID().toInt());
        page = qobject_cast<CCategoryPage*>(m_category->currentWidget());
        if (!page)
            return;
    }
    // Support is looked up on each change to the category pages, which also sets or clears the tip
    // bar.
    page->setSupported(isSupportedDev(page->getID().toInt()));
}

void CDevMgrPage::onShowTip(int)
{
    if (auto* page = qobject_cast<CCategoryPage*>(m_tab->currentWidget()))
        page->setEnabled(false);
}

void CDevMgrPage::writePageUsage(int from, int to)
{
    if (from == Categories) {
        std::wstring category;
        // Stays 1 when no category page is current, as usageContext() then writes nothing.
        qint64 value = 1;
        m_category->usageContext(category, value);
        if (CUIController* controller = CUIController::instance())
            writeUsageAction(L"my_device_primary", L"number(cnt)", controller->getDevList(-1).size(), 1);
        if (to == OneClick)
            writeUsageAction(category.c_str(), L"1click_trans", value, 1);
        else if (to == Download)
            writeUsageAction(category.c_str(), L"video_downloader", value, 1);
    } else if (from == Download) {
        if (to == OneClick)
            writeUsageAction(L"video_downloader", L"1click_trans", 1, 1);
        else if (to == Categories)
            writeUsageAction(L"video_downloader", L"my_device", 1, 1);
    } else if (from == OneClick) {
        if (to == Download)
            writeUsageAction(L"1click_trans_mode_select", L"video_downloader", 1, 1);
        else if (to == Categories)
            writeUsageAction(L"1click_trans_mode_select", L"my_device", 1, 1);
    }
}

void CDevMgrPage::onPageSwitch(int iIndex)
{
    if (!m_tab)
        return;
    // Recorded before the switch, while the stack still tells which page is being left.
    writePageUsage(m_tab->currentIndex(), iIndex);
    switchPage(iIndex);
}

void CDevMgrPage::hideToolbar(bool hide)
{
    m_toolbarHidden = hide;
    m_switchBar->setVisible(!hide);
    emit sigShowTitleIcon(!hide);
}
