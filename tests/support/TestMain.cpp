/*
 * Runs all tests while one TestEnv, built before GoogleMock starts, exists.
 */
#include "support/TestEnv.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testsupport::TestEnv env;
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
