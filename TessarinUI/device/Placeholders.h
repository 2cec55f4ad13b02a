#pragma once

// Stand-ins for the pages of later subsystems that the device page hosts.
// Each carries only the calls and signals the device page relies on.
//  - CCategoryDetailPage: the detail page of one device's data categories;
//    it keeps the item ids handed to it per category.
//  - CTransTypeSelect: the 1-Click Transfer mode page.

#include "content/IDTab.h"

#include <QMap>
#include <QVector>

class QLabel;

class CCategoryDetailPage : public CIDTab
{
    Q_OBJECT

public:
    CCategoryDetailPage(const CKvID& id, QWidget* parent);
    void setID(const CKvID& id) override;
    // Leaves the detail page; resetPages forgets the items handed over.
    bool returnBack(bool resetPages);
    // Items last handed over for a category id.
    QVector<CKvID> itemsOf(const CKvID& category) const { return m_items.value(category); }
    int shownType() const { return m_shownType; }

public slots:
    virtual void addItems(CKvID category, QVector<CKvID> items);

signals:
    void sigSwitchType(int type);
    void sigReturnBack();

private slots:
    void onSwitchType(int type);

private:
    void refreshCaption();

    QLabel* m_caption;
    QMap<CKvID, QVector<CKvID>> m_items;
    int m_shownType = -1;
};

class CTransTypeSelect : public CTab
{
    Q_OBJECT

public:
    explicit CTransTypeSelect(QWidget* parent = nullptr);
    // Ends a running 1-Click wizard (the stand-in has none to end).
    void close1Click();
    int closeCount() const { return m_closeCount; }

signals:
    void sigHideToolbar(bool hide);

private:
    int m_closeCount = 0;
};
