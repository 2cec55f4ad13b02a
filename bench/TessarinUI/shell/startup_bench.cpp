// Start-up of TessarinUI on the demo device, several runs on the offscreen
// platform (or the display given):
//   startup_bench [runs]
// Per run: time from process start until the main window is shown (it
// answers the activation channel), until the demo device is ready (the usage
// value of readiness is recorded), and the peak resident memory of the
// process (ended through its close path). Median and spread (min-max).

#include "ActivationChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Launches the program repeatedly as a child process and measures each start from outside, using a
// monotonic clock. Everything the child needs is prepared once, before the loop: a demo device in
// a temporary folder, and environment variables that the child inherits through environ. Each pass
// then spawns, polls for two signs of progress, terminates and reaps the child, and stores one
// Run. The summaries are computed after the last run.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Run
{
    // -1 means not seen yet; the polling loop in main tests for a negative value to decide what it
    // still waits for.
    double shownMs = -1;
    double readyMs = -1;
    double peakMiB = -1;
};

// Takes the values by copy, so sorting leaves the caller's order alone. The list must not be
// empty; main ensures this by doing at least one run.
void summary(const char* what, std::vector<double> values, const char* unit)
{
    std::sort(values.begin(), values.end());
    // With 7 values this is the one at index 3; with 4 it is the mean of those at indexes 1 and 2.
    const double median = values.size() % 2 ? values[values.size() / 2]
                                            : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
    std::printf("%-24s median %8.1f %s   min %8.1f   max %8.1f   (n=%zu)\n", what, median, unit, values.front(),
                values.back(), values.size());
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before applicationDirPath is called below.
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 from atoi, which is raised to 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const QString bin = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    const std::string program = (bin + QStringLiteral("/TessarinUI")).toStdString();

    QTemporaryDir work;
    const QString devices = work.path() + QStringLiteral("/devices");
    const std::string maker = (bin + QStringLiteral("/make-demo-device")).toStdString();
    const std::string demo = (devices + QStringLiteral("/Demo iPhone")).toStdString();
    // The quotes keep the space in the device's folder name from splitting the argument in the
    // shell.
    if (std::system(("\"" + maker + "\" \"" + demo + "\" > /dev/null").c_str()) != 0) {
        std::fprintf(stderr, "make-demo-device failed\n");
        return 1;
    }
    qputenv("TESSARIN_DEVICES_DIR", devices.toUtf8());
    qputenv("TESSARIN_DATA_DIR", (work.path() + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", work.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString usageLog = work.path() + QStringLiteral("/usage.log");
    qputenv("TESSARIN_FAKE_STATPROBE_LOG", usageLog.toUtf8());

    std::vector<Run> results;
    for (int i = 0; i < runs; ++i) {
        // The log path is shared by all runs, so a leftover record would make the next run look
        // ready at once.
        QFile::remove(usageLog);
        Run run;
        const auto start = Clock::now();
        pid_t pid = 0;
        char* args[] = {const_cast<char*>(program.c_str()), nullptr};
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, args, environ) != 0)
            return 1;
        // Ends once both times are known, or after 30 seconds.
        while (msSince(start) < 30000 && (run.shownMs < 0 || run.readyMs < 0)) {
            if (run.shownMs < 0
                && kvplatform::requestActivation(QStringLiteral("Korvane_Tessarin"), QStringLiteral("Tessarin"), 200))
                run.shownMs = msSince(start);
            // Opened anew on each pass, because the child creates and fills it while this loop
            // runs.
            QFile log(usageLog);
            if (run.readyMs < 0 && log.open(QIODevice::ReadOnly) && log.readAll().contains("ue_set_value(5506,"))
                run.readyMs = msSince(start);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ::kill(pid, SIGTERM);
        int status = 0;
        // wait4 reports this child alone; RUSAGE_CHILDREN would give the largest peak of all
        // children reaped so far.
        struct rusage usage = {};
        ::wait4(pid, &status, 0, &usage);
        // Linux counts ru_maxrss in KiB: 204800 becomes 200 MiB.
        run.peakMiB = usage.ru_maxrss / 1024.0;
        // An end by signal is shown the shell's way: SIGTERM, 15, prints as 143.
        std::printf("run %d: shown %.0f ms, device ready %.0f ms, peak %.1f MiB, exit %d\n", i + 1, run.shownMs,
                    run.readyMs, run.peakMiB, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
        results.push_back(run);
    }
    // Each figure is sorted on its own, so the minimums printed may come from different runs.
    std::vector<double> shown, ready, peak;
    for (const Run& r : results) {
        shown.push_back(r.shownMs);
        ready.push_back(r.readyMs);
        peak.push_back(r.peakMiB);
    }
    std::printf("TessarinUI start-up on the demo device (%s)\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "display" : "offscreen");
    summary("main window shown", shown, "ms");
    summary("demo device ready", ready, "ms");
    summary("peak resident memory", peak, "MiB");
    return 0;
}
