/*
 * Shows plain centred captions in place of real pages; the detail page's caption combines the
 * shown type with the number of items stored under the page's current id, and is rebuilt whenever
 * one of these changes.
 */
#include "device/Placeholders.h"

#include "core/controller/DataCategory.h"

#include <QLabel>

namespace {

QLabel* centredLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

CCategoryDetailPage::CCategoryDetailPage(const CKvID& id, QWidget* parent)
    : CIDTab(id, parent), m_caption(centredLabel(QString()))
{
    addTab(m_caption);
    connect(this, &CCategoryDetailPage::sigSwitchType, this, &CCategoryDetailPage::onSwitchType);
}

void CCategoryDetailPage::setID(const CKvID& id)
{
    CIDTab::setID(id);
    refreshCaption();
}

bool CCategoryDetailPage::returnBack(bool resetPages)
{
    // Cleared before the signal, so its receivers already find the items gone.
    if (resetPages)
        m_items.clear();
    emit sigReturnBack();
    return true;
}

void CCategoryDetailPage::addItems(CKvID category, QVector<CKvID> items)
{
    // Replaces the category's earlier list instead of adding to it.
    m_items.insert(category, items);
    refreshCaption();
}

void CCategoryDetailPage::onSwitchType(int type)
{
    m_shownType = type;
    refreshCaption();
}

void CCategoryDetailPage::refreshCaption()
{
    // Until a first type arrives there is nothing to name, so the caption stays empty.
    if (m_shownType < 0)
        return;
    CKvID category = getID();
    m_caption->setText(QStringLiteral("%1: %2").arg(typeDisplayName(m_shownType)).arg(m_items.value(category).size()));
}

CTransTypeSelect::CTransTypeSelect(QWidget* parent) : CTab(parent)
{
    addTab(centredLabel(QObject::tr("1-Click Transfer")));
}

void CTransTypeSelect::close1Click()
{
    ++m_closeCount;
}
