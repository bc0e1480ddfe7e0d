#include "flux/f2f_clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/track_match.h"
#include "support/iso_cells.h"

namespace {

constexpr const char* kTrack2 = ";4111111111111111=2912101123400001?";

std::vector<uint8_t> Card(size_t leadingZeros, size_t trailingZeros = 20) {
  std::vector<uint8_t> cells(leadingZeros, 0);
  const std::vector<uint8_t> track = testing_support::IsoTrackCells(kTrack2, 5);
  cells.insert(cells.end(), track.begin(), track.end());
  cells.resize(cells.size() + trailingZeros, 0);
  return cells;
}

// How the flux changes of a stripe pass the head: F2F puts a change at every
// cell's start, one in the middle of a 1 and one closing the last cell.
struct Pass {
  double acceleration = 0;          // speed at the end over speed at the start, minus 1
  bool reversed = false;            // from the stripe's far end
  double jitter = 0;                // each change moved by up to this share of a cell, at random
  std::vector<double> cellStretch;  // per cell, its length on the stripe over the nominal one
  uint32_t seed = 1;
};

struct Passed {
  std::vector<double> times;
  std::vector<double> boundaries;  // the cell boundaries' times, in time order
};

Passed Flux(const std::vector<uint8_t>& cells, const Pass& pass) {
  std::vector<double> positions;   // in nominal cells along the stripe
  std::vector<bool> isBoundary;
  double at = 0;
  for (size_t k = 0; k < cells.size(); ++k) {
    const double cell = k < pass.cellStretch.size() ? pass.cellStretch[k] : 1.0;
    positions.push_back(at);
    isBoundary.push_back(true);
    if (cells[k]) {
      positions.push_back(at + cell / 2);
      isBoundary.push_back(false);
    }
    at += cell;
  }
  positions.push_back(at);
  isBoundary.push_back(true);
  std::mt19937 random(pass.seed);
  std::uniform_real_distribution<double> wobble(-pass.jitter, pass.jitter);
  // Speed v0 + a t from 1 cell per 2 ms; positions -> times.
  const double v0 = 500;
  const double duration = at / (v0 * (1 + pass.acceleration / 2));
  const double a = v0 * pass.acceleration / duration;
  Passed passed;
  const size_t n = positions.size();
  for (size_t j = 0; j < n; ++j) {
    const size_t k = pass.reversed ? n - 1 - j : j;
    const double x = (pass.reversed ? at - positions[k] : positions[k]) + wobble(random);
    const double t = 0.1 + (a == 0 ? x / v0 : (std::sqrt(v0 * v0 + 2 * a * x) - v0) / a);
    passed.times.push_back(t);
    if (isBoundary[k]) passed.boundaries.push_back(t);
  }
  return passed;
}

std::vector<uint8_t> TimeOrder(std::vector<uint8_t> cells, bool reversed) {
  if (reversed) std::reverse(cells.begin(), cells.end());
  return cells;
}

struct ClockCase {
  const char* name;
  size_t leadingZeros;
  Pass pass;
  std::vector<size_t> damaged;  // cells that must come out doubtful
};

void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

Pass Moving(double acceleration, bool reversed, double jitter) {
  Pass pass;
  pass.acceleration = acceleration;
  pass.reversed = reversed;
  pass.jitter = jitter;
  return pass;
}

Pass Stretched(size_t cell, double by, uint32_t seed) {
  // A worn spot: one cell longer, its neighbours irregular.
  Pass pass;
  pass.cellStretch.assign(200, 1.0);
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> irregular(0.85, 1.15);
  for (size_t k = cell - 2; k <= cell + 4; ++k) pass.cellStretch[k] = irregular(random);
  pass.cellStretch[cell] = 1 + by;
  pass.jitter = 0.03;
  pass.seed = seed;
  return pass;
}

class ClockRecovery : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockRecovery, ReadsEveryCellFromTheFirstFluxChange) {
  const ClockCase& c = GetParam();
  const std::vector<uint8_t> card = Card(c.leadingZeros);
  const Passed passed = Flux(card, c.pass);
  const flux::RecoveredSwipe swipe = flux::RecoverCells(passed.times);
  ASSERT_TRUE(flux::HasSteadyClock(swipe));
  EXPECT_EQ(swipe.Values(), TimeOrder(card, c.pass.reversed));
  ASSERT_EQ(swipe.cells.size() + 1, passed.boundaries.size());
  for (size_t k = 0; k < swipe.cells.size(); ++k) {
    EXPECT_DOUBLE_EQ(swipe.cells[k].start, passed.boundaries[k]) << "cell " << k;
    EXPECT_DOUBLE_EQ(swipe.cells[k].end, passed.boundaries[k + 1]) << "cell " << k;
  }
  EXPECT_DOUBLE_EQ(swipe.start, passed.times.front());
  EXPECT_DOUBLE_EQ(swipe.end, passed.times.back());
  EXPECT_EQ(swipe.fluxTimes, passed.times);
  for (size_t k = 0; k < swipe.cells.size(); ++k) {
    const size_t onStripe = c.pass.reversed ? swipe.cells.size() - 1 - k : k;
    const bool damaged = std::find(c.damaged.begin(), c.damaged.end(), onStripe) != c.damaged.end();
    if (damaged) {
      EXPECT_TRUE(swipe.cells[k].Doubtful()) << "damaged cell " << onStripe;
    }
  }
  // A steady swipe leaves few cells in doubt.
  EXPECT_LE(swipe.DoubtfulCount(), c.damaged.size() + 2);
}

