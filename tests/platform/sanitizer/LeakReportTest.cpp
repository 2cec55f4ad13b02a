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

// Outside an AddressSanitizer build there is no report to read.
constexpr bool Sanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

const QString LeakHeading = QStringLiteral("LeakSanitizer: detected memory leaks");

TEST(LeakReport, QtPlatformBlocksStayOut)
{
    if (!Sanitized)
        GTEST_SKIP() << "needs an AddressSanitizer build";
    const testsupport::SelfRun child = testsupport::runSelf(kCaseVariable, "clean");
    ASSERT_TRUE(child.finished);
    EXPECT_FALSE(child.standardError.contains(LeakHeading)) << child.standardError.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.standardError.toStdString();
}

TEST(LeakReport, ABlockOurCodeDropsIsReportedAlone)
{
    if (!Sanitized)
        GTEST_SKIP() << "needs an AddressSanitizer build";
    const testsupport::SelfRun child = testsupport::runSelf(kCaseVariable, "ours");
    ASSERT_TRUE(child.finished);
    const std::string report = child.standardError.toStdString();
    EXPECT_TRUE(child.standardError.contains(LeakHeading)) << report;
    EXPECT_TRUE(child.standardError.contains(QStringLiteral("leakOneBlock"))) << report;
    EXPECT_TRUE(child.standardError.contains(QStringLiteral("1 allocation(s)"))) << "only our block: " << report;
    EXPECT_NE(child.exitCode, 0);
}

} // namespace
