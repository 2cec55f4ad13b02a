#include "core/tasks/SignalCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Model : public QObject, public CBaseSignalEmit
{
    Q_OBJECT

public:
    Model() : CBaseSignalEmit(this) { CSignalCenter::instance()->addEmitter(this, SIGNAL(checkedNodesChanged(int))); }

signals:
    void checkedNodesChanged(int count);
};

class Page : public QObject, public CBaseSignalEmit
{
    Q_OBJECT

public:
    Page() : CBaseSignalEmit(this)
    {
        CSignalCenter::instance()->addReceiver(this, SIGNAL(checkedNodesChanged(int)), SLOT(onCheckedNodeChanged(int)),
                                               Qt::AutoConnection);
    }
    int calls = 0;
    int last = -1;

public slots:
    void onCheckedNodeChanged(int count)
    {
        ++calls;
        last = count;
    }
};

// A model without the mix-in: only its destruction tells the hub it went.
class BareModel : public QObject
{
    Q_OBJECT

public:
    BareModel() { CSignalCenter::instance()->addEmitter(this, SIGNAL(checkedNodesChanged(int))); }

signals:
    void checkedNodesChanged(int count);
};

} // namespace

TEST(SignalCenter, EveryModelReachesEveryPageOnce)
{
    Model early;
    Page first;
    Page second; // registers after first: first stays connected once
    Model late; // registers after both pages

    emit early.checkedNodesChanged(3);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    emit late.checkedNodesChanged(5);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 2);
    EXPECT_EQ(first.last, 5);
}

TEST(SignalCenter, ADestroyedPageLeavesTheOthersConnected)
{
    Model model;
    auto gone = std::make_unique<Page>();
    Page stays;
    gone.reset();
    Page later; // registering reconnects from the hub's entries: none may be dangling
    emit model.checkedNodesChanged(1);
    EXPECT_EQ(stays.calls, 1);
    EXPECT_EQ(later.calls, 1);

    auto goneModel = std::make_unique<Model>();
    goneModel.reset();
    Page last; // must not touch the destroyed model
    emit model.checkedNodesChanged(2);
    EXPECT_EQ(last.calls, 1);
    EXPECT_EQ(stays.calls, 2);
}

TEST(SignalCenter, AnObjectDestroyedWithoutTheMixInIsForgotten)
{
    Page early;
    auto gone = std::make_unique<BareModel>();
    emit gone->checkedNodesChanged(4);
    EXPECT_EQ(early.calls, 1);
    gone.reset();
    Page later; // must not connect to the destroyed model
    Model model;
    emit model.checkedNodesChanged(6);
    EXPECT_EQ(early.calls, 2);
    EXPECT_EQ(later.calls, 1);
    EXPECT_EQ(later.last, 6);
}

#include "SignalCenterTest.moc"
