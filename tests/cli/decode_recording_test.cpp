// magstripe decode of recordings: every swipe reported in order with where it
// lies, and a recording without a card refused like an unreadable input.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <random>

#include "cli/cli_rig.h"
#include "flux/swipe_synthesiser.h"
#include "support/synthetic_swipe.h"
#include "platform/wav_file.h"

namespace {

using cli_testing::CliRun;
using cli_testing::RunCli;
using cli_testing::TempDir;
using nlohmann::json;

// Used both for synthesis and for turning sample counts into seconds, so the expected times stay
// in step with the file.
constexpr int kRate = 44100;
const char* const kTexts[] = {";4111111111111111=2912101123400001?", ";5500000000000004=2705201000000000?",
                              ";6011000990139424=3001101999999999?"};

// Three track-2 swipes, the middle one from the far end, each after `quiet`
// seconds of hiss; the start time of each.
std::vector<double> WriteThreeSwipes(const std::string& path) {
  std::vector<float> samples;
  std::vector<double> starts;
  for (int k = 0; k < 3; ++k) {
    flux::SwipeSynthesis how;
    how.sampleRate = kRate;
    how.metresPerSecond = 0.5 + 0.2 * k;
    how.snrDb = 25;
    how.reversed = k == 1;
    how.quietSeconds = 0.5;
    how.seed = 20 + static_cast<uint32_t>(k);
    const std::vector<float> swipe = testing_support::SwipeSamples(
        {.text = kTexts[k], .leadingZeros = static_cast<size_t>(2 * k), .trailingZeros = 15}, how);
    starts.push_back(static_cast<double>(samples.size()) / kRate + how.quietSeconds);
    samples.insert(samples.end(), swipe.begin(), swipe.end());
  }
  EXPECT_EQ(platform::WriteWav(path, samples, kRate), "");
  return starts;
}

TEST(DecodeRecording, ReportsEverySwipeInOrderWithItsTimesAndDirection) {
  TempDir dir;
  const std::vector<double> starts = WriteThreeSwipes(dir.Path("three.wav"));
  // --show-pan is needed for more than the text: masked cells would spoil the count of ones
  // further down.
  const CliRun js = RunCli({"decode", "--json", "--show-pan", dir.Path("three.wav")});
  EXPECT_EQ(js.code, 0) << js.err;
  const json tracks = json::parse(js.out)["tracks"];
  ASSERT_EQ(tracks.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(tracks[k]["text"], kTexts[k]) << "swipe " << k;
    EXPECT_EQ(tracks[k]["direction"], k == 1 ? "reverse" : "forward") << "swipe " << k;
    // One millisecond is about 44 samples at this rate.
    EXPECT_NEAR(tracks[k]["start"].get<double>(), starts[k], 0.001) << "swipe " << k;
    EXPECT_GT(tracks[k]["end"].get<double>(), tracks[k]["start"].get<double>());
    // F2F: a change opens every cell, a 1 has one more, one closes the last.
    size_t ones = 0;
    const std::string bits = tracks[k]["bits"];
    for (char b : bits) ones += b == '1' ? 1 : 0;
    // For the cells 1 0 1 that is 3 + 2 + 1 = 6 changes.
    EXPECT_EQ(tracks[k]["flux_changes"], bits.size() + ones + 1) << "swipe " << k;
  }

  const CliRun text = RunCli({"decode", dir.Path("three.wav")});
  EXPECT_EQ(text.code, 0);
  // Times are printed with a decimal comma. Only the first start is written out.
  for (const char* label : {", Durchzug 1 (0,50 bis ", ", Durchzug 2 (", ", Durchzug 3 ("}) {
    EXPECT_NE(text.out.find(dir.Path("three.wav") + label), std::string::npos) << label << "\n" << text.out;
  }
}

TEST(DecodeRecording, FindsNoCardInNoiseOrSilence) {
  TempDir dir;
  // A fixed seed gives the same ten seconds of hiss on each run, so a false find could be
  // repeated.
  std::mt19937 random(5);
  std::normal_distribution<float> noise(0, 0.2f);
  std::vector<float> hiss(10 * kRate);
  for (float& v : hiss) v = noise(random);
  ASSERT_EQ(platform::WriteWav(dir.Path("noise.wav"), hiss, kRate), "");
  ASSERT_EQ(platform::WriteWav(dir.Path("silence.wav"), std::vector<float>(kRate, 0.0f), kRate), "");
  for (const char* name : {"noise.wav", "silence.wav"}) {
    const CliRun run = RunCli({"decode", dir.Path(name)});
    // The same code as for a file that cannot be read, not the 1 of a track that failed to decode.
    EXPECT_EQ(run.code, 2) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, "magstripe: " + dir.Path(name) + ": Keine Karte in der Aufnahme\n");
  }
}

}  // namespace
