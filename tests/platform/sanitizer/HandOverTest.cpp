// What a ThreadSanitizer build reports about values passed through queued
// signals: copies handed over to the receiving thread are not races, a race
// in a type's own copy constructor still is, and neither the arguments of a
// blocking queued question nor its handed-over answer are. Each case runs in a child
// process (this program again) whose report is read.

#include "ThreadHandOver.h"

#include "support/SelfRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ostream>
#include <thread>
#include <vector>

namespace {

// Copies count themselves in a plain int: copies made on two threads at
// once race. The signals pass references, so the only copies are the ones
// Qt makes for the queued calls, on the emitting threads.
struct RacyValue
{
    RacyValue() = default;
    RacyValue(const RacyValue& other) : payload(other.payload) { ++copies; }
    RacyValue& operator=(const RacyValue&) = default;

    int payload = 0;
    static inline int copies = 0;
};

// Copies touch only themselves.
struct PlainValue
{
    std::vector<int> numbers;
};

} // namespace

Q_DECLARE_METATYPE(RacyValue)
Q_DECLARE_METATYPE(PlainValue)

namespace {

class Sender : public QObject
{
    Q_OBJECT
signals:
    void racy(const RacyValue& value);
    void plain(const PlainValue& value);
    // A question that waits for its answer (blocking queued).
    void ask(int question, int* answer);
};

class Receiver : public QObject
{
    Q_OBJECT
public:
    long sum = 0;
    int received = 0;
public slots:
    void onRacy(const RacyValue& value)
    {
        sum += value.payload;
        ++received;
    }
    void onPlain(const PlainValue& value)
    {
        for (int n : value.numbers)
            sum += n;
        ++received;
    }
    void onAsk(int question, int* answer)
    {
        *answer = 2 * question;
        handOver(answer);
        ++received;
    }
};

constexpr const char* kCaseVariable = "TESSARIN_HANDOVER_CASE";

// Two threads send 200 values each to a receiver on this thread, which
// takes them while the threads still run (joining would order everything).
// Posted calls are delivered directly, without the event loop's wake-up
// file, whose write and read the sanitizer would take for an ordering.
template <typename Emit>
long sendFromTwoThreads(Sender& sender, Receiver& receiver, Emit emitOne)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([&sender, emitOne] {
            for (int i = 0; i < 200; ++i)
                emitOne(sender, i);
        });
    }
    QElapsedTimer clock;
    clock.start();
    while (receiver.received < 400 && clock.elapsed() < 60000)
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    const long sum = receiver.sum;
    for (std::thread& thread : threads)
        thread.join();
    return sum;
}

// A thread asks 400 questions, each waiting for the answer written on this
// thread; Qt reads the arguments from the asking thread's stack, where the
// next question reuses them. The answers summed.
long askFromAThread(Sender& sender, Receiver& receiver)
{
    long sum = 0;
    std::atomic<bool> done{false};
    std::thread asker([&] {
        for (int i = 0; i < 400; ++i) {
            int answer = 0;
            emit sender.ask(i, &answer);
            takeOver(&answer);
            sum += answer;
        }
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 60000)
        QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    asker.join();
    return sum;
}

// The child: this program again with the case's name in the variable runs
// the case instead of the tests, and exits 0 when every value arrived (a
// ThreadSanitizer report turns that into its own exit code).
class HandOverChild : public testing::Environment
{
public:
    void SetUp() override
    {
        const QByteArray name = qgetenv(kCaseVariable);
        if (name.isEmpty())
            return;
        registerQueuedMetaType<RacyValue>("RacyValue");
        registerQueuedMetaType<PlainValue>("PlainValue");
        Sender sender;
        Receiver receiver;
        QObject::connect(&sender, &Sender::racy, &receiver, &Receiver::onRacy, Qt::QueuedConnection);
        QObject::connect(&sender, &Sender::plain, &receiver, &Receiver::onPlain, Qt::QueuedConnection);
        QObject::connect(&sender, &Sender::ask, &receiver, &Receiver::onAsk, Qt::BlockingQueuedConnection);
        long sum = 0;
        long expected = 0;
        if (name == "asked") {
            sum = askFromAThread(sender, receiver);
            expected = 2 * 79800;
        } else if (name == "racy") {
            sum = sendFromTwoThreads(sender, receiver, [](Sender& s, int i) {
                RacyValue value;
                value.payload = i;
                emit s.racy(value);
            });
            expected = 2 * 19900;
        } else {
            sum = sendFromTwoThreads(sender, receiver, [](Sender& s, int i) { emit s.plain(PlainValue{{i, i}}); });
            expected = 4 * 19900;
        }
        std::exit(sum == expected ? 0 : 1);
    }
};

testing::Environment* const g_child = testing::AddGlobalTestEnvironment(new HandOverChild);

struct HandOverCase
{
    const char* name;
    bool raceReported;
};

void PrintTo(const HandOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class HandOver : public testing::TestWithParam<HandOverCase>
{
};

TEST_P(HandOver, ReportsOnlyRacesOfOurOwn)
{
#if !defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "needs a ThreadSanitizer build";
#endif
    const testsupport::SelfRun child = testsupport::runSelf(kCaseVariable, GetParam().name);
    ASSERT_TRUE(child.finished);
    const QString& report = child.standardError;
    const bool raced = report.contains(QStringLiteral("WARNING: ThreadSanitizer: data race"));
    EXPECT_EQ(raced, GetParam().raceReported) << report.toStdString();
    if (GetParam().raceReported) {
        // On the counter, in the copy constructor that Qt called for a queued copy.
        EXPECT_TRUE(report.contains(QStringLiteral("RacyValue::copies")));
        EXPECT_TRUE(report.contains(QStringLiteral("QMetaType::create")));
        EXPECT_NE(child.exitCode, 0);
    } else {
        EXPECT_EQ(child.exitCode, 0) << report.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Values, HandOver,
                         testing::Values(HandOverCase{"racy", true}, HandOverCase{"plain", false},
                                         HandOverCase{"asked", false}),
                         [](const testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

} // namespace

#include "HandOverTest.moc"
