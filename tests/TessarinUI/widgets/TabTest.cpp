/*
 * Runs CTab through scripted operations and through page deletions it did not ask for, and checks
 * that it still has one current page, that only this page is visible, and that currentChanged
 * carried the expected indexes. The TabSequence suite replays lists of steps and compares the
 * state after each one. The TabDeletion suite sets up five pages, runs one deletion callback and
 * then selects each remaining page in turn. Visibility is read through isVisible, so both suites
 * show the widget first, and expected pages are given by object name rather than by pointer.
 */
#include "widgets/Tab.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// The Silent variants pass false as the last argument of the setter, and their steps expect no
// currentChanged.
enum class Op
{
    Add,
    AddNull,
    Remove,
    SetIndex,
    SetIndexSilent,
    SetWidget,
    SetWidgetSilent,
    RemoveAll
};

// One operation and the state expected right after it. Pages are named by the
// order in which they were created ("p0", "p1", ...); "" means no page.
struct Step
{
    Op op;
    // A tab index for Remove and SetIndex, but a creation number for SetWidget. Add, AddNull and
    // RemoveAll ignore it.
    int arg;
    // An empty stack also reports 0 here, so only visible tells it apart from a stack showing its
    // first page.
    int current;
    const char* visible;
    // Indexes signalled during this step alone, because the spy is cleared before each step.
    std::vector<int> emitted;
    // Checked for Add only. AddNull is compared with a fixed -1.
    int returned = 0;
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing parameter
// instead of its raw bytes.
void PrintTo(const Sequence& sequence, std::ostream* os)
{
    *os << sequence.name;
}

class TabSequence : public testing::TestWithParam<Sequence>
{
};

// Returns the name of the visible page, or a null string if there is none. A second visible page
// is reported without stopping, and the later name is returned. The emptiness check works only
// because each page in these suites has a non-empty object name.
QString visiblePage(const CTab& tab)
{
    QString shown;
    for (int i = 0; i < tab.count(); ++i) {
        if (tab.widget(i)->isVisible()) {
            EXPECT_TRUE(shown.isEmpty()) << "two pages visible";
            shown = tab.widget(i)->objectName();
        }
    }
    return shown;
}

TEST_P(TabSequence, KeepsOnePageCurrentAndVisible)
{
    CTab tab;
    tab.resize(200, 200);
    // A child of a hidden widget never counts as visible, so without this every visiblePage call
    // would return an empty name.
    tab.show();
    QSignalSpy changed(&tab, &CTab::currentChanged);
    // Guarded pointers turn null when a page is destroyed, which lets the end of the test count
    // the survivors.
    std::vector<QPointer<QWidget>> created;

    int stepNo = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << stepNo++);
        changed.clear();
        switch (step.op) {
        case Op::Add: {
            auto* page = new QWidget;
            // The name is taken before the page is appended, so the first page is p0. Numbers are
            // never reused: after two adds and a RemoveAll, the next page is p2 although it sits
            // at index 0.
            page->setObjectName(QStringLiteral("p%1").arg(created.size()));
            created.emplace_back(page);
            EXPECT_EQ(tab.addTab(page), step.returned);
            break;
        }
        case Op::AddNull:
            EXPECT_EQ(tab.addTab(nullptr), -1);
            break;
        case Op::Remove:
            tab.removeTab(step.arg);
            break;
        case Op::SetIndex:
            tab.setCurrentIndex(step.arg, true);
            break;
        case Op::SetIndexSilent:
            tab.setCurrentIndex(step.arg, false);
            break;
        case Op::SetWidget:
            // Looked up by creation order, not by tab index; the two differ once an earlier page
            // has been removed.
            tab.setCurrentWidget(created.at(step.arg), true);
            break;
        case Op::SetWidgetSilent:
            tab.setCurrentWidget(created.at(step.arg), false);
            break;
        case Op::RemoveAll:
            tab.removeAllTabs();
            break;
        }
        EXPECT_EQ(tab.currentIndex(), step.current);
        const QString visible = QString::fromLatin1(step.visible);
        // Qt treats a null and an empty QString as equal, so "" matches a stack without pages.
        EXPECT_EQ(visiblePage(tab), visible);
        EXPECT_EQ(tab.currentWidget() ? tab.currentWidget()->objectName() : QString(), visible);
        std::vector<int> emitted;
        for (const QList<QVariant>& args : changed)
            emitted.push_back(args.at(0).toInt());
        EXPECT_EQ(emitted, step.emitted);
    }

    // Removed pages are deleted later, the others stay with the stack.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Runs after the deferred deletions are delivered, so a removed page that was never scheduled
    // for deletion would make this exceed the tab count.
    int alive = 0;
    for (const auto& page : created)
        alive += page ? 1 : 0;
    EXPECT_EQ(alive, tab.count());
}

