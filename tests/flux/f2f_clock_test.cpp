#include "flux/f2f_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "flux/track_match.h"
#include "support/iso_cells.h"

namespace {

std::vector<uint8_t> Card() {
  std::vector<uint8_t> cells(25, 0);
  const std::vector<uint8_t> track = testing_support::IsoTrackCells(";4111111111111111=2912101123400001?", 5);
  cells.insert(cells.end(), track.begin(), track.end());
  cells.resize(cells.size() + 60, 0);
  return cells;
}

// Flux-change times of the cells at a speed that changes evenly by
// `acceleration` from the first cell to the last.
std::vector<double> Times(const std::vector<uint8_t>& cells, double acceleration) {
  std::vector<double> times;
  double t = 0.1;
  const double n = static_cast<double>(cells.size());
  for (size_t k = 0; k < cells.size(); ++k) {
    const double cell = 0.002 / (1 + acceleration * static_cast<double>(k) / n);
    times.push_back(t);
    if (cells[k]) times.push_back(t + cell / 2);
    t += cell;
  }
  times.push_back(t);
  return times;
}

TEST(CellsFromFlux, FollowsASwipeThatSpeedsUpOrSlowsDown) {
  for (double acceleration : {0.0, 0.3, -0.3}) {
    EXPECT_EQ(flux::CellsFromFlux(Times(Card(), acceleration)), Card()) << "acceleration " << acceleration;
  }
}

TEST(CellsFromFlux, LocksAgainAfterADropOut) {
  const std::vector<uint8_t> card = Card();
  std::vector<double> times = Times(card, 0.1);
  // The head loses the stripe for ten cells of the trailing zeros.
  const size_t gapFrom = times.size() - 45;
  times.erase(times.begin() + static_cast<long>(gapFrom), times.begin() + static_cast<long>(gapFrom + 10));
  const flux::ClockRecovery clock = flux::RecoverClock(times);
  EXPECT_EQ(clock.runs, 2);
  EXPECT_EQ(clock.cells.size(), card.size());
  EXPECT_TRUE(testing_support::StartsWithTrack(
      clock.cells, testing_support::IsoTrackCells(";4111111111111111=2912101123400001?", 5)));
}

TEST(CellsFromFlux, DropsAStrayPeakAndCountsIt) {
  std::vector<double> times = Times(Card(), 0);
  // A click inside a leading zero's cell.
  times.insert(times.begin() + 10, times[9] + 0.0003);
  const flux::ClockRecovery clock = flux::RecoverClock(times);
  EXPECT_EQ(clock.cells, Card());
  EXPECT_EQ(clock.errors, 1);
}

TEST(CellsFromFlux, FindsNothingInIrregularTimes) {
  std::vector<double> times;
  double t = 0;
  for (int i = 0; i < 300; ++i) times.push_back(t += 0.001 * (1 + (i * 7919 % 13) / 4.0));
  EXPECT_TRUE(flux::CellsFromFlux(times).empty());
  EXPECT_TRUE(flux::CellsFromFlux({}).empty());
}

}  // namespace
