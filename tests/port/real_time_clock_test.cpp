#include <gtest/gtest.h>

#include <chrono>

#include "port/port_clock.h"

namespace {

TEST(RealTimeClock, AWaitEndsNoEarlierThanItsDeadlineAndALoopPassLastsAsLongAsTheMeasuredOne) {
  port::RealTimeClock clock;
  const port::PortClock::Nanos deadline = clock.Now() + std::chrono::milliseconds(2);
  clock.WaitUntil(deadline);
  EXPECT_GE(clock.Now(), deadline);
  const port::PortClock::PassTime measured(1234.5);
  EXPECT_EQ(clock.DelayPassTime(measured), measured);
}

}  // namespace