const ClockCase kClockCases[] = {
    {"NoLeadingZeros", 0, Moving(0, false, 0), {}},
    {"NoLeadingZerosReversed", 0, Moving(0, true, 0), {}},
    {"TwoLeadingZerosAccelerating", 2, Moving(0.3, false, 0.03), {}},
    {"FourLeadingZerosSlowingReversed", 4, Moving(-0.3, true, 0.03), {}},
    {"OneCellStretched40Percent", 0, Stretched(60, 0.4, 3), {60}},
    {"OneCellStretched50Percent", 3, Stretched(90, 0.5, 4), {90}},
};

INSTANTIATE_TEST_SUITE_P(Conditions, ClockRecovery, testing::ValuesIn(kClockCases),
                         [](const testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

TEST(ClockRecovery, ReadsTwoZerosForAMissedChangeAndDropsAStrayOne) {
  const std::vector<uint8_t> card = Card(10);
  std::vector<double> times = Flux(card, {}).times;
  // A click inside a leading zero, and a boundary lost between two trailing zeros.
  times.insert(times.begin() + 4, times[3] + 0.0003);
  times.erase(times.end() - 6);
  const flux::RecoveredSwipe swipe = flux::RecoverCells(times);
  EXPECT_EQ(swipe.Values(), card);
  EXPECT_TRUE(swipe.cells[3].Doubtful());
  EXPECT_TRUE(swipe.cells[card.size() - 6].Doubtful());
  EXPECT_TRUE(swipe.cells[card.size() - 5].Doubtful());
}

TEST(ClockRecovery, LeavesOutTheNoiseBeforeAndAfterTheCard) {
  // A noisy input's pulses at random, from as dense as the card's cells to
  // half as dense, before and after a swipe that starts with its data.
  const std::vector<uint8_t> card = Card(0);
  const std::vector<double> swipe = Flux(card, Moving(0.2, false, 0.03)).times;
  for (double meanGap : {0.002, 0.003, 0.004}) {
    for (uint32_t seed = 1; seed <= 5; ++seed) {
      SCOPED_TRACE(testing::Message() << "mean gap " << meanGap << " s, seed " << seed);
      std::mt19937 random(seed);
      std::exponential_distribution<double> gap(1 / meanGap);
      std::vector<double> times;
      for (double t = swipe.front() - 0.3; t < swipe.front() - 0.01; t += gap(random)) times.push_back(t);
      times.insert(times.end(), swipe.begin(), swipe.end());
      for (double t = swipe.back() + 0.01; t < swipe.back() + 0.3; t += gap(random)) times.push_back(t);
      const flux::RecoveredSwipe recovered = flux::RecoverCells(times);
      EXPECT_EQ(recovered.Values(), card);
      EXPECT_EQ(recovered.fluxTimes, swipe);
    }
  }
}

TEST(ClockRecovery, FindsNoSteadyClockInIrregularTimes) {
  std::mt19937 random(9);
  std::exponential_distribution<double> gap(1000);
  std::vector<double> times;
  double t = 0;
  for (int i = 0; i < 400; ++i) times.push_back(t += gap(random));
  EXPECT_FALSE(flux::HasSteadyClock(flux::RecoverCells(times)));
  EXPECT_TRUE(flux::CellsFromFlux(times).empty());
  EXPECT_TRUE(flux::CellsFromFlux({}).empty());
}

}  // namespace
