/*
 * Saves the CPU affinity and nice value, pins the thread, locks memory and raises the priority,
 * then undoes just the steps that succeeded when the outermost section ends.
 */
#include "platform/real_time_section.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>

namespace platform {
namespace {

constexpr int kHighestNice = -20;

}  // namespace

// Setting the depth to 1 makes a single Leave restore everything, however many nested sections are
// still open.
RealTimeSection::~RealTimeSection() {
  if (depth_ > 0) {
    depth_ = 1;
    Leave();
  }
}

void RealTimeSection::Enter() {
  if (depth_++ > 0) return;
  if (sched_getaffinity(0, sizeof savedAffinity_, &savedAffinity_) == 0) {
    const int cpu = sched_getcpu();
    if (cpu >= 0 && CPU_ISSET(cpu, &savedAffinity_)) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      pinned_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
  }
  memoryLocked_ = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
  // -1 is also a valid nice value, so only errno tells a failed getpriority from a real result.
  errno = 0;
  const int nice = getpriority(PRIO_PROCESS, 0);
  if (errno == 0 && nice > kHighestNice) {
    savedNice_ = nice;
    priorityRaised_ = setpriority(PRIO_PROCESS, 0, kHighestNice) == 0;
  }
}

void RealTimeSection::Leave() {
  if (depth_ == 0 || --depth_ > 0) return;
  if (priorityRaised_) setpriority(PRIO_PROCESS, 0, savedNice_);
  if (memoryLocked_) munlockall();
  if (pinned_) sched_setaffinity(0, sizeof savedAffinity_, &savedAffinity_);
  priorityRaised_ = memoryLocked_ = pinned_ = false;
}

}  // namespace platform
