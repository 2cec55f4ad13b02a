/*
 * Runs the tests under one QApplication, offscreen unless the platform variable is already set.
 */
#include "support/TestEnv.h"

#include <QApplication>
#include <cstdlib>
#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testsupport::TestEnv env;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
