#pragma once

// Tasks by owner. A CThreadOwerObj (a window, dialog or manager that runs
// tasks) stops its tasks when it is destroyed; stopping ends their waits and
// cancels their work objects, which then finish in the background.
// GUI thread only.

#include <QMap>
#include <QVector>

#include <memory>

class CSyncBase;
class QObject;

class CThreadOwerObj
{
public:
    // Tells, after a wait that may have destroyed the owner, whether it lives.
    class LifeGuard
    {
    public:
        bool isAlive() const { return !m_life.expired(); }
        explicit operator bool() const { return isAlive(); }

    private:
        friend class CThreadOwerObj;
        explicit LifeGuard(std::weak_ptr<void> life) : m_life(std::move(life)) { }
        std::weak_ptr<void> m_life;
    };

    CThreadOwerObj() = default;
    CThreadOwerObj(const CThreadOwerObj&) = delete;
    CThreadOwerObj& operator=(const CThreadOwerObj&) = delete;
    virtual ~CThreadOwerObj();

    // Take one before DO_EXEC; test it before touching the owner afterwards.
    LifeGuard lifeGuard() const { return LifeGuard(m_life); }

    void stopTasks();
    static void stopAllTasks();

private:
    std::shared_ptr<void> m_life = std::make_shared<char>(0);
};

class CSyncTaskMgr
{
public:
    static CSyncTaskMgr* instance();

    void addTask(CThreadOwerObj* owner, CSyncBase* task);
    // A null task drops the owner's whole entry.
    void removeTask(CThreadOwerObj* owner, CSyncBase* task);
    void stopOwnerTasks(CThreadOwerObj* owner);
    void stopAllTasks();
    void stopTaskList(CThreadOwerObj* owner, const QVector<CSyncBase*>& tasks);

    // Shut-down: stops every task, then handles events until every worker
    // thread has finished or timeoutMs has passed. True when all finished.
    bool stopAndWaitAll(int timeoutMs);

    QVector<CSyncBase*> tasksOf(CThreadOwerObj* owner) const { return m_tasks.value(owner); }

private:
    QMap<CThreadOwerObj*, QVector<CSyncBase*>> m_tasks;
};

// The nearest task owner among object and its ancestors, or null: a page
// inside a window that owns tasks runs its work as that window's.
CThreadOwerObj* taskOwnerOf(QObject* object);
