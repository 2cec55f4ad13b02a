// The item model of the content lists against a plain QStandardItemModel
// over the same in-memory texts (one TableViewer feeds both):
//   content_models_bench [rounds] [items...]          (default 5 rounds, 100000 and 1000000 items)
//   content_models_bench --cold [items]               (first sort through the device library, 100000 items)
// Each side runs in a child process of its own per round (the order of the
// two alternates from round to round): fill, check all, sort by name, sort
// by date. (Checking all after a sort is left out: QStandardItemModel finds
// each moved item's row by searching, which takes seconds at 100,000 items.)
// Reported: times, the ratio of the two sides (min / median / max
// over the rounds), the heap each model keeps after filling and the peak
// memory each side added, and the machine load.

#include "DevBridge.h"
#include "DevBridgeTestControl.h"
#include "ViewerDoubles.h"
#include "content/models/ListModels.h"
#include "content/views/ViewObj.h"
#include "core/tasks/CoreMetaTypes.h"
#include "support/BenchFigures.h"
#include "support/DeviceFixture.h"
#include "support/ProgramEnv.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QProcess>
#include <QStandardItemModel>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using benchfigures::heapMiB;
using benchfigures::loadAverage;
using benchfigures::median;
using benchfigures::statusMiB;
using Clock = std::chrono::steady_clock;
constexpr int NameColumn = 0;
constexpr int DateColumn = 1;
const char* const kFigures[] = {"fill", "check all", "sort by name", "sort by date"};
constexpr int kFigureCount = 4;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The same texts for both sides: a name and a date per item, in random order.
void fillCells(contenttest::TableViewer& viewer, QVector<CKvID>& ids, int count)
{
    std::mt19937 random(42);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<qint64> date(1000000000, 1700000000);
    ids.reserve(count);
    for (int key = 0; key < count; ++key) {
        QString name(12, QLatin1Char('a'));
        for (QChar& c : name)
            c = QLatin1Char(static_cast<char>('a' + letter(random)));
        viewer.setCell(key, NameColumn, name);
        viewer.setCell(key, DateColumn, qlonglong(date(random)));
        ids << CKvID(1) + CKvID(5) + CKvID(key);
    }
}

struct Result
{
    double ms[kFigureCount] = {};
    double keptMb = 0; // heap the model holds after filling
    double peakMb = 0; // resident memory added at the highest
};

// One side, in this (child) process; prints its figures on one line.
int runSide(const std::string& side, int count)
{
    contenttest::TableViewer viewer;
    QVector<CKvID> ids;
    fillCells(viewer, ids, count);
    const double startResident = statusMiB("VmRSS:");
    const double startHeap = heapMiB();
    Result r;
    Clock::time_point t = Clock::now();
    if (side == "ours") {
        CVedioListModel model; // name and date in columns 0 and 1
        model.attachViewer(&viewer);
        model.addItems(ids, false);
        r.ms[0] = msSince(t);
        r.keptMb = heapMiB() - startHeap;
        t = Clock::now();
        model.setCheckStates(model.itemIds(), 2);
        r.ms[1] = msSince(t);
        t = Clock::now();
        model.sort(NameColumn);
        r.ms[2] = msSince(t);
        t = Clock::now();
        model.sort(DateColumn);
        r.ms[3] = msSince(t);
        if (model.checkedCount() != count || model.rowCount() != count)
            return 1;
    } else {
        // Never destroyed: after a sort QStandardItemModel takes minutes to
        // go (each item's row is searched for); the process ends instead.
        auto& model = *new QStandardItemModel(count, 2);
        for (int row = 0; row < count; ++row) {
            const int key = lastSegment(ids.at(row));
            model.setItem(row, NameColumn, new QStandardItem(viewer.cell(key, NameColumn).toString()));
            auto* date = new QStandardItem;
            date->setData(viewer.cell(key, DateColumn), Qt::DisplayRole);
            model.setItem(row, DateColumn, date);
        }
        r.ms[0] = msSince(t);
        r.keptMb = heapMiB() - startHeap;
        t = Clock::now();
        for (int row = 0; row < count; ++row)
            model.item(row, NameColumn)->setCheckState(Qt::Checked);
        r.ms[1] = msSince(t);
        t = Clock::now();
        model.sort(NameColumn, Qt::DescendingOrder);
        r.ms[2] = msSince(t);
        t = Clock::now();
        model.sort(DateColumn, Qt::DescendingOrder);
        r.ms[3] = msSince(t);
        if (model.rowCount() != count)
            return 1;
    }
    r.peakMb = statusMiB("VmHWM:") - startResident;
    std::printf("%.3f %.3f %.3f %.3f %.2f %.2f\n", r.ms[0], r.ms[1], r.ms[2], r.ms[3], r.keptMb, r.peakMb);
    std::fflush(stdout);
    std::_Exit(0);
}

bool runChild(const QString& program, const std::string& side, int count, Result* out)
{
    QProcess child;
    child.start(program, {QStringLiteral("--side"), QString::fromStdString(side), QString::number(count)});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return false;
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
    if (parts.size() != 6)
        return false;
    for (int i = 0; i < kFigureCount; ++i)
        out->ms[i] = parts[i].toDouble();
    out->keptMb = parts[4].toDouble();
    out->peakMb = parts[5].toDouble();
    return true;
}

