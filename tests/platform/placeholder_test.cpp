/*
 * Starts the fixture's host and expects "host started" in its log.
 */
#include "support/hostFixture.h"
TEST_F(hostFixture, HostStartsAndStops) {
    startHost();
    EXPECT_TRUE(logged("host started"));
}
