#include "flux/pulse_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRate = 48000;
constexpr double kCell = 20 / kSampleRate;  // a track 2 cell at about 0.85 m/s
constexpr double kLead = 10 * kCell;

// The head's output for F2F cells, each of its own length (in cells): a
// pulse at every flux change, alternating in polarity. The pulses are the
// textbook read-back pulse of a thin-film head, a Lorentzian of the given
// width at half height (in cells), not the decoder's own model of them.
// `quietAt`: the card stands still this long after the opening of that cell.
struct Head {
  std::string bits;
  std::vector<double> lengths;  // per cell; empty: all 1
  double halfHeightWidth = 0.3;
  double hiss = 0;  // rms, pulse height 1
  size_t quietAt = std::string::npos;
  double quietCells = 0;
};

struct Played {
  std::vector<float> x;
  flux::RecoveredSwipe truth;  // the cells as they are on the stripe, timed
};

Played Play(const Head& h) {
  Played p;
  std::vector<double> changes;
  double t = kLead;
  for (size_t k = 0; k < h.bits.size(); ++k) {
    const double length = (h.lengths.empty() ? 1.0 : h.lengths[k]) * kCell;
    flux::RecoveredCell cell;
    cell.start = t;
    cell.value = h.bits[k] == '1' ? 1 : 0;
    changes.push_back(t);
    if (cell.value) changes.push_back(t + length / 2);
    if (k == h.quietAt) t += h.quietCells * kCell;
    t += length;
    cell.end = t;
    p.truth.cells.push_back(cell);
  }
  changes.push_back(t);
  p.x.assign(static_cast<size_t>((t + kLead) * kSampleRate), 0.0f);
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0, h.hiss);
  const double half = h.halfHeightWidth * kCell / 2;
  for (size_t i = 0; i < p.x.size(); ++i) {
    const double at = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (size_t c = 0; c < changes.size(); ++c) {
      const double u = (at - changes[c]) / half;
      v += (c % 2 ? -1.0 : 1.0) / (1 + u * u);
    }
    p.x[i] = static_cast<float>(v + (h.hiss > 0 ? noise(random) : 0));
  }
  return p;
}

constexpr const char* kBits = "00000000001101001011000111010010110101010011100000000000";

// The truth as a clock that ran cells [from, from + merged) together into
// `into` cells of even length, every one taken as sure.
flux::RecoveredSwipe RunTogether(const flux::RecoveredSwipe& truth, size_t from, size_t merged, size_t into) {
  flux::RecoveredSwipe clocked;
  clocked.cells.assign(truth.cells.begin(), truth.cells.begin() + static_cast<std::ptrdiff_t>(from));
  const double start = truth.cells[from].start;
  const double span = truth.cells[from + merged - 1].end - start;
  for (size_t i = 0; i < into; ++i) {
    flux::RecoveredCell c;
    c.start = start + span * static_cast<double>(i) / static_cast<double>(into);
    c.end = start + span * static_cast<double>(i + 1) / static_cast<double>(into);
    c.value = 1;
    clocked.cells.push_back(c);
  }
  clocked.cells.insert(clocked.cells.end(), truth.cells.begin() + static_cast<std::ptrdiff_t>(from + merged),
                       truth.cells.end());
  return clocked;
}