// The signal follows the page, not the number. Removing index 1 of p0, p1, p2 while it is current
// leaves index 1, but p2 is now there, so 1 is emitted. Removing index 0 while p2 is current moves
// the index from 2 to 1 with no signal, as the page is the same. Choosing the current index again
// with SetIndex does emit, whereas SetWidget with the current page does not. Removing the very
// last page emits nothing.
const Sequence sequences[] = {
    {"AddThreeFirstCurrentSilently",
     {{Op::AddNull, 0, 0, "", {}},
      {Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2}}},
    {"SwitchSilentAndLoud",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2},
      {Op::SetIndexSilent, 2, 2, "p2", {}},
      {Op::SetIndex, 2, 2, "p2", {2}},
      {Op::SetIndex, -1, 2, "p2", {}},
      {Op::SetIndex, 3, 2, "p2", {}},
      {Op::SetWidget, 2, 2, "p2", {}},
      {Op::SetWidget, 0, 0, "p0", {0}},
      {Op::SetWidgetSilent, 1, 1, "p1", {}}}},
    {"RemoveCurrentMiddleSelectsFollower",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2},
      {Op::SetIndexSilent, 1, 1, "p1", {}},
      {Op::Remove, 1, 1, "p2", {1}}}},
    {"RemoveCurrentLastSelectsNewLast",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2},
      {Op::SetIndexSilent, 2, 2, "p2", {}},
      {Op::Remove, 2, 1, "p1", {1}}}},
    {"RemoveBeforeCurrentKeepsSamePage",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2},
      {Op::SetIndexSilent, 2, 2, "p2", {}},
      {Op::Remove, 0, 1, "p2", {}},
      {Op::Remove, 0, 0, "p2", {}},
      {Op::Remove, 0, 0, "", {}}}},
    {"RemoveAfterCurrentChangesNothing",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::Add, 0, 0, "p0", {}, 2},
      {Op::Remove, 2, 0, "p0", {}},
      {Op::Remove, 5, 0, "p0", {}},
      {Op::Remove, -1, 0, "p0", {}}}},
    {"RemoveAllThenAddStartsFresh",
     {{Op::Add, 0, 0, "p0", {}, 0},
      {Op::Add, 0, 0, "p0", {}, 1},
      {Op::SetIndex, 1, 1, "p1", {1}},
      {Op::RemoveAll, 0, 0, "", {}},
      {Op::Add, 0, 0, "p2", {}, 0},
      {Op::Add, 0, 0, "p2", {}, 1}}},
};

// The name becomes part of the test name, so it must be unique and contain only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, TabSequence, testing::ValuesIn(sequences),
                         [](const testing::TestParamInfo<Sequence>& info) { return std::string(info.param.name); });

TEST(Tab, LooksUpPagesByIndexAndPointer)
{
    CTab tab;
    auto* first = new QWidget;
    auto* second = new QWidget;
    QWidget stranger;
    tab.addTab(first);
    tab.addTab(second);
    EXPECT_EQ(tab.widget(1), second);
    EXPECT_EQ(tab.widget(-1), nullptr);
    EXPECT_EQ(tab.widget(2), nullptr);
    EXPECT_EQ(tab.indexOf(second), 1);
    // For a page it does not hold, indexOf gives the tab count, here 2, and not -1. Callers must
    // compare with count() or use contains().
    EXPECT_EQ(tab.indexOf(&stranger), 2);
    EXPECT_TRUE(tab.contains(second));
    EXPECT_FALSE(tab.contains(&stranger));
    EXPECT_EQ(first->parentWidget(), &tab);
    // A removed page is none of the stack's while its deletion waits.
    const QPointer<QWidget> removed(second);
    tab.removeTab(1);
    // removeTab leaves the object alive until the event loop deletes it, so the pointer may still
    // be used in the next check.
    ASSERT_TRUE(removed);
    EXPECT_FALSE(tab.contains(second));

    // A page that is not in the stack changes nothing.
    QSignalSpy changed(&tab, &CTab::currentChanged);
    tab.setCurrentWidget(&stranger, true);
    EXPECT_EQ(tab.currentWidget(), first);
    // The tab is never shown in this test, so isVisible would be false for any page; isHidden
    // tells whether the page itself was hidden.
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(changed.isEmpty());
}

