#include "flux/swipe_synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A head's voltage follows the rate of flux change: a hand moving the card
// k times as fast passes it in 1/k of the time, with pulses k times as high.
struct HandCase {
  double speed;  // over the swipe's own
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.speed; }

class HandSpeed : public testing::TestWithParam<HandCase> {};

TEST_P(HandSpeed, ScalesTheSwipesTimeAndItsPulses) {
  const double k = GetParam().speed;
  std::vector<uint8_t> cells(200, 0);
  for (size_t i = 20; i < 180; i += 3) cells[i] = 1;
  flux::SwipeSynthesis how;
  how.peak = 0.2;
  how.quietSeconds = 0.05;
  const std::vector<float> steady = flux::SynthesiseSwipe(cells, how);
  how.handSpeed.assign(cells.size(), k);
  const std::vector<float> moved = flux::SynthesiseSwipe(cells, how);
  const double quiet = 2 * how.quietSeconds * how.sampleRate;
  EXPECT_NEAR((static_cast<double>(moved.size()) - quiet) / (static_cast<double>(steady.size()) - quiet), 1 / k, 0.01);
  const auto loudest = [](const std::vector<float>& x) {
    float m = 0;
    for (float v : x) m = std::max(m, std::abs(v));
    return m;
  };
  EXPECT_NEAR(loudest(moved) / loudest(steady), k, 0.05 * k);
}

INSTANTIATE_TEST_SUITE_P(Hand, HandSpeed, testing::Values(HandCase{0.6}, HandCase{1.4}, HandCase{2}),
                         [](const testing::TestParamInfo<HandCase>& p) {
                           return "Times" + std::to_string(static_cast<int>(p.param.speed * 10)) + "Tenths";
                         });

}  // namespace
