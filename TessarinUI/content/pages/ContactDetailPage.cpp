/*
 * Splits a delivered id list into runs of contacts and letter headings, passes both to the base
 * page, and records the row at which each letter's first heading lands. That letter-to-row map
 * drives the rest: which index letters are enabled, where a click scrolls, and which rows refuse
 * the editor.
 */
#include "content/pages/ContactDetailPage.h"

#include "content/models/CellValues.h"
#include "content/models/ItemModel.h"
#include "content/models/ItemRoles.h"
#include "content/views/ContactItemListView.h"
#include "content/views/IndexSelector.h"
#include "core/controller/ContactGroups.h"
#include "core/controller/DataCategory.h"
#include "core/usage/StatProbeApi.h"
#include "editors/Editors.h"
#include "widgets/Box.h"
#include "widgets/IDTab.h"

CContactDetailPage::CContactDetailPage(const CKvID& id, QWidget* parent) : CiCloudSwitchDetailPage(id, parent)
{
}

QWidget* CContactDetailPage::createListPage()
{
    auto* page = new CDrawLineWidget;
    auto* row = new CHBox;
    page->setLayout(row);
    m_indexSelector = new CIndexSelector;
    connect(m_indexSelector, &CIndexSelector::sigIndexSelected, this, &CContactDetailPage::onIndexSelected);
    // A click on the index leaves the keyboard focus where it was.
    m_indexSelector->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_indexSelector, 0);
    auto* table = new CContactItemListView(this);
    setListView(table);
    row->addWidget(table, 1);
    // The recorded heading rows are plain numbers, so a sort that moved rows would make them point
    // at the wrong items.
    table->setSortingEnabled(false);
    return page;
}

void CContactDetailPage::setItems(QVector<CKvID> items, bool)
{
    // Runs of contacts and single headings go to the base in their order,
    // which leaves the page as adding them one by one would. A heading's row
    // is where the model puts it (a list holds an id once).
    QVector<CKvID> contacts;
    const auto flush = [&] {
        if (!contacts.isEmpty())
            CiCloudSwitchDetailPage::setItems(contacts, false);
        contacts.clear();
    };
    for (const CKvID& id : qAsConst(items)) {
        if (typeOfId(id) != ContactGroupType) {
            contacts.append(id);
            continue;
        }
        // The contacts gathered so far must be in the model before its row count is read below, or
        // the heading's row would come out too small.
        flush();
        // The last id segment is the character code, so 65 gives 'A'; a space is filed under the
        // index's OtherLetter.
        QChar letter(static_cast<ushort>(lastSegment(id)));
        if (letter == QLatin1Char(' '))
            letter = CIndexSelector::OtherLetter;
        const CKvID heading = CKvID(id.toInt()) + CKvID(ContactGroupType) + CKvID(letter.toLatin1());
        CItemModel* listed = model();
        // The row count before the append is the heading's row: A, two contacts, then B in an
        // empty list give A row 0 and B row 3. A repeated letter keeps its first row.
        if (!m_letterRows.contains(letter) && listed)
            m_letterRows.insert(letter, listed->rowCount());
        CiCloudSwitchDetailPage::setItems({heading}, true);
    }
    // Contacts after the last heading are still held back here.
    flush();
    if (m_indexSelector) {
        for (auto it = m_letterRows.cbegin(); it != m_letterRows.cend(); ++it)
            m_indexSelector->enableLetter(it.key());
    }
    if (listView())
        listView()->doItemsLayout();
}

void CContactDetailPage::reset()
{
    // setItems() keeps a row it already has for a letter, so an entry left over from the old list
    // would misdirect clicks in the new one.
    m_letterRows.clear();
    if (m_indexSelector)
        m_indexSelector->resetLetters();
    CiCloudSwitchDetailPage::reset();
}

int CContactDetailPage::excludedItemCount()
{
    CItemModel* items = model();
    return items ? items->excludedCount() : 0;
}

bool CContactDetailPage::canViewItem(const QModelIndex& index)
{
    // Also a second heading of a letter, which letterRows does not hold.
    return letterOfRow(index.row()).isNull() && typeOfId(index.data(ItemIdRole).value<CKvID>()) != ContactGroupType;
}

QWidget* CContactDetailPage::createItemEditor(const CKvID& item, bool create)
{
    if (create)
        return new ContactCreateDialog(item, this);
    return new ContactDetailDialog(item, this);
}

QChar CContactDetailPage::letterOfRow(int row) const
{
    for (auto it = m_letterRows.cbegin(); it != m_letterRows.cend(); ++it) {
        if (it.value() == row)
            return it.key();
    }
    return QChar();
}

void CContactDetailPage::onIndexSelected(QChar letter)
{
    writeUsageAction(L"my_device_secondary", L"sort_alphabetically", 1, 1);
    if (!m_letterRows.contains(letter))
        return;
    CItemModel* items = model();
    if (items && listView())
        listView()->scrollTo(items->makeIndex(m_letterRows.value(letter), 0), QAbstractItemView::PositionAtTop);
}
