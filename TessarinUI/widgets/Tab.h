#pragma once

#include "widgets/DrawLineWidget.h"

#include <QList>

class CVBox;

// Page stack: an ordered list of pages of which exactly one, the current page,
// is visible. It has no tab bar; its owner chooses the current page.
class CTab : public CDrawLineWidget
{
    Q_OBJECT
public:
    explicit CTab(QWidget* parent = nullptr);

    // Appends a page; the first page of an empty stack becomes current silently.
    // Returns the page's index, or -1 for a null page.
    int addTab(QWidget* page);

    int currentIndex() const { return m_currentIndex; }
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int count() const { return pages.size(); }
    // The page's position, or count() when it is not a page of this stack.
    int indexOf(QWidget* page) const;
    // Whether page is one of this stack's pages (a removed page is not, also
    // while its deletion still waits).
    bool contains(QWidget* page) const { return pages.contains(page); }

    // Out-of-range indexes are ignored; with emitSignal, currentChanged is
    // emitted even when the index was current already.
    void setCurrentIndex(int index, bool emitSignal);
    // Nothing at all when page is current already.
    void setCurrentWidget(QWidget* page, bool emitSignal);

    // Removes, hides and deletes the page later. Removing the current page selects
    // the page that moved into its place (or the new last page) and emits
    // currentChanged; removing a page before it keeps the same page current.
    void removeTab(int index);
    // The same, but the page is handed to the caller instead of being deleted
    // (null for an index out of range).
    QWidget* takeTab(int index);
    void removeAllTabs();

signals:
    void currentChanged(int index);

private:
    CVBox* pageLayout;
    QList<QWidget*> pages;
    int m_currentIndex = 0;
};
