#include "support/TestEnv.h"

#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

// Qt 5's offscreen platform keeps its screen objects past the end of the
// process; the leak checker of sanitizer builds would fail every Qt test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n"
           "leak:QPlatformScreen::QPlatformScreen\n"
           "leak:QScreen::QScreen\n"
           "leak:QWindowSystemInterface::handleScreenAdded\n"
           "leak:QtSharedPointer::ExternalRefCountData::getAndRef\n"
           "leak:QObject::QObject\n";
}

int main(int argc, char** argv)
{
    testsupport::TestEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
