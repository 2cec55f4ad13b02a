/*
 * Joins the grid and the detail page of a device and keeps a stack of such pairs. A click in the
 * grid gives the detail page its new id and flips to it, while arriving lists go straight from
 * grid to detail page, whichever is in front. Requests for a device reach its pages through
 * pagesOf(), which matches them by id.
 */
#include "device/DevCategory.h"

#include "content/pages/DetailPage.h"
#include "core/controller/ContentChanges.h"
#include "core/controller/CurrentDevice.h"
#include "core/controller/DataCategory.h"
#include "core/controller/DevInfo.h"
#include "core/controller/UIController.h"
#include "device/CategoryTypePage.h"

CCategoryPage::CCategoryPage(int dev, QWidget* parent) : CIDTab(CKvID(dev), parent)
{
    m_grid = new CCategoryTypePage(dev, nullptr);
    m_detail = new CCategoryDetailPage(CKvID(dev), nullptr);
    // The order of the two calls fixes the indexes: 0 for the grid and 1 for the detail page, as
    // the rest of the class assumes.
    addTab(m_grid);
    addTab(m_detail);
    connect(m_grid, &CCategoryTypePage::sigShowType, this, &CCategoryPage::onShowDetail);
    connect(m_grid, &CCategoryTypePage::sigAddItems, m_detail, &CCategoryDetailPage::addItems);
    connect(m_detail, &CCategoryDetailPage::sigReturnBack, this, &CCategoryPage::onReturnBack);
    setCurrentIndex(0, true);
}

void CCategoryPage::setSupported(bool supported)
{
    m_grid->setSupported(supported);
}

void CCategoryPage::usageContext(std::wstring& category, qint64& value) const
{
    if (currentIndex() == 0) {
        category = L"my_device_primary";
        value = 1;
        return;
    }
    category = L"my_device_secondary";
    value = statsCodeOfCategory(typeOfId(m_detail->getID()));
}

void CCategoryPage::refreshCount(int id, int, int iItems)
{
    m_grid->showCount(id, iItems);
}

void CCategoryPage::reset()
{
    // The detail page goes back first, because reload() runs its load before it returns.
    m_detail->returnBack(true);
    m_grid->reload();
}

void CCategoryPage::onShowDetail(int id)
{
    // The id is device plus type. It is set before the signal and the switch, and usageContext()
    // later reads the type back from it.
    m_detail->setID(getID() + CKvID(id));
    emit m_detail->sigSwitchType(id);
    setCurrentIndex(1, true);
}

void CCategoryPage::onReturnBack()
{
    setCurrentIndex(0, true);
}

CDevCategory::CDevCategory(QWidget* parent) : CTab(parent)
{
    // Queued: the change is read once the work that made it has returned.
    connect(&CContentChanges::instance(), &CContentChanges::sigChanged, this, &CDevCategory::onContentChanged,
            Qt::QueuedConnection);
    connect(&CCurrentDevice::instance(), &CCurrentDevice::sigChanged, this, &CDevCategory::showDevice);
}

void CDevCategory::addDevice(int dev)
{
    addTab(new CCategoryPage(dev, this));
    int selected = -1;
    // The receiver writes its answer into selected by reference, so the connection must be direct;
    // without a receiver it stays -1.
    emit sigGetCurDev(selected);
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CCategoryPage*>(widget(i));
        if (page && page->getID().toInt() == selected) {
            setCurrentIndex(i, true);
            break;
        }
    }
}

void CDevCategory::showDevice(int dev)
{
    // A device without a page leaves the current page as it is.
    const QList<CCategoryPage*> pages = pagesOf(dev);
    if (!pages.isEmpty())
        setCurrentWidget(pages.front(), true);
}

QList<CCategoryPage*> CDevCategory::pagesOf(int dev) const
{
    QList<CCategoryPage*> pages;
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<CCategoryPage*>(widget(i));
        if (page && page->getID() == CKvID(dev))
            pages.append(page);
    }
    return pages;
}

void CDevCategory::usageContext(std::wstring& category, qint64& value) const
{
    // Without a current page the arguments keep the caller's values.
    if (auto* page = qobject_cast<CCategoryPage*>(currentWidget()))
        page->usageContext(category, value);
}

void CDevCategory::onRefreshDevice(int dev)
{
    for (CCategoryPage* page : pagesOf(dev)) {
        if (CUIController* controller = CUIController::instance()) {
            DevInfo info;
            controller->devInfo(dev, &info, true);
        }
        page->reset();
    }
}

void CDevCategory::onContentChanged(int dev)
{
    for (CCategoryPage* page : pagesOf(dev)) {
        // The music page keeps a song page per visited playlist: they are made anew.
        if (CDetailPage* music = page->detailPage()->pageOfType(DT_Music))
            music->reset();
        // Unlike reset(), this does not send the detail page back.
        page->grid()->reload();
    }
}

void CDevCategory::showEvent(QShowEvent*)
{
}
