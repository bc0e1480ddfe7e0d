// The stream hands out a swipe it had to cut at its bound marked as cut, and
// a swipe after a long quiet whole.

#include "flux/swipe_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "flux/swipe_synthesiser.h"

namespace {

constexpr int kRate = 48000;

// 200 cells of alternating 0 and 1 between 20 zeros, as a head would give them.
std::vector<float> Swipe(double speed, double quiet) {
  std::vector<uint8_t> cells(20, 0);
  for (int i = 0; i < 200; ++i) cells.push_back(static_cast<uint8_t>(i % 2));
  cells.resize(cells.size() + 20, 0);
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = speed;
  how.quietSeconds = quiet;
  return flux::SynthesiseSwipe(cells, how);
}

std::vector<flux::RecoveredSwipe> Heard(const std::vector<float>& samples) {
  flux::SwipeStream stream(kRate);
  for (size_t at = 0; at < samples.size(); at += 4096) {
    stream.Feed(std::span(samples).subspan(at, std::min<size_t>(4096, samples.size() - at)));
  }
  stream.Finish();
  return stream.Take();
}

TEST(SwipeStream, APieceOfALongSwipeIsMarkedCut) {
  // 240 cells at 75 bpi, 0.01 m/s: 8 s of sound.
  const std::vector<flux::RecoveredSwipe> heard = Heard(Swipe(0.01, 0.1));
  ASSERT_GE(heard.size(), 2u);
  for (const flux::RecoveredSwipe& piece : heard) EXPECT_TRUE(piece.cut) << piece.start << " to " << piece.end;
}

TEST(SwipeStream, ASwipeAfterLongQuietIsHeardWhole) {
  for (const double quiet : {0.1, 3.7, 9.0}) {
    const std::vector<flux::RecoveredSwipe> heard = Heard(Swipe(0.03, quiet));
    ASSERT_EQ(heard.size(), 1u) << quiet;
    EXPECT_FALSE(heard[0].cut) << quiet;
    const std::vector<uint8_t> values = heard[0].Values();
    EXPECT_EQ(std::count(values.begin(), values.end(), 1), 100) << quiet;
  }
}

}  // namespace
