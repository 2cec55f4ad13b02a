#include "widgets/Tab.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <vector>

namespace {

enum class Op { Add, AddNull, Remove, SetIndex, SetIndexSilent, SetWidget, SetWidgetSilent, RemoveAll };

// One operation and the state expected right after it. Pages are named by the
// order in which they were created ("p0", "p1", ...); "" means no page.
struct Step
{
    Op op;
    int arg;
    int current;
    const char* visible;
    std::vector<int> emitted;
    int returned = 0;
};

struct Sequence
{
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const Sequence& sequence, std::ostream* os)
{
    *os << sequence.name;
}

class TabSequence : public testing::TestWithParam<Sequence>
{
};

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
    tab.show();
    QSignalSpy changed(&tab, &CTab::currentChanged);
    std::vector<QPointer<QWidget>> created;

    int stepNo = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE(testing::Message() << "step " << stepNo++);
        changed.clear();
        switch (step.op) {
        case Op::Add: {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("p%1").arg(created.size()));
            created.emplace_back(page);
            EXPECT_EQ(tab.addTab(page), step.returned);
            break;
        }
        case Op::AddNull:
            EXPECT_EQ(tab.addTab(nullptr), -1);
            break;
        case Op::Remove: tab.removeTab(step.arg); break;
        case Op::SetIndex: tab.setCurrentIndex(step.arg, true); break;
        case Op::SetIndexSilent: tab.setCurrentIndex(step.arg, false); break;
        case Op::SetWidget: tab.setCurrentWidget(created.at(step.arg), true); break;
        case Op::SetWidgetSilent: tab.setCurrentWidget(created.at(step.arg), false); break;
        case Op::RemoveAll: tab.removeAllTabs(); break;
        }
        EXPECT_EQ(tab.currentIndex(), step.current);
        const QString visible = QString::fromLatin1(step.visible);
        EXPECT_EQ(visiblePage(tab), visible);
        EXPECT_EQ(tab.currentWidget() ? tab.currentWidget()->objectName() : QString(), visible);
        std::vector<int> emitted;
        for (const QList<QVariant>& args : changed)
            emitted.push_back(args.at(0).toInt());
        EXPECT_EQ(emitted, step.emitted);
    }

    // Removed pages are deleted later, the others stay with the stack.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int alive = 0;
    for (const auto& page : created)
        alive += page ? 1 : 0;
    EXPECT_EQ(alive, tab.count());
}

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
    EXPECT_EQ(tab.indexOf(&stranger), 2);
    EXPECT_TRUE(tab.contains(second));
    EXPECT_FALSE(tab.contains(&stranger));
    EXPECT_EQ(first->parentWidget(), &tab);
    // A removed page is none of the stack's while its deletion waits.
    const QPointer<QWidget> removed(second);
    tab.removeTab(1);
    ASSERT_TRUE(removed);
    EXPECT_FALSE(tab.contains(second));

    // A page that is not in the stack changes nothing.
    QSignalSpy changed(&tab, &CTab::currentChanged);
    tab.setCurrentWidget(&stranger, true);
    EXPECT_EQ(tab.currentWidget(), first);
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(changed.isEmpty());
}

} // namespace
