#pragma once

// CCategoryPage: one device's content view, the category grid (tab 0) and
// the detail page of one data category (tab 1).
// CDevCategory: the category pages of the ready devices, one per device; the
// page of the current device (CCurrentDevice) is the one shown.

#include "device/CategoryDetailPage.h"

#include <string>

class CCategoryTypePage;

class CCategoryPage : public CIDTab
{
    Q_OBJECT

public:
    CCategoryPage(int dev, QWidget* parent);

    void setSupported(bool supported);
    // The usage category and value of what the page shows.
    void usageContext(std::wstring& category, qint64& value) const;
    // A count notice of data type id (a deleted item, a started backup, a
    // list read again): the grid shows iItems; -1 shows no number. Notices
    // without a data type (the end of a connect) change nothing.
    void refreshCount(int id, int iCheckedItems, int iItems);
    void reset();

    CCategoryTypePage* grid() const { return m_grid; }
    CCategoryDetailPage* detailPage() const { return m_detail; }

signals:
    void disableDeviceList(bool disable);

public slots:
    void onReturnBack();

private slots:
    void onShowDetail(int id);

private:
    CCategoryTypePage* m_grid = nullptr;
    CCategoryDetailPage* m_detail = nullptr;
};

class CDevCategory : public CTab
{
    Q_OBJECT

public:
    explicit CDevCategory(QWidget* parent = nullptr);

    void addDevice(int dev);
    void usageContext(std::wstring& category, qint64& value) const;
    // The category pages of a device, in page order.
    QList<CCategoryPage*> pagesOf(int dev) const;

signals:
    void sigGetCurDev(int& dev);
    void disableDeviceList(bool disable);

public slots:
    // Makes the page of dev the current page.
    void showDevice(int dev);
    void onRefreshDevice(int dev);
    // Items of a device changed behind its pages: its grid reads every
    // category again and hands the lists on to its pages, where the user stays.
    void onContentChanged(int dev);

protected:
    void showEvent(QShowEvent* event) override;
};
