// The simulated slot on its own: the pass of its card, the reader chip that
// plays the cells it is given, and the slot kept to the wall clock as the
// program runs it.

#include "slot/simulated_card_slot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flux/swipe_synthesiser.h"
#include "support/given_swipe.h"
#include "support/iso_cells.h"

namespace slot {
namespace {

constexpr uint16_t kData = 0x378;
constexpr uint16_t kStatus = 0x379;

// Every status read of one whole swipe.
std::vector<uint8_t> SwipeStatuses(SimulatedCardSlot& slot) {
  // The slot stays claimed afterwards, so a caller can go on reading it once the card has gone.
  slot.Claim(kData, kStatus);
  std::vector<uint8_t> statuses;
  while (slot.SwipeInProgress()) statuses.push_back(slot.ReadStatus(kStatus));
  return statuses;
}

// What a clock-and-data reader's user takes: the data line at every fall of the clock line.
std::vector<uint8_t> CellsAtClockFalls(const std::vector<uint8_t>& statuses) {
  std::vector<uint8_t> cells;
  // Starting from high makes a clock that is low in the very first status count as a fall.
  bool previousClock = true;
  for (uint8_t status : statuses) {
    const bool clock = (status & kReaderClock) != 0;
    // A cell is taken only where the clock goes from high to low; statuses between two falls add
    // nothing, however many there are.
    if (previousClock && !clock) cells.push_back((status & kReaderData) ? 1 : 0);
    previousClock = clock;
  }
  return cells;
}

// The cells as a recording of them swiped at 0.8 ms a cell gives them: each
// timed from its opening flux change to the next cell's.
SourcedSwipe Recorded(const std::vector<uint8_t>& cells) {
  constexpr double kCellSeconds = 0.0008;
  SourcedSwipe sourced{.swipe = {}, .bitsPerInch = 0};
  for (size_t k = 0; k < cells.size(); ++k) {
    const double start = static_cast<double>(k) * kCellSeconds;
    sourced.swipe.cells.push_back({.start = start, .end = start + kCellSeconds, .value = cells[k], .confidence = 1});
  }
  sourced.swipe.fluxTimes = flux::F2fFlux(cells, kCellSeconds);
  sourced.swipe.start = sourced.swipe.fluxTimes.front();
  sourced.swipe.end = sourced.swipe.fluxTimes.back();
  return sourced;
}

TEST(SimulatedCardSlot, TheReaderChipPlaysTheCellsASourceGivesFromTheFirstOn) {
  // A raw read starts at the start sentinel: no zeros lead the first 1.
  const std::vector<uint8_t> cells = testing_support::IsoTrackCells(";4111111111111111=2912101123400001?", 5);
  struct Case {
    const char* name;
    SourcedSwipe swipe;
  };
  const Case cases[] = {
      {"along the stripe at 75 bpi", slot::StripeSwipe(cells, 75)},
      {"along the stripe at 210 bpi", slot::StripeSwipe(cells, 210)},
      {"at the recorded timing", Recorded(cells)},
  };
  for (const Case& c : cases) {
    SimulatedCardSlot slot(3, std::make_unique<testing_support::GivenSwipe>(c.swipe));
    slot.Announce(CardHandover::Use::kRead);
    ASSERT_EQ(slot.Claim(kData, kStatus), "") << c.name;
    std::vector<uint8_t> statuses{slot.ReadStatus(kStatus)};
    slot.Tend();
    while (slot.SwipeInProgress()) statuses.push_back(slot.ReadStatus(kStatus));
    slot.Release();
    EXPECT_EQ(CellsAtClockFalls(statuses), cells) << c.name;
  }
}

TEST(SimulatedCardSlot, EachCommandSeesOneSwipeSoonAtAFewHundredPassesPerCell) {
  SimulatedCardSlot slot;
  for (int swipe = 0; swipe < 5; ++swipe) {
    ASSERT_EQ(slot.Claim(kData, kStatus), "");
    const uint8_t idle = slot.ReadStatus(kStatus);
    // The idle read above is the first, so firstChange and the falls are read numbers counted from
    // the claim.
    int64_t reads = 1;
    int64_t firstChange = -1;
    std::vector<int64_t> falls;
    uint8_t previous = idle;
    while (slot.SwipeInProgress()) {
      const uint8_t status = slot.ReadStatus(kStatus);
      if (status != idle && firstChange < 0) firstChange = reads;
      if ((previous & kReaderClock) && !(status & kReaderClock)) falls.push_back(reads);
      previous = status;
      ++reads;
    }
    slot.Release();
    EXPECT_GT(firstChange, 0);
    // One read advances the model by one tick, so a read number times kTickNs is model time.
    EXPECT_LT(firstChange * kTickNs, 1'000'000'000) << "the card comes well within a second";
    ASSERT_GT(falls.size(), 240u);
    int64_t shortest = INT64_MAX, longest = 0;
    for (size_t i = 1; i < falls.size(); ++i) {
      shortest = std::min(shortest, falls[i] - falls[i - 1]);
      longest = std::max(longest, falls[i] - falls[i - 1]);
    }
    // The extremes are checked rather than an average, so a single cell that is too short or too
    // long fails the swipe.
    EXPECT_GT(shortest, 200) << "swipe " << swipe;
    EXPECT_LT(longest, 1500) << "swipe " << swipe;
  }
}

TEST(SimulatedCardSlot, TheSwipeSpeedWaversByFifteenPercentDuringThePass) {
  SimulatedCardSlot slot(7);
  for (int swipe = 0; swipe < 4; ++swipe) {
    slot.Claim(kData, kStatus);
    const SwipeMotion& m = slot.swipe();
    const int64_t end = m.TimeAt(kStripeInches);
    double slowest = 1e9, fastest = 0;
    // Sampled every 0.1 ms of model time, from the card's arrival until the end of the stripe has
    // passed.
    for (int64_t t = m.arrivalNs; t < end; t += 100'000) {
      slowest = std::min(slowest, m.SpeedAt(t));
      fastest = std::max(fastest, m.SpeedAt(t));
    }
    // The limits work in pairs: the wavering must reach 13 percent either way yet stay within 15.
    // At 20 inches per second the slowest sample has to lie from 17 up to just under 17.4.
    EXPECT_LT(slowest, 0.87 * m.inchesPerSecond);
    EXPECT_GE(slowest, 0.85 * m.inchesPerSecond - 1e-9);
    EXPECT_GT(fastest, 1.13 * m.inchesPerSecond);
    EXPECT_LE(fastest, 1.15 * m.inchesPerSecond + 1e-9);
    // The two functions must undo each other: the time for 1.234 inches leads back to that
    // position within a millionth of an inch.
    EXPECT_NEAR(m.PositionAt(m.TimeAt(1.234)), 1.234, 1e-6);
    slot.Release();
  }
}

TEST(SimulatedCardSlotOnTheWallClock, ASwipeReadsExactlyAsAtFullSpeed) {
  SimulatedCardSlot fullSpeed(7);
  // The same seed gives both slots the same swipe, so a differing status can only come from the
  // pacing.
  SimulatedCardSlot walled(7);
  walled.KeepToWallClock();
  const auto start = std::chrono::steady_clock::now();
  const std::vector<uint8_t> walledStatuses = SwipeStatuses(walled);
  // Taken before the full-speed slot runs, so its time is not counted.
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
  // Only a lower limit: for 50 ms of model time at least 39 ms must pass, and a slow machine that
  // takes longer still passes.
  EXPECT_GE(wallPassed, modelPassed - std::chrono::milliseconds(11));
}

}  // namespace
}  // namespace slot