struct Case {
  const char* name;
  Head head;
  // What the clock made of the truth.
  flux::RecoveredSwipe (*clock)(const flux::RecoveredSwipe& truth);
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PulseSequence : public testing::TestWithParam<Case> {};

TEST_P(PulseSequence, GivesTheCellsOnTheStripe) {
  const Case& c = GetParam();
  const Played p = Play(c.head);
  flux::RecoveredSwipe swipe = c.clock(p.truth);
  // A cell the clock doubts, in the lead-in: the signal is looked at where
  // the clock is not sure of everything.
  swipe.cells[3].confidence = flux::kLowConfidence / 2;
  ASSERT_TRUE(flux::ChooseValuesByWaveform(p.x, kSampleRate, swipe));
  EXPECT_EQ(swipe.Values(), p.truth.Values());
  ASSERT_EQ(swipe.cells.size(), p.truth.cells.size());
  for (size_t k = 0; k < swipe.cells.size(); ++k) {
    EXPECT_NEAR(swipe.cells[k].start, p.truth.cells[k].start, 0.15 * kCell) << "cell " << k;
  }
}

flux::RecoveredSwipe AsTheyAre(const flux::RecoveredSwipe& truth) { return truth; }

INSTANTIATE_TEST_SUITE_P(
    Cells, PulseSequence,
    testing::Values(
        Case{"RightCellsKept", {kBits, {}, 0.3, 0.3}, AsTheyAre},
        // Wide pulses under hiss: a one's two pulses run into each other.
        Case{"WidePulsesUnderHiss", {kBits, {}, 0.6, 0.3}, AsTheyAre},
        // Taken as sure and wrong: the signal has the last word.
        Case{"SureWrongValues", {kBits, {}, 0.3, 0.25},
             [](const flux::RecoveredSwipe& truth) {
               flux::RecoveredSwipe s = truth;
               s.cells[14].value ^= 1;
               s.cells[15].value ^= 1;
               return s;
             }},
        // Five cells (1 0 1 0 1) read as four long ones: as many pulses,
        // each a little off.
        Case{"FiveCellsReadAsFour", {kBits, {}, 0.5, 0.25},
             [](const flux::RecoveredSwipe& truth) { return RunTogether(truth, 33, 5, 4); }},
        Case{"ThreeCellsReadAsTwo", {kBits, {}, 0.3, 0.3},
             [](const flux::RecoveredSwipe& truth) { return RunTogether(truth, 20, 3, 2); }},
        // The clock lost the swipe's first cells in the hiss: the signal
        // still shows them.
        Case{"FirstCellsLostByTheClock", {kBits, {}, 0.3, 0.3},
             [](const flux::RecoveredSwipe& truth) {
               flux::RecoveredSwipe s = truth;
               s.cells.erase(s.cells.begin(), s.cells.begin() + 20);
               return s;
             }},
        // The clock took hiss before the card for a cell: nothing in the
        // signal shows its changes.
        Case{"HissBeforeTheCardTakenForACell", {kBits, {}, 0.3, 0.3},
             [](const flux::RecoveredSwipe& truth) {
               flux::RecoveredSwipe s = truth;
               flux::RecoveredCell hiss;
               hiss.start = truth.cells.front().start - kCell;
               hiss.end = truth.cells.front().start;
               hiss.value = 1;
               s.cells.insert(s.cells.begin(), hiss);
               return s;
             }},
        // The card slows and speeds up again: the clock follows the cells.
        Case{"CellsOfChangingLength",
             {kBits, [] {
                std::vector<double> lengths;
                for (size_t k = 0; k < std::string(kBits).size(); ++k) lengths.push_back(1 + 0.3 * std::sin(static_cast<double>(k) / 6));
                return lengths;
              }(), 0.4, 0.25},
             AsTheyAre}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

// A swipe the clock is sure of throughout is its cells as the clock placed
// them.
TEST(PulseSequence, LeavesASureSwipeToTheClock) {
  const Played p = Play(Head{kBits, {}, 0.3, 0.3});
  flux::RecoveredSwipe swipe = RunTogether(p.truth, 33, 5, 4);
  EXPECT_FALSE(flux::ChooseValuesByWaveform(p.x, kSampleRate, swipe));
  EXPECT_EQ(swipe.cells.size(), p.truth.cells.size() - 1);
}

// Where the card stood still, a cell's middle change may lie anywhere in
// it: such a swipe is left to the clock's cells.
TEST(PulseSequence, LeavesACardThatStoppedToTheClock) {
  Head h{kBits, {}};
  h.quietAt = 30;
  h.quietCells = 12;
  h.hiss = 0.3;
  const Played p = Play(h);
  flux::RecoveredSwipe swipe = p.truth;
  swipe.cells[31].value ^= 1;
  swipe.cells[31].confidence = flux::kLowConfidence / 2;
  EXPECT_FALSE(flux::ChooseValuesByWaveform(p.x, kSampleRate, swipe));
  EXPECT_EQ(swipe.cells[31].value, p.truth.cells[31].value ^ 1);
}

// Under hiss the pulses cannot tell, the cells are doubtful, never sure and
// wrong.
TEST(PulseSequence, ClaimsNoWrongCellSure) {
  Head h{kBits, {}, 0.3, 1.2};
  const Played p = Play(h);
  flux::RecoveredSwipe swipe = RunTogether(p.truth, 33, 5, 4);
  swipe.cells[34].confidence = flux::kLowConfidence / 2;
  ASSERT_TRUE(flux::ChooseValuesByWaveform(p.x, kSampleRate, swipe));
  // Each cell against the cell on the stripe that opens nearest to it: one
  // placed a quarter cell or more off, or of the other value, is doubtful.
  size_t wrong = 0;
  for (const flux::RecoveredCell& cell : swipe.cells) {
    const auto nearest = std::min_element(p.truth.cells.begin(), p.truth.cells.end(), [&](const auto& a, const auto& b) {
      return std::abs(a.start - cell.start) < std::abs(b.start - cell.start);
    });
    if (std::abs(nearest->start - cell.start) < kCell / 4 && nearest->value == cell.value) continue;
    ++wrong;
    EXPECT_TRUE(cell.Doubtful()) << "cell at " << (cell.start - kLead) / kCell;
  }
  EXPECT_GT(wrong + swipe.DoubtfulCount(), 0u);
}

}  // namespace
