#pragma once

#include "widgets/DrawLineWidget.h"

#include <QMetaObject>
#include <QPointer>
#include <QVector>

class CVBox;

// Page stack: an ordered list of pages of which exactly one, the current page,
// is visible. It has no tab bar; its owner chooses the current page.
//
// The list follows its pages: a page destroyed while listed (by a parent, by
// itself, by whoever deleted it) leaves the list at once, as removeTab would
// take it, so no call ever reaches a page that is gone.
class CTab : public CDrawLineWidget
{
    Q_OBJECT
public:
    explicit CTab(QWidget* parent = nullptr);
    ~CTab() override;

    // Appends a page; the first page of an empty stack becomes current silently.
    // Returns the page's index (its present one for a page listed already),
    // or -1 for a null page.
    int addTab(QWidget* page);

    int currentIndex() const { return m_currentIndex; }
    QWidget* currentWidget() const;
    QWidget* widget(int index) const;
    int count() const { return m_pages.size(); }
    // The page's position, or count() when it is not a page of this stack.
    int indexOf(const QWidget* page) const;
    // Whether page is one of this stack's pages (a removed page is not, also
    // while its deletion still waits).
    bool contains(const QWidget* page) const { return indexOf(page) < count(); }

    // Out-of-range indexes are ignored; with emitSignal, currentChanged is
    // emitted even when the index was current already.
    void setCurrentIndex(int index, bool emitSignal);
    // Nothing at all when page is current already.
    void setCurrentWidget(QWidget* page, bool emitSignal);

    // Removes, hides and deletes the page later. Removing the current page selects
    // the page that moved into its place (or the new last page) and emits
    // currentChanged; removing a page before it keeps the same page current.
    // A page destroyed while listed leaves the list the same way.
    void removeTab(int index);
    // The same, but the page is handed to the caller instead of being deleted
    // (null for an index out of range); the stack no longer follows it.
    QWidget* takeTab(int index);
    void removeAllTabs();

signals:
    void currentChanged(int index);

private:
    // A listed page and the connection that drops it when it is destroyed.
    struct Page
    {
        QPointer<QWidget> widget;
        QMetaObject::Connection watch;
    };

    // Drops the entry at index; shown: the page was on screen (it counts as
    // the current one).
    void dropPage(int index, bool shown);
    // A listed page is being destroyed: its entry goes.
    void onPageDestroyed(QObject* page);

    CVBox* m_pageLayout;
    QVector<Page> m_pages;
    int m_currentIndex = 0;
};
