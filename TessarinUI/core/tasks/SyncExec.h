#pragma once

// DO_EXEC: runs one member function of a work object on a worker thread
// while the calling GUI code keeps handling events, and returns its 64-bit
// result, or ExecNoResult (-11) when the task was stopped first (its owner
// closed or was destroyed) or when there is no owner.
//
// The work object passes to the task at the call, also when the call is
// refused. The arguments are copied when the call is made.
// After DO_EXEC the owner may be gone: callers test a LifeGuard first.
//
//   auto alive = lifeGuard();
//   const quint64 status = DO_EXEC(busy, this, std::make_unique<CRefreshExec>(false), &CRefreshExec::run, ids, true);
//   if (!alive)
//       return;

#include "core/tasks/BaseExec.h"
#include "core/tasks/SyncBase.h"
#include "core/tasks/SyncTaskMgr.h"

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

// The task of one work-object signature: the work object, its member
// function and copies of the arguments (stored as the caller passed them;
// each call converts them to the parameter types, so by-value parameters
// get fresh copies and an int stored for a CKvID parameter becomes a
// one-segment id).
template <typename Exec, typename Fn, typename... Stored>
class CSyncExecN : public CSyncBase
{
public:
    CSyncExecN(CSyncUI* busy, CThreadOwerObj* owner, std::unique_ptr<Exec> exec, Fn fn, Stored... args)
        : CSyncBase(busy, owner), m_exec(std::move(exec)), m_fn(fn), m_args(std::move(args)...)
    {
    }

protected:
    quint64 invoke() override
    {
        return std::apply([this](Stored&... args) { return call(m_fn, args...); }, m_args);
    }

    void cancelExec() override
    {
        if (m_exec)
            m_exec->cancel();
    }

    void deleteExec() override { m_exec.reset(); }
    Exec* exec() const { return m_exec.get(); }

private:
    template <typename Class, typename... Params>
    quint64 call(quint64 (Class::*fn)(Params...), Stored&... args)
    {
        return (m_exec.get()->*fn)(static_cast<Params>(args)...);
    }

    std::unique_ptr<Exec> m_exec;
    Fn m_fn;
    std::tuple<Stored...> m_args;
};

template <typename Exec, typename Class, typename... Params, typename... Args>
quint64 DO_EXEC(CSyncUI* busy, CThreadOwerObj* owner, std::unique_ptr<Exec> exec, quint64 (Class::*fn)(Params...),
                Args&&... args)
{
    static_assert(std::is_base_of_v<CBaseExecClass, Exec>, "work objects derive from CBaseExecClass");
    static_assert(std::is_base_of_v<Class, Exec>, "the member function belongs to the work object");
    static_assert(sizeof...(Params) == sizeof...(Args), "one argument per parameter");
    if (!owner || !exec)
        return ExecNoResult;

    using Task = CSyncExecN<Exec, quint64 (Class::*)(Params...), std::decay_t<Args>...>;
    // The task deletes itself once its thread has finished (SyncBase.h).
    auto* task = new Task(busy, owner, std::move(exec), fn, std::forward<Args>(args)...);
    CRltReceiver receiver;
    QObject::connect(task, &CSyncBase::sigRlt, &receiver, &CRltReceiver::onReceiveRlt);
    task->run();
    return receiver.result();
}
