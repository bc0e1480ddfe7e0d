#include "flux/polarity_trellis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kSampleRate = 48000;
constexpr double kCell = 20 / kSampleRate;  // a track 2 cell at about 0.85 m/s
constexpr double kPulseWidth = 2.5 / kSampleRate;

// The head's output for F2F cells: a pulse at every cell boundary and one in
// the middle of each 1, each of the other polarity than the one before.
// heights: pulses (counted in time order) of other than the full height 1;
// hiss: white noise of this rms.
struct Played {
  std::vector<float> y;
  flux::RecoveredSwipe swipe;  // the cells as the clock puts them, each with its true value
};

Played Play(const std::string& bits, const std::vector<std::pair<size_t, float>>& heights, double hiss) {
  std::vector<double> changes;
  const double lead = 10 * kCell;
  Played p;
  for (size_t k = 0; k < bits.size(); ++k) {
    const double start = lead + static_cast<double>(k) * kCell;
    changes.push_back(start);
    if (bits[k] == '1') changes.push_back(start + kCell / 2);
    flux::RecoveredCell cell;
    cell.start = start;
    cell.end = start + kCell;
    cell.value = bits[k] == '1' ? 1 : 0;
    p.swipe.cells.push_back(cell);
  }
  changes.push_back(lead + static_cast<double>(bits.size()) * kCell);
  std::vector<float> heightOf(changes.size(), 1.0f);
  for (const auto& [pulse, height] : heights) heightOf[pulse] = height;
  p.y.assign(static_cast<size_t>((2 * lead + static_cast<double>(bits.size()) * kCell) * kSampleRate), 0.0f);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, static_cast<float>(hiss));
  for (size_t i = 0; i < p.y.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (size_t c = 0; c < changes.size(); ++c) {
      const double d = (t - changes[c]) / kPulseWidth;
      v += (c % 2 ? -1.0 : 1.0) * heightOf[c] * std::exp(-d * d / 2);
    }
    p.y[i] = static_cast<float>(v) + noise(random);
  }
  return p;
}

// The pulse of a 1's middle, counted from the first in time order.
size_t MiddlePulse(const std::string& bits, size_t cell) {
  size_t pulse = 0;
  for (size_t k = 0; k < cell; ++k) pulse += bits[k] == '1' ? 2 : 1;
  return pulse + 1;
}

struct Case {
  const char* name;
  std::vector<size_t> doubtful;     // cells the pulses alone read wrong, marked doubtful by the clock
  std::vector<size_t> sure;         // cells read wrong but taken as sure: they keep their value
  std::vector<size_t> weakMiddles;  // ones whose middle pulse is weak
  float weakHeight;
  double hiss;  // rms, pulse height 1
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

constexpr const char* kBits = "0000000011010010110001110100101100000000";

class PolarityTrellis : public testing::TestWithParam<Case> {};

TEST_P(PolarityTrellis, GivesTheDoubtfulCellsTheirValue) {
  const Case& c = GetParam();
  std::vector<std::pair<size_t, float>> heights;
  for (size_t cell : c.weakMiddles) heights.emplace_back(MiddlePulse(kBits, cell), c.weakHeight);
  Played p = Play(kBits, heights, c.hiss);
  std::vector<uint8_t> expected = p.swipe.Values();
  for (size_t cell : c.doubtful) {
    p.swipe.cells[cell].value ^= 1;
    p.swipe.cells[cell].confidence = flux::kLowConfidence / 2;
  }
  for (size_t cell : c.sure) {
    p.swipe.cells[cell].value ^= 1;
    expected[cell] ^= 1;
  }
  flux::ChooseValuesByPolarity(p.y, kSampleRate, 0, p.swipe);
  EXPECT_EQ(p.swipe.Values(), expected);
  for (size_t k = 0; k < p.swipe.cells.size(); ++k) {
    const bool doubtful = std::find(c.doubtful.begin(), c.doubtful.end(), k) != c.doubtful.end();
    EXPECT_EQ(p.swipe.cells[k].Doubtful(), doubtful) << "cell " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, PolarityTrellis,
    testing::Values(Case{"CleanCellsKept", {}, {}, {}, 1, 0},
                    Case{"CleanCellsKeptUnderHiss", {}, {}, {}, 1, 0.2},
                    // A weak middle pulse passed over: the next opening's polarity shows the one.
                    Case{"MissedMiddlePulse", {9}, {}, {9}, 0.35f, 0.05},
                    Case{"TwoMissedMiddlePulses", {16, 21}, {}, {16, 21}, 0.4f, 0.1},
                    // A noise bump taken for a middle pulse: the next opening's polarity shows the zero.
                    Case{"InventedMiddlePulse", {12, 26}, {}, {}, 1, 0.1},
                    // Only doubtful cells are chosen again; a sure one stays as the clock read it.
                    Case{"SureCellKept", {12}, {30}, {}, 1, 0.1}),
    [](const testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

}  // namespace
