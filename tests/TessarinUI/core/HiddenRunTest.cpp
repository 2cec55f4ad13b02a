/*
 * Runs real programs through runHiddenAndWait and checks the exit status and the effect left on
 * disk.
 */
#include "core/files/HiddenRun.h"
#include "core/settings/ConfigFile.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HiddenRun, RunsTheProgramAndWaitsForIt)
{
    // The shell takes the argument after the script as $0, so "a b;c" is $1 and this path is $2.
    // Split or interpreted by another shell, the text would not arrive whole.
    const std::filesystem::path mark = testsupport::makeTempDir("hidden") / "mark";
    // The argument list reaches the program unchanged, without a shell between.
    EXPECT_EQ(runHiddenAndWait(QStringLiteral("/bin/sh"),
                               {QStringLiteral("-c"), QStringLiteral("printf %s \"$1\" > \"$2\""), QStringLiteral("sh"),
                                QStringLiteral("a b;c"), QString::fromStdString(mark.string())}),
              0);
    EXPECT_EQ(testsupport::readFileBytes(mark), "a b;c");
}

TEST(HiddenRun, AProgramThatCannotStartGivesOne)
{
    // The folder exists but the file does not, so the start itself fails.
    const auto missing = testsupport::makeTempDir("hidden") / "no-such-program";
    EXPECT_EQ(runHiddenAndWait(QString::fromStdString(missing.string()), {}), 1);
}

TEST(HiddenRun, TheCommandLineGrantHasNothingToDoAndSucceeds)
{
    EXPECT_EQ(grantFullControlByCacls(QString::fromStdString(testsupport::makeTempDir("granted").string())), 0);
}

} // namespace