// Pages deleted behind the stack's back: by whoever holds them, by a parent,
// later by the event loop, or from inside a hide that the stack itself
// started. The stack drops each one as it goes, as removeTab would, and no
// later call reaches it.
struct DeletionCase
{
    const char* name;
    int current; // made current (silently) before the deletion
    // Deletes some of the five pages p0..p4 (p[i]) of the shown tab; p1 deletes
    // its victim when it is hidden.
    std::function<void(CTab& tab, const std::vector<QWidget*>& pages)> remove;
    QStringList left; // the pages listed afterwards, in order
    const char* shown; // the current and only visible page
    // Signals sent by the deletion callback only. The silent choice of the starting page comes
    // before the spy exists.
    std::vector<int> emitted;
};

void PrintTo(const DeletionCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabDeletion : public testing::TestWithParam<DeletionCase>
{
};

// Deletes another widget when it is hidden.
class HideDeleter : public QWidget
{
public:
    // Turns null once the victim is gone, so a later hide of the same page deletes nothing.
    QPointer<QWidget> victim;

protected:
    void hideEvent(QHideEvent* event) override
    {
        delete victim.data();
        QWidget::hideEvent(event);
    }
};

// A slot holding a null page appears as "<dead>", so a stale entry fails the comparison instead of
// crashing the test.
QStringList pageNames(const CTab& tab)
{
    QStringList names;
    for (int i = 0; i < tab.count(); ++i)
        names << (tab.widget(i) ? tab.widget(i)->objectName() : QStringLiteral("<dead>"));
    return names;
}

TEST_P(TabDeletion, DropsThePageAndKeepsOneCurrent)
{
    const DeletionCase& c = GetParam();
    QWidget window;
    auto* tab = new CTab(&window);
    std::vector<QWidget*> pages;
    for (int i = 0; i < 5; ++i) {
        // Only p1 is a HideDeleter, and its victim stays null unless a case sets it, so it
        // otherwise behaves as a plain page.
        QWidget* page = i == 1 ? new HideDeleter : new QWidget;
        page->setObjectName(QStringLiteral("p%1").arg(i));
        tab->addTab(page);
        pages.push_back(page);
    }
    // Shown before the deletion so that switching pages really sends hide events, which
    // HideDeleter depends on.
    window.show();
    tab->setCurrentIndex(c.current, false);
    QSignalSpy changed(tab, &CTab::currentChanged);

    c.remove(*tab, pages);

    EXPECT_EQ(pageNames(*tab), c.left);
    EXPECT_EQ(visiblePage(*tab), QString::fromLatin1(c.shown));
    // Fatal, because the next check dereferences the current page.
    ASSERT_TRUE(tab->currentWidget());
    EXPECT_EQ(tab->currentWidget()->objectName(), QString::fromLatin1(c.shown));
    std::vector<int> emitted;
    for (const QList<QVariant>& args : changed)
        emitted.push_back(args.at(0).toInt());
    EXPECT_EQ(emitted, c.emitted);

    // Every page that is left can be chosen, and only live pages are touched.
    for (int i = tab->count() - 1; i >= 0; --i) {
        tab->setCurrentIndex(i, true);
        EXPECT_EQ(visiblePage(*tab), c.left.at(i));
    }
    // The loop ended on index 0 and each case leaves at least three pages, so choosing the last
    // one by pointer is a real change.
    const QPointer<QWidget> last = tab->widget(tab->count() - 1);
    tab->setCurrentWidget(last, true);
    EXPECT_EQ(tab->currentWidget(), last.data());
}

// Indexes are those after the deletion. With p2 current, deleting it moves p3 into slot 2, which
// gives {2}. With p4 current, deleting it falls back to the new last slot and gives {3}. Deleting
// p0 while p4 is current shifts the index but keeps the page, so nothing is emitted.
const DeletionCase deletionCases[] = {
    {"TheCurrentPageDeleted",
     2,
     [](CTab&, const std::vector<QWidget*>& p) { delete p[2]; },
     {"p0", "p1", "p3", "p4"},
     "p3",
     {2}},
    {"TheLastPageDeletedWhileCurrent",
     4,
     [](CTab&, const std::vector<QWidget*>& p) { delete p[4]; },
     {"p0", "p1", "p2", "p3"},
     "p3",
     {3}},
    {"APageBeforeTheCurrentDeleted",
     4,
     [](CTab&, const std::vector<QWidget*>& p) { delete p[0]; },
     {"p1", "p2", "p3", "p4"},
     "p4",
     {}},
    {"APageAfterTheCurrentDeleted",
     0,
     [](CTab&, const std::vector<QWidget*>& p) { delete p[2]; },
     {"p0", "p1", "p3", "p4"},
     "p0",
     {}},
    {"APageDeletedLaterThenAnotherChosen",
     0,
     [](CTab& tab, const std::vector<QWidget*>& p) {
         p[4]->deleteLater();
         // No event loop runs here, so the deferred deletion has to be delivered by hand. Four
         // pages remain, and count() - 1 then selects p3 at index 3.
         QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         tab.setCurrentIndex(tab.count() - 1, true);
     },
     {"p0", "p1", "p2", "p3"},
     "p3",
     {3}},
    {"APageHidingDeletesAnotherWhileTheStackSwitches",
     1,
     // Leaving p1 hides it, and its hide deletes p3, the page being chosen.
     [](CTab& tab, const std::vector<QWidget*>& p) {
         // The cast is valid because the test always creates page 1 as a HideDeleter.
         static_cast<HideDeleter*>(p[1])->victim = p[3];
         // Index 3 means p3 when the call starts. Once p3 is deleted midway, p4 has moved into
         // slot 3, so the switch must end on p4 with a single signal for 3.
         tab.setCurrentIndex(3, true);
     },
     {"p0", "p1", "p2", "p4"},
     "p4",
     {3}},
    {"APageTakenOutThenDeletedIsNoneOfTheStacks",
     2,
     [](CTab& tab, const std::vector<QWidget*>&) { delete tab.takeTab(2); },
     {"p0", "p1", "p3", "p4"},
     "p3",
     {2}},
    {"PagesDeletedWithTheirNewParent",
     0,
     [](CTab& tab, const std::vector<QWidget*>& p) {
         // Lives in the same window but outside the stack, so deleting it destroys p2 and p3
         // without any call to the tab.
         auto* other = new QWidget(tab.window());
         p[2]->setParent(other);
         p[3]->setParent(other);
         delete other;
     },
     {"p0", "p1", "p4"},
     "p0",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, TabDeletion, testing::ValuesIn(deletionCases),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

TEST(Tab, AddingAListedPageAgainKeepsOneEntry)
{
    CTab tab;
    auto* page = new QWidget;
    tab.addTab(new QWidget);
    EXPECT_EQ(tab.addTab(page), 1);
    // Adding a page twice returns its existing index and leaves the count at 2.
    EXPECT_EQ(tab.addTab(page), 1);
    EXPECT_EQ(tab.count(), 2);
    // Taken out once, it is gone from the stack, and its deletion is not followed.
    const std::unique_ptr<QWidget> taken(tab.takeTab(1));
    // The caller owns the page now. The owning pointer was declared after the tab and so is
    // destroyed first, which deletes the page while the stack still exists.
    EXPECT_FALSE(tab.contains(page));
    EXPECT_EQ(tab.count(), 1);
}

TEST(Tab, GoesBeforeItsPagesWithoutTouchingThem)
{
    // The pages die with the stack's widget, after the stack's own members.
    auto* tab = new CTab;
    for (int i = 0; i < 3; ++i)
        tab->addTab(new QWidget);
    const QPointer<QWidget> page = tab->widget(2);
    tab->setCurrentIndex(1, false);
    delete tab;
    // The watched page is not the current one, which shows that hidden pages are destroyed with
    // the stack too.
    EXPECT_FALSE(page);
}

} // namespace
