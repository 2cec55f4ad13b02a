#include "support/TestEnv.h"

#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

#if defined(__SANITIZE_ADDRESS__)
// Qt's offscreen platform plugin never frees its screen and cursor objects.
// Full stacks let the suppression name the plugin set-up, and nothing else.
// Outside libraries keep a few blocks for good too: D-Bus (the xcb plugin's
// link), Mesa's GLX under Xvfb, and libsrt's start-up when FFmpeg is loaded.
extern "C" const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:QGuiApplicationPrivate::createPlatformIntegration\n"
           "leak:libdbus-1.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libsrt-gnutls.so\n";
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
