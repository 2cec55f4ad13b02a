#include "content/pages/MediaDetailPage.h"

#include "content/models/ItemModel.h"
#include "content/views/IconView.h"
#include "widgets/Box.h"
#include "widgets/CheckBox.h"

CMediaDetailPage::CMediaDetailPage(const CKvID& id, QWidget* parent) : CDetailPage(id, parent)
{
}

QWidget* CMediaDetailPage::createIconPage()
{
    auto* page = new CDrawLineWidget;
    auto* column = new CVBox;
    column->setContentsMargins(12, 12, 12, 0);
    page->setLayout(column);
    m_selectAll = new CCheckBox(QObject::tr("Select all"), nullptr);
    m_selectAll->setFocusPolicy(Qt::NoFocus);
    m_selectAll->setMinimumWidth(200);
    column->addWidget(m_selectAll, 0, Qt::AlignLeft | Qt::AlignVCenter);
    connect(m_selectAll, &QCheckBox::stateChanged, this, &CMediaDetailPage::onSelectAllChanged);
    // Once the page has shown the partial state, a click would step into it
    // from unchecked; the user's click checks every item instead.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] {
        if (m_selectAll->checkState() == Qt::PartiallyChecked)
            m_selectAll->setCheckState(Qt::Checked);
    });
    auto* grid = new CIconView(this);
    setIconView(grid);
    column->addWidget(grid, 1);
    return page;
}

void CMediaDetailPage::onSelectAllChanged(int state)
{
    if (state != Qt::PartiallyChecked && iconView())
        iconView()->setAllChecked(state == Qt::Checked);
}

void CMediaDetailPage::updateSelectAll()
{
    CItemModel* items = model();
    if (!items || !m_selectAll)
        return;
    const int checked = items->checkedCount();
    const int count = items->checkableCount();
    const Qt::CheckState state = checked == count ? Qt::Checked : checked != 0 ? Qt::PartiallyChecked : Qt::Unchecked;
    // Following the marks must not set them: the box's signal stays quiet.
    const QSignalBlocker quiet(m_selectAll);
    m_selectAll->setCheckState(state);
    m_selectAll->update();
}

void CMediaDetailPage::showSelection()
{
    CDetailPage::showSelection();
    updateSelectAll();
}

void CMediaDetailPage::reset()
{
    CDetailPage::reset();
    // The emptied model's notices leave the box as for a full selection.
    if (m_selectAll) {
        const QSignalBlocker quiet(m_selectAll);
        m_selectAll->setCheckState(Qt::Unchecked);
    }
}

void CMediaDetailPage::retranslate()
{
    if (m_selectAll)
        m_selectAll->setText(QObject::tr("Select all"));
    CDetailPage::retranslate();
}
