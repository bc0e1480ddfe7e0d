/*
 * Compares the thread's CPU affinity and nice value before and after a RealTimeSection to show
 * that nothing it changes outlasts it. Enter and Leave nest, and the destructor closes a section
 * left open.
 */
#include "platform/real_time_section.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

cpu_set_t Affinity() {
  cpu_set_t set;
  CPU_ZERO(&set);
  sched_getaffinity(0, sizeof set, &set);
  return set;
}

TEST(RealTimeSection, PinsTheThreadWhileOpenAndRestoresEverythingAfter) {
  const cpu_set_t before = Affinity();
  const int niceBefore = getpriority(PRIO_PROCESS, 0);
  {
    platform::RealTimeSection section;
    section.Enter();
    section.Enter();  // nested: only the outer pair acts
    // Pinning is checked only where the section reports it, so a system that does not grant it
    // does not fail the test.
    if (section.pinned()) {
      const cpu_set_t during = Affinity();
      EXPECT_EQ(CPU_COUNT(&during), 1);
    }
    section.Leave();
    // The first Leave only undoes the inner Enter, so the thread must still be held to one CPU.
    if (section.pinned()) {
      const cpu_set_t stillPinned = Affinity();
      EXPECT_EQ(CPU_COUNT(&stillPinned), 1);
    }
    section.Leave();
    EXPECT_FALSE(section.pinned());
    EXPECT_FALSE(section.memoryLocked());
    EXPECT_FALSE(section.priorityRaised());
  }
  const cpu_set_t after = Affinity();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), niceBefore);
}

TEST(RealTimeSection, AnOpenSectionIsClosedWhenItEnds) {
  const cpu_set_t before = Affinity();
  const int niceBefore = getpriority(PRIO_PROCESS, 0);
  {
    platform::RealTimeSection section;
    section.Enter();
  }
  const cpu_set_t after = Affinity();
  EXPECT_TRUE(CPU_EQUAL(&before, &after));
  EXPECT_EQ(getpriority(PRIO_PROCESS, 0), niceBefore);
}

}  // namespace
