// The live listener fed a sound-card input's blocks (a hundredth of a second
// each): every swipe comes out once, as a recording of the same sound
// decodes, and a sound without a card says so.

#include "slot/swipe_listener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include "flux/pcm.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "support/iso_cells.h"
#include "support/synthetic_swipe.h"
#include "support/track_match.h"

namespace slot {
namespace {

constexpr int kRate = 48000;
constexpr size_t kBlock = kRate / 100;

// A swipe with a second of the input's hiss before and after it.
std::vector<float> Swipe(const char* text, double metresPerSecond, uint32_t seed) {
  flux::SwipeSynthesis how;
  how.sampleRate = kRate;
  how.metresPerSecond = metresPerSecond;
  how.snrDb = 25;
  how.quietSeconds = 1;
  how.seed = seed;
  return testing_support::SwipeSamples({.text = text, .trailingZeros = 40}, how);
}

// What the listener returns for the interleaved recording, heard a block at a time.
std::vector<SourcedSwipe> Listen(SwipeListener& listener, const std::vector<float>& recording, size_t channels = 1) {
  std::vector<SourcedSwipe> heard;
  const size_t block = kBlock * channels;
  for (size_t at = 0; at < recording.size(); at += block) {
    const auto from = recording.begin() + static_cast<std::ptrdiff_t>(at);
    const auto to = recording.begin() + static_cast<std::ptrdiff_t>(std::min(recording.size(), at + block));
    if (std::optional<SourcedSwipe> swipe = listener.Hear(std::vector<float>(from, to)))
      heard.push_back(std::move(*swipe));
  }
  return heard;
}

TEST(SwipeListener, HandsOverEachSwipeOnceInOrderAsTheRecordingDecodes) {
  const char* first = ";4111111111111111=2912101123400001?";
  const char* second = ";5500005555555559=3001?";
  std::vector<float> recording = Swipe(first, 0.6, 1);
  const std::vector<float> then = Swipe(second, 0.9, 2);
  recording.insert(recording.end(), then.begin(), then.end());

  SwipeListener listener(kRate, 1);
  const std::vector<SourcedSwipe> heard = Listen(listener, recording);

  ASSERT_EQ(heard.size(), 2U);
  EXPECT_TRUE(testing_support::CarriesTrack(heard[0].swipe.Values(), testing_support::IsoTrackCells(first, 5)));
  EXPECT_TRUE(testing_support::CarriesTrack(heard[1].swipe.Values(), testing_support::IsoTrackCells(second, 5)));
  const flux::SwipeResult whole = flux::DecodeSwipe(flux::Pcm{kRate, 1, recording});
  ASSERT_EQ(whole.swipes.size(), 2U);
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].swipe.Values(), whole.swipes[i].Values()) << "swipe " << i;
    EXPECT_EQ(heard[i].swipe.fluxTimes, whole.swipes[i].fluxTimes) << "swipe " << i;
  }
  EXPECT_EQ(listener.note().substr(0, 6), "Pegel ");
}

TEST(SwipeListener, ABurstOfNoiseWithoutACardReturnsNothingAndSaysSo) {
  std::vector<float> recording(kRate / 2, 0.0F);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0, 0.2F);
  for (int i = 0; i < kRate / 2; ++i) recording.push_back(noise(random));
  recording.resize(recording.size() + kRate, 0);

  std::vector<float> stereo;  // the noise on the second channel, the first quiet
  for (float v : recording) {
    stereo.push_back(0);
    stereo.push_back(v);
  }

  SwipeListener listener(kRate, 2);
  EXPECT_TRUE(Listen(listener, stereo, 2).empty());
  EXPECT_EQ(listener.note(), "Keine Karte in der Aufnahme");
}

}  // namespace
}  // namespace slot
