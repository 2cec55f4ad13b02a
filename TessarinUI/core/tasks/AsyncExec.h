#pragma once

// DO_EXEC_ASYNC: starts one member function of a work object on a worker
// thread and returns at once; when the work ends, done runs on the GUI thread
// with the 64-bit result, and may take the work object too:
//   done(quint64 result)  or  done(Exec& exec, quint64 result)
// done runs only while the owner lives and has not stopped its tasks since;
// otherwise it is dropped. The owner's stopTasks() or destruction cancels the
// work object (its cancel()), which then finishes in the background; the
// shut-down wait (CSyncTaskMgr::stopAndWaitAll) waits for it as for DO_EXEC.
// The work object is deleted right after done returns (or is dropped).
//
// Returns false, and deletes the work object, when there is no owner or no
// work object. The arguments are copied when the call is made. GUI thread.
//
//   DO_EXEC_ASYNC(this, std::make_unique<CGetInfoThread>(dev), &CGetInfoThread::run,
//                 [this](quint64) { onInitFinished(); });

#include "core/tasks/SyncExec.h"

#include <type_traits>

// The task of DO_EXEC_ASYNC: a DO_EXEC task that hands its result to done.
template <typename Exec, typename Done, typename Fn, typename... Stored>
class CAsyncExecN final : public CSyncExecN<Exec, Fn, Stored...>
{
public:
    CAsyncExecN(CThreadOwerObj* owner, std::unique_ptr<Exec> exec, Done done, Fn fn, Stored... args)
        : CSyncExecN<Exec, Fn, Stored...>(nullptr, owner, std::move(exec), fn, std::move(args)...),
          m_alive(owner->lifeGuard()), m_done(std::move(done))
    {
    }

protected:
    void complete(quint64 result) override
    {
        if (!m_alive)
            return;
        if constexpr (std::is_invocable_v<Done&, Exec&, quint64>)
            m_done(*this->exec(), result);
        else
            m_done(result);
    }

private:
    const CThreadOwerObj::LifeGuard m_alive;
    Done m_done;
};

template <typename Exec, typename Class, typename... Params, typename Done, typename... Args>
bool DO_EXEC_ASYNC(CThreadOwerObj* owner, std::unique_ptr<Exec> exec, quint64 (Class::*fn)(Params...), Done done,
                   Args&&... args)
{
    static_assert(std::is_base_of_v<CBaseExecClass, Exec>, "work objects derive from CBaseExecClass");
    static_assert(std::is_base_of_v<Class, Exec>, "the member function belongs to the work object");
    static_assert(sizeof...(Params) == sizeof...(Args), "one argument per parameter");
    static_assert(std::is_invocable_v<Done&, quint64> || std::is_invocable_v<Done&, Exec&, quint64>,
                  "done takes the result, or the work object and the result");
    if (!owner || !exec)
        return false;

    using Task = CAsyncExecN<Exec, std::decay_t<Done>, quint64 (Class::*)(Params...), std::decay_t<Args>...>;
    // The task deletes itself once its work has ended (SyncBase.h).
    auto* task = new Task(owner, std::move(exec), std::move(done), fn, std::forward<Args>(args)...);
    task->start();
    return true;
}
