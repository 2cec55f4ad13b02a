#pragma once

// CContactDetailPage: the contacts of a device as a table grouped under
// letter headings, with the letter index on its left: a click on an enabled
// letter scrolls its heading to the top. A contact row opens the contact
// editor, Add the create editor; the iCloud notice comes from the base.
// Headings are ids (device, 32, letter code) among the contacts the refresh
// delivers; they are excluded rows that open nothing.
// GUI thread only.

#include "content/pages/ICloudSwitchPage.h"

#include <QChar>
#include <QMap>

class CIndexSelector;

class CContactDetailPage : public CiCloudSwitchDetailPage
{
    Q_OBJECT

public:
    CContactDetailPage(const CKvID& id, QWidget* parent);

    void setItems(QVector<CKvID> items, bool excluded) override;
    void reset() override;
    int excludedItemCount() override;
    // Headings open no editor.
    bool canViewItem(const QModelIndex& index) override;
    QWidget* createItemEditor(const CKvID& item, bool create) override;

    // The letter whose heading is at row, else a null character.
    QChar letterOfRow(int row) const;
    CIndexSelector* indexSelector() const { return m_indexSelector; }

protected:
    QWidget* createListPage() override;

private slots:
    void onIndexSelected(QChar letter);

private:
    CIndexSelector* m_indexSelector = nullptr;
    // The row of each letter's first heading.
    QMap<QChar, int> m_letterRows;
};
