#pragma once
// What stands in for "interrupts off" on Linux, where user space cannot mask
// interrupts: the thread is pinned to the CPU it runs on, its memory is locked
// so no page fault stalls a poll, and its nice value is raised where that is
// permitted. SCHED_FIFO is not used: the kernel throttles real-time threads
// for 50 ms of every second by default, which would tear a write apart.
// Everything is given back on Leave, whatever succeeded.

#include <sched.h>

namespace platform {

class RealTimeSection {
 public:
  RealTimeSection() = default;
  ~RealTimeSection();
  RealTimeSection(const RealTimeSection&) = delete;
  RealTimeSection& operator=(const RealTimeSection&) = delete;

  // Sections nest; only the outermost pair acts.
  void Enter();
  void Leave();

  bool pinned() const { return pinned_; }
  bool memoryLocked() const { return memoryLocked_; }
  bool priorityRaised() const { return priorityRaised_; }

 private:
  int depth_ = 0;
  cpu_set_t savedAffinity_{};
  bool pinned_ = false;
  bool memoryLocked_ = false;
  int savedNice_ = 0;
  bool priorityRaised_ = false;
};

}  // namespace platform
