// The simulated slot kept to the wall clock, as the program runs it.

#include "platform/simulated_card_slot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace platform {
namespace {

constexpr uint16_t kData = 0x378;
constexpr uint16_t kStatus = 0x379;

// Every status read of one whole swipe.
std::vector<uint8_t> SwipeStatuses(SimulatedCardSlot& slot) {
  slot.Claim(kData, kStatus);
  std::vector<uint8_t> statuses;
  while (slot.SwipeInProgress()) statuses.push_back(slot.ReadStatus(kStatus));
  return statuses;
}

TEST(SimulatedCardSlotOnTheWallClock, ASwipeReadsExactlyAsAtFullSpeed) {
  SimulatedCardSlot fullSpeed(7);
  SimulatedCardSlot walled(7);
  walled.KeepToWallClock();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<uint8_t> walledStatuses = SwipeStatuses(walled);
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(walledStatuses, SwipeStatuses(fullSpeed));
  // Not paced while the card moves: the swipe's model time is longer than that.
  EXPECT_LT(took, std::chrono::nanoseconds(walled.Now().count()));
}

TEST(SimulatedCardSlotOnTheWallClock, IdleReadsKeepTheModelClockNearTheWallClock) {
  SimulatedCardSlot slot;
  slot.KeepToWallClock();
  SwipeStatuses(slot);
  const auto modelStart = slot.Now();
  const auto wallStart = std::chrono::steady_clock::now();
  for (int i = 0; i < 50'000; ++i) slot.ReadStatus(kStatus);  // 50 ms of model time, the card gone
  const auto wallPassed = std::chrono::steady_clock::now() - wallStart;
  const auto modelPassed = slot.Now() - modelStart;
  EXPECT_GE(wallPassed, modelPassed - std::chrono::milliseconds(11));
}

}  // namespace
}  // namespace platform
