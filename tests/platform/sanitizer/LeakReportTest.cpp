// What an AddressSanitizer build reports about leaks: the blocks that Qt's
// platform plugin keeps for good stay out of the report, a block our own
// code drops is still reported, also when Qt's event loop called that code.
// Each case runs in a child process (this program again, with a
// QApplication) whose report is read.

#include "support/SelfRun.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

constexpr const char* kCaseVariable = "TESSARIN_LEAK_CASE";

// Drops the only pointer to a block of its own.
[[gnu::noinline]] void leakOneBlock()
{
    char* block = new char[4096];
    block[0] = 1;
    asm volatile("" : : "r"(block) : "memory");
}

// The child: runs the event loop once, from which the "ours" case drops a
// block, and exits through exit(), where LeakSanitizer looks.
class LeakChild : public testing::Environment
{
public:
    void SetUp() override
    {
        const QByteArray name = qgetenv(kCaseVariable);
        if (name.isEmpty())
            return;
        QTimer::singleShot(0, [name] {
            if (name == "ours")
                leakOneBlock();
            QCoreApplication::quit();
        });
        std::exit(QCoreApplication::exec());
    }
};

testing::Environment* const g_child = testing::AddGlobalTestEnvironment(new LeakChild);

struct LeakCase
{
    const char* name;
    bool leakReported;
};

void PrintTo(const LeakCase& c, std::ostream* out)
{
    *out << c.name;
}

class LeakReport : public testing::TestWithParam<LeakCase>
{
};

TEST_P(LeakReport, NamesOnlyLeaksOfOurOwn)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an AddressSanitizer build";
#endif
    const testsupport::SelfRun child = testsupport::runSelf(kCaseVariable, GetParam().name);
    ASSERT_TRUE(child.finished);
    const QString& report = child.standardError;
    const bool reported = report.contains(QStringLiteral("LeakSanitizer: detected memory leaks"));
    EXPECT_EQ(reported, GetParam().leakReported) << report.toStdString();
    if (GetParam().leakReported) {
        EXPECT_TRUE(report.contains(QStringLiteral("leakOneBlock"))) << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("1 allocation(s)"))) << "only our block: " << report.toStdString();
        EXPECT_NE(child.exitCode, 0);
    } else {
        EXPECT_EQ(child.exitCode, 0) << report.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeakReport,
                         testing::Values(LeakCase{"clean", false}, LeakCase{"ours", true}),
                         [](const testing::TestParamInfo<LeakCase>& info) { return std::string(info.param.name); });

} // namespace
