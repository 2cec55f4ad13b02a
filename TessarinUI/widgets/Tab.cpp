#include "widgets/Tab.h"

#include "widgets/Box.h"

#include <algorithm>

CTab::CTab(QWidget* parent) : CDrawLineWidget(parent), m_pageLayout(new CVBox)
{
    setLayout(m_pageLayout);
}

CTab::~CTab()
{
    // The pages still listed are destroyed with the widget below; the stack's
    // own members are gone by then.
    for (const Page& page : qAsConst(m_pages))
        disconnect(page.watch);
}

int CTab::addTab(QWidget* page)
{
    if (!page)
        return -1;
    if (contains(page))
        return indexOf(page);
    const bool wasEmpty = m_pages.isEmpty();
    m_pageLayout->addWidget(page, 1);
    page->setVisible(wasEmpty);
    m_pages.append({page, connect(page, &QObject::destroyed, this, &CTab::onPageDestroyed)});
    if (wasEmpty)
        setCurrentWidget(page, true);
    return m_pages.size() - 1;
}

QWidget* CTab::currentWidget() const
{
    return widget(m_currentIndex);
}

QWidget* CTab::widget(int index) const
{
    if (index < 0 || index >= m_pages.size())
        return nullptr;
    return m_pages.at(index).widget;
}

int CTab::indexOf(const QWidget* page) const
{
    for (int i = 0; page && i < m_pages.size(); ++i) {
        if (m_pages.at(i).widget == page)
            return i;
    }
    return m_pages.size();
}

void CTab::setCurrentIndex(int index, bool emitSignal)
{
    const QPointer<QWidget> shown = widget(index);
    if (!shown)
        return;
    m_currentIndex = index;
    // Hiding a page runs its handlers and its children's, which may destroy
    // pages of this stack: each page is looked at when its turn comes.
    QVector<QPointer<QWidget>> others;
    for (const Page& page : qAsConst(m_pages)) {
        if (page.widget != shown)
            others.append(page.widget);
    }
    for (const QPointer<QWidget>& page : qAsConst(others)) {
        // The chosen page went meanwhile: its leaving chose the next one.
        if (!shown)
            return;
        if (page)
            page->setVisible(false);
    }
    if (!shown)
        return;
    m_currentIndex = indexOf(shown);
    shown->setVisible(true);
    if (emitSignal)
        emit currentChanged(m_currentIndex);
}

void CTab::setCurrentWidget(QWidget* page, bool emitSignal)
{
    if (!page || page == currentWidget())
        return;
    const int position = indexOf(page);
    if (position == m_pages.size())
        return;
    setCurrentIndex(position, emitSignal);
}

void CTab::removeTab(int index)
{
    if (QWidget* page = takeTab(index))
        page->deleteLater();
}

QWidget* CTab::takeTab(int index)
{
    const QPointer<QWidget> page = widget(index);
    if (!page)
        return nullptr;
    m_pageLayout->removeWidget(page);
    const bool shown = page->isVisible();
    page->hide();
    // Hiding ran handlers: the page may have moved in the list, or gone.
    if (!page)
        return nullptr;
    const int position = indexOf(page);
    if (position < m_pages.size())
        dropPage(position, shown);
    return page;
}

void CTab::removeAllTabs()
{
    const QVector<Page> leaving = m_pages;
    m_pages.clear();
    m_currentIndex = 0;
    for (const Page& page : leaving) {
        disconnect(page.watch);
        if (!page.widget)
            continue;
        m_pageLayout->removeWidget(page.widget);
        page.widget->hide();
        page.widget->deleteLater();
    }
}

void CTab::dropPage(int index, bool shown)
{
    const bool wasCurrent = shown || index == m_currentIndex;
    disconnect(m_pages.at(index).watch);
    m_pages.removeAt(index);
    if (wasCurrent) {
        const int next = qMin(index, m_pages.size() - 1);
        if (next >= 0)
            setCurrentIndex(next, true);
    } else if (index < m_currentIndex) {
        // The page on screen moved down by one; keep it current.
        --m_currentIndex;
    }
}

void CTab::onPageDestroyed(QObject* page)
{
    // A widget tells of its end while its guard still holds it; a guard may
    // also read null already.
    const auto dead = [this, page] {
        return std::find_if(m_pages.cbegin(), m_pages.cend(), [page](const Page& entry) {
            return !entry.widget || static_cast<QObject*>(entry.widget.data()) == page;
        });
    };
    for (auto entry = dead(); entry != m_pages.cend(); entry = dead())
        dropPage(int(entry - m_pages.cbegin()), false);
}
