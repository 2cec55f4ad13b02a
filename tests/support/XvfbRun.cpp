/*
 * Reruns a look test in a child process on a virtual X server and checks the picture it leaves.
 * expectLooksOnXvfb makes a fresh folder, which reaches the child as TESSARIN_SCREENSHOT_DIR, then
 * reads the picture from it and has the folder copied.
 */
#include "XvfbRun.h"

#include "ChildProcess.h"
#include "Screenshot.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>

namespace fs = std::filesystem;

namespace testsupport {

bool xvfbAvailable()
{
    return fs::exists("/usr/bin/Xvfb");
}

int runOnXvfb(const std::vector<std::string>& command, const std::vector<std::string>& environment)
{
    // env takes NAME=value arguments up to the first one without "=", which it runs, so settings
    // must precede the program. A caller's QT_QPA_PLATFORM would override this one, being later.
    std::vector<std::string> args{"QT_QPA_PLATFORM=xcb"};
    args.insert(args.end(), environment.begin(), environment.end());
    args.push_back(TESSARIN_XVFB_EXEC);
    args.insert(args.end(), command.begin(), command.end());
    return runProgram("/usr/bin/env", args);
}

int runSelfOnXvfb(const std::string& filter, const fs::path& shots)
{
    // Resolved here because /proc/self in a child names the child's own program.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    return runOnXvfb({self, "--gtest_filter=" + filter}, {"TESSARIN_SCREENSHOT_DIR=" + shots.string()});
}

void keepScreenshots(const fs::path& shots)
{
    const QString extra = qEnvironmentVariable("TESSARIN_SCREENSHOT_DIR");
    if (extra.isEmpty())
        return;
    for (const fs::directory_entry& file : fs::directory_iterator(shots)) {
        const QString target = extra + QLatin1Char('/') + QString::fromStdString(file.path().filename().string());
        // QFile::copy refuses to overwrite an existing file.
        QFile::remove(target);
        QFile::copy(QString::fromStdString(file.path().string()), target);
    }
}

void expectLooksOnXvfb(const std::string& test, const std::string& shot, const std::string& language)
{
    if (!xvfbAvailable())
        GTEST_SKIP() << "Xvfb is not installed";
    const fs::path shots = makeTempDir("xcb-screenshots");
    ASSERT_EQ(runSelfOnXvfb(test + language, shots), 0);
    const QImage picture(QString::fromStdString((shots / (shot + "-" + language + "-xcb.png")).string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GE(distinctColours(picture, 40), 40);
    keepScreenshots(shots);
}

} // namespace testsupport
