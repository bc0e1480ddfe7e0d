#pragma once
// A cheap millisecond clock for pacing the terminal's reads and writes.

#include <time.h>

namespace platform {

inline long CoarseNowMs() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

}  // namespace platform