int compare(const QString& program, int rounds, const std::vector<int>& counts)
{
    std::printf("machine load before: %s\n", loadAverage().c_str());
    for (int count : counts) {
        std::vector<Result> ours, theirs;
        for (int round = 0; round < rounds; ++round) {
            Result a, b;
            const bool oursFirst = round % 2 == 0;
            if (!(oursFirst ? runChild(program, "ours", count, &a) : runChild(program, "qsim", count, &b))
                || !(oursFirst ? runChild(program, "qsim", count, &b) : runChild(program, "ours", count, &a))) {
                std::printf("a side failed\n");
                return 1;
            }
            ours.push_back(a);
            theirs.push_back(b);
        }
        std::printf("\n%d items, %d rounds (item model / QStandardItemModel)\n", count, rounds);
        std::printf("  %-13s %12s %12s   %s\n", "figure", "ours ms", "theirs ms", "ratio min / median / max");
        for (int f = 0; f < kFigureCount; ++f) {
            std::vector<double> mine, other, ratio;
            for (int r = 0; r < rounds; ++r) {
                mine.push_back(ours[r].ms[f]);
                other.push_back(theirs[r].ms[f]);
                ratio.push_back(ours[r].ms[f] / theirs[r].ms[f]);
            }
            std::printf("  %-13s %12.1f %12.1f   %.3f / %.3f / %.3f\n", kFigures[f], median(mine), median(other),
                        *std::min_element(ratio.begin(), ratio.end()), median(ratio),
                        *std::max_element(ratio.begin(), ratio.end()));
        }
        std::vector<double> keptOurs, keptTheirs, peakOurs, peakTheirs;
        for (int r = 0; r < rounds; ++r) {
            keptOurs.push_back(ours[r].keptMb);
            keptTheirs.push_back(theirs[r].keptMb);
            peakOurs.push_back(ours[r].peakMb);
            peakTheirs.push_back(theirs[r].peakMb);
        }
        std::printf("  %-13s %12.1f %12.1f   (MB, median)\n", "kept heap", median(keptOurs), median(keptTheirs));
        std::printf("  %-13s %12.1f %12.1f   (MB, median, whole run)\n", "peak added", median(peakOurs),
                    median(peakTheirs));
    }
    std::printf("\nmachine load after: %s\n", loadAverage().c_str());
    return 0;
}

// A widget with the view object of the table, over a device's books.
int coldSort(int count)
{
    testsupport::DeviceFixture fixture(testsupport::makeTempDir("books"));
    testsupport::FixtureDevice& phone = fixture.addDevice("phone", 1, "Bench iPhone");
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25);
    for (int i = 0; i < count; ++i) {
        std::string name(12, 'a');
        for (char& c : name)
            c = static_cast<char>('a' + letter(random));
        phone.addRecord(22, {{"A_NAME", "text", name}});
    }
    fixture.write();
    devbridgetest::setDevicesRoot(fixture.root().string());
    devbridgetest::setManualEvents(true);
    struct : IKvSink
    {
        int onEvent(const CKvID&, int) override { return 0; }
    } sink;
    if (DevBridge_Init(&sink) != 0)
        return 1;
    devbridgetest::stepEvents();
    const CKvID root = CKvID(1) + CKvID(22);
    std::list<CKvID> children;
    DevBridge_GetChildren(root, L"", &children, CKvID(0));
    QVector<CKvID> ids;
    for (const CKvID& child : children)
        ids << root + child;

    std::printf("machine load before: %s\n", loadAverage().c_str());
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        contenttest::TestItemView view(true);
        view.setRootId(root);
        auto* model = new CBookListModel;
        view.setModel(model);
        model->addItems(ids, false);
        const Clock::time_point t = Clock::now();
        model->sort(0);
        times.push_back(msSince(t));
    }
    std::printf("cold first sort by name through the device library, %d books (a new view each round)\n",
                static_cast<int>(ids.size()));
    std::printf("  min %.1f ms  median %.1f ms  max %.1f ms\n", *std::min_element(times.begin(), times.end()),
                median(times), *std::max_element(times.begin(), times.end()));
    std::printf("machine load after: %s\n", loadAverage().c_str());
    DevBridge_Uninit();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    benchenv::ProgramEnv env;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerCoreMetaTypes();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--side")
        return runSide(args[1], std::atoi(args[2].c_str()));
    if (!args.empty() && args[0] == "--cold")
        return coldSort(args.size() > 1 ? std::atoi(args[1].c_str()) : 100000);
    const int rounds = !args.empty() ? std::atoi(args[0].c_str()) : 5;
    std::vector<int> counts;
    for (size_t i = 1; i < args.size(); ++i)
        counts.push_back(std::atoi(args[i].c_str()));
    if (counts.empty())
        counts = {100000, 1000000};
    return compare(QCoreApplication::applicationFilePath(), rounds, counts);
}
