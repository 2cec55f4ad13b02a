#include "widgets/Tab.h"

#include "widgets/Box.h"

CTab::CTab(QWidget* parent)
    : CDrawLineWidget(parent)
    , pageLayout(new CVBox)
{
    setLayout(pageLayout);
}

int CTab::addTab(QWidget* page)
{
    if (!page)
        return -1;
    const bool wasEmpty = pages.isEmpty();
    pageLayout->addWidget(page, 1);
    page->setVisible(wasEmpty);
    pages.append(page);
    if (wasEmpty)
        setCurrentWidget(page, true);
    return pages.size() - 1;
}

QWidget* CTab::currentWidget() const
{
    return widget(m_currentIndex);
}

QWidget* CTab::widget(int index) const
{
    if (index < 0 || index >= pages.size())
        return nullptr;
    return pages.at(index);
}

int CTab::indexOf(QWidget* page) const
{
    const int pos = pages.indexOf(page);
    return pos < 0 ? pages.size() : pos;
}

void CTab::setCurrentIndex(int index, bool emitSignal)
{
    if (index < 0 || index >= pages.size())
        return;
    m_currentIndex = index;
    for (int i = 0; i < pages.size(); ++i) {
        if (i != index)
            pages.at(i)->setVisible(false);
    }
    pages.at(index)->setVisible(true);
    if (emitSignal)
        emit currentChanged(index);
}

void CTab::setCurrentWidget(QWidget* page, bool emitSignal)
{
    if (page == currentWidget())
        return;
    const int position = pages.indexOf(page);
    if (position < 0)
        return;
    for (QWidget* other : qAsConst(pages)) {
        if (other != page)
            other->setVisible(false);
    }
    page->setVisible(true);
    m_currentIndex = position;
    if (emitSignal)
        emit currentChanged(position);
}

void CTab::removeTab(int index)
{
    if (QWidget* page = takeTab(index))
        page->deleteLater();
}

QWidget* CTab::takeTab(int index)
{
    if (index < 0 || index >= pages.size())
        return nullptr;
    int selected = m_currentIndex;
    QWidget* page = pages.takeAt(index);
    pageLayout->removeWidget(page);
    if (page->isVisible())
        selected = index;
    page->hide();

    if (index == selected) {
        const int next = qMin(index, pages.size() - 1);
        if (next >= 0)
            setCurrentIndex(next, true);
    } else if (index < m_currentIndex) {
        // The page on screen moved down by one; keep it current.
        --m_currentIndex;
    }
    return page;
}

void CTab::removeAllTabs()
{
    for (QWidget* page : qAsConst(pages)) {
        pageLayout->removeWidget(page);
        page->hide();
        page->deleteLater();
    }
    pages.clear();
    m_currentIndex = 0;
}
