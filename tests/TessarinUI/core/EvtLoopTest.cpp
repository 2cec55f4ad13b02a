// The wait of CEvtLoop in a process without an application: the waiting
// thread sleeps until another thread changes the state.

#include "core/tasks/EvtLoop.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

TEST(EvtLoopWithoutApplication, AStateChangeFromAnotherThreadEndsTheWait)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    for (const int next : {int(CEvtLoop::Quit), int(CEvtLoop::Idle)}) {
        SCOPED_TRACE(next);
        // Both are left behind if the wait never ends.
        auto* loop = new CEvtLoop;
        auto* ended = new std::promise<void>;
        std::future<void> done = ended->get_future();
        loop->setState(CEvtLoop::Running);
        std::thread waiter([loop, ended] {
            loop->exec();
            ended->set_value();
        });
        // Gives the waiter time to fall asleep; the change must wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(done.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << "still waiting";
        loop->setState(next);
        const bool woke = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
        EXPECT_TRUE(woke);
        if (!woke) {
            waiter.detach();
            continue;
        }
        waiter.join();
        EXPECT_EQ(loop->state(), next);
        delete ended;
        delete loop;
    }
}
