#include "support/TestEnv.h"

#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

#if defined(__SANITIZE_ADDRESS__)
// Qt's offscreen platform plugin never frees its screen and cursor objects.
// Full stacks let the suppression name the plugin set-up, and nothing else.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n";
}
#endif

int main(int argc, char** argv)
{
    testsupport::TestEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
