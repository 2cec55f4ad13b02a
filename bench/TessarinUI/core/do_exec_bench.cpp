// One DO_EXEC round trip with an empty work object beside a bare
// QtConcurrent::run + QFutureWatcher round trip, and the GUI thread's
// processor time while DO_EXEC waits for a 1 s task.
//   do_exec_bench [rounds] [runs]
//
// A round is timed from the call until the caller holds the result and the
// GUI thread has nothing of the round left to do: DO_EXEC's task and worker
// are deleted, the watcher is deleted. Both sides wait in an event loop that
// handles every kind of event and sleeps until the next one, then drain the
// same way (posted events and deferred deletes), so every round starts with
// nothing pending and its wait really sleeps. The sides alternate round by
// round, and which goes first alternates too. Each run prints the median and the 99th percentile of both
// sides and their ratios; the last lines give min / median / max of the
// ratios over the runs.
#include "core/tasks/SyncExec.h"
#include "support/BenchFigures.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class EmptyExec : public CBaseExecClass
{
public:
    quint64 run() { return 0; }
    quint64 sleepFor(int ms)
    {
        QThread::msleep(static_cast<unsigned long>(ms));
        return 0;
    }
};

class Owner : public CThreadOwerObj
{
};

struct Stats
{
    double median;
    double p99;
};

Stats stats(std::vector<double> micros)
{
    std::sort(micros.begin(), micros.end());
    return {micros[micros.size() / 2], micros[std::min(micros.size() - 1, micros.size() * 99 / 100)]};
}

double microsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// What both sides do once the result is in: posted events, then deferred deletes.
void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

double doExecRound(Owner& owner)
{
    const auto start = Clock::now();
    if (DO_EXEC(nullptr, &owner, std::make_unique<EmptyExec>(), &EmptyExec::run) != 0)
        std::abort();
    // The worker's last signal releases the task; until then the round is not over.
    while (WorkerThread::liveCount() > 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    drainEvents();
    return microsSince(start);
}

double bareRound()
{
    const auto start = Clock::now();
    auto watcher = std::make_unique<QFutureWatcher<quint64>>();
    QEventLoop loop;
    QObject::connect(watcher.get(), &QFutureWatcher<quint64>::finished, &loop, &QEventLoop::quit);
    watcher->setFuture(QtConcurrent::run([] { return quint64(0); }));
    if (!watcher->isFinished())
        loop.exec();
    if (watcher->result() != 0)
        std::abort();
    watcher.reset();
    drainEvents();
    return microsSince(start);
}

struct Run
{
    Stats doExec;
    Stats bare;
    double medianRatio() const { return doExec.median / bare.median; }
    double p99Ratio() const { return doExec.p99 / bare.p99; }
};

Run measure(Owner& owner, int rounds)
{
    std::vector<double> doExec, bare;
    doExec.reserve(rounds);
    bare.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            doExec.push_back(doExecRound(owner));
            bare.push_back(bareRound());
        } else {
            bare.push_back(bareRound());
            doExec.push_back(doExecRound(owner));
        }
    }
    return {stats(std::move(doExec)), stats(std::move(bare))};
}

void printSpread(const char* what, std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    std::printf("%s: min %.2f  median %.2f  max %.2f  (target <= 2)\n", what, ratios.front(),
                benchfigures::median(ratios), ratios.back());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    Owner owner;
    measure(owner, 100); // warm up both paths and both pools

    std::printf("round trip of an empty work item, %d interleaved rounds per run (us)\n", rounds);
    std::printf("run   DO_EXEC median    p99   QtConcurrent median    p99   ratio median    p99\n");
    std::vector<double> medianRatios, p99Ratios;
    for (int r = 0; r < runs; ++r) {
        const Run run = measure(owner, rounds);
        medianRatios.push_back(run.medianRatio());
        p99Ratios.push_back(run.p99Ratio());
        std::printf("%3d   %14.1f %6.1f   %19.1f %6.1f   %12.2f %6.2f\n", r + 1, run.doExec.median, run.doExec.p99,
                    run.bare.median, run.bare.p99, run.medianRatio(), run.p99Ratio());
    }
    printSpread("ratio of medians over the runs", medianRatios);
    printSpread("ratio of p99     over the runs", p99Ratios);

    const double cpuBefore = benchfigures::threadCpuSeconds();
    const auto start = Clock::now();
    DO_EXEC(nullptr, &owner, std::make_unique<EmptyExec>(), &EmptyExec::sleepFor, 1000);
    const double wall = microsSince(start) / 1e6;
    const double cpu = benchfigures::threadCpuSeconds() - cpuBefore;
    std::printf("waiting on a 1 s task: GUI thread cpu %.3f s over %.3f s = %.1f%% of one core (target < 5%%)\n", cpu,
                wall, 100.0 * cpu / wall);

    CSyncTaskMgr::instance()->stopAndWaitAll(5000);
    return 0;
}
