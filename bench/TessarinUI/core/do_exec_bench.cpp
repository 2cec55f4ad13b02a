// One DO_EXEC round trip with an empty work object (median and 99th
// percentile) beside a bare QtConcurrent::run + QFutureWatcher round trip,
// and the GUI thread's processor time while DO_EXEC waits for a 1 s task.
//   do_exec_bench [rounds]
#include "core/tasks/SyncExec.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

std::vector<double> doExecRounds(int rounds)
{
    Owner owner;
    std::vector<double> out;
    out.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        if (DO_EXEC(nullptr, &owner, std::make_unique<EmptyExec>(), &EmptyExec::run) != 0)
            std::abort();
        out.push_back(microsSince(start));
        QCoreApplication::processEvents(); // let finished threads go, as the GUI loop would
    }
    return out;
}

std::vector<double> bareRounds(int rounds)
{
    std::vector<double> out;
    out.reserve(rounds);
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        QFutureWatcher<quint64> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcher<quint64>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(QtConcurrent::run([] { return quint64(0); }));
        if (!watcher.isFinished())
            loop.exec();
        out.push_back(microsSince(start));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;

    doExecRounds(50); // warm up both paths
    bareRounds(50);
    const Stats doExec = stats(doExecRounds(rounds));
    const Stats bare = stats(bareRounds(rounds));
    std::printf("DO_EXEC round trip, empty work:      median %8.1f us   p99 %8.1f us   (%d rounds)\n", doExec.median, doExec.p99, rounds);
    std::printf("QtConcurrent::run + QFutureWatcher: median %8.1f us   p99 %8.1f us\n", bare.median, bare.p99);
    std::printf("ratio of medians: %.2f (target <= 2)\n", doExec.median / bare.median);

    Owner owner;
    const double cpuBefore = threadCpuSeconds();
    const auto start = Clock::now();
    DO_EXEC(nullptr, &owner, std::make_unique<EmptyExec>(), &EmptyExec::sleepFor, 1000);
    const double wall = microsSince(start) / 1e6;
    const double cpu = threadCpuSeconds() - cpuBefore;
    std::printf("waiting on a 1 s task: GUI thread cpu %.3f s over %.3f s = %.1f%% of one core (target < 5%%)\n",
                cpu, wall, 100.0 * cpu / wall);

    CSyncTaskMgr::instance()->stopAndWaitAll(5000);
    return 0;
}
