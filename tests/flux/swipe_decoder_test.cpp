#include "flux/swipe_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "flux/swipe_synthesiser.h"
#include "support/track_match.h"
#include "support/card_stripe.h"
#include "support/iso_cells.h"

namespace {

using testing_support::CarriesTrack;

constexpr const char* kTrack2 = ";4111111111111111=2912101123400001?";
constexpr const char* kTrack1 = "%B4111111111111111^MUELLER/ANNA^2912101123400001000000?";

// Cases are filled by position and mostly stop after `how`, so a new field belongs at the end with
// a default; put further up, it would shift the values of existing rows.
struct SwipeCase {
  const char* name;
  int track;
  flux::SwipeSynthesis how;
  // Zero cells give a reader its clock before the start character. With 0 the track begins at the
  // stripe's first cell.
  size_t leadingZeros = 20;
  double digitalSilence = 0;  // seconds of exact zeros before and after, as an editor pads a recording
};

flux::SwipeSynthesis Swipe(int sampleRate, double speed, double snrDb) {
  flux::SwipeSynthesis how;
  how.sampleRate = sampleRate;
  how.metresPerSecond = speed;
  how.snrDb = snrDb;
  return how;
}

// Takes its settings by value, so a case can alter a temporary in one expression:
// With(Swipe(44100, 0.7, 25), ...) hands back that swipe with one or two fields changed.
flux::SwipeSynthesis With(flux::SwipeSynthesis how, auto change) {
  change(how);
  return how;
}

// Per cell, a share that changes evenly within 40 cells from `from` on from
// 1 to `after`, and stays so to the stripe's end: as cell lengths, cells
// written longer or shorter; as the hand's speed, a hand that speeds up or
// slows down sharply.
std::vector<double> StepAt(size_t from, double after) {
  constexpr size_t kStepCells = 40;
  std::vector<double> lengths(from, 1.0);
  for (size_t k = 1; k <= kStepCells; ++k) lengths.push_back(1 + (after - 1) * static_cast<double>(k) / kStepCells);
  lengths.resize(1024, after);
  return lengths;
}

// A card's track: leading zeros, the characters with their LRC, zeros to the stripe's end.
std::vector<uint8_t> CardCells(const std::vector<uint8_t>& track, double bitsPerInch, size_t leadingZeros = 20) {
  std::vector<uint8_t> cells(leadingZeros, 0);
  cells.insert(cells.end(), track.begin(), track.end());
  // The density times the stripe's length, rounded down, fixes the number of cells. Resize pads
  // with zeros, but would silently cut a track that does not fit behind its leading zeros.
  cells.resize(static_cast<size_t>(testing_support::kStripeInches * bitsPerInch), 0);
  return cells;
}

// Characters take 7 cells on track 1 and 5 on track 2, parity included. With the LRC, kTrack2's 35
// characters make 36 * 5 = 180 cells and kTrack1's 55 make 56 * 7 = 392. Any number but 1 gives
// track 2.
std::vector<uint8_t> TrackCells(int track) {
  return track == 1 ? testing_support::IsoTrackCells(kTrack1, 7) : testing_support::IsoTrackCells(kTrack2, 5);
}

// Sets no channel count, so the recording keeps the default of flux::Pcm.
flux::Pcm Mono(std::vector<float> samples, int sampleRate) {
  flux::Pcm pcm;
  pcm.sampleRate = sampleRate;
  pcm.samples = std::move(samples);
  return pcm;
}

flux::Pcm Recording(const SwipeCase& c) {
  flux::SwipeSynthesis how = c.how;
  // Set from the track, so a density given in the case is overwritten. The synthesiser and
  // CardCells must share it, or the number of cells would not fit the stripe.
  how.bitsPerInch = c.track == 1 ? 210 : 75;
  std::vector<float> samples = flux::SynthesiseSwipe(CardCells(TrackCells(c.track), how.bitsPerInch, c.leadingZeros), how);
  // One second at 48000 samples a second becomes 48000 exact zeros on either side, outside the
  // quiet the synthesiser adds itself; that quiet may carry hiss and an offset, these zeros do
  // not.
  const std::vector<float> zeros(static_cast<size_t>(c.digitalSilence * how.sampleRate), 0.0f);
  samples.insert(samples.begin(), zeros.begin(), zeros.end());
  samples.insert(samples.end(), zeros.begin(), zeros.end());
  return Mono(std::move(samples), how.sampleRate);
}

// The first swipe's cells; none when the recording has no swipe.
std::vector<uint8_t> FirstCells(const flux::SwipeResult& result) {
  // front() of an empty list is undefined, so a recording without a swipe gives no cells and the
  // caller's expectation fails in the ordinary way.
  return result.swipes.empty() ? std::vector<uint8_t>{} : result.swipes.front().Values();
}

// Printed by name, so the test's name is the same on every run.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeDecoding : public testing::TestWithParam<SwipeCase> {};

// Checks the same cells three ways: that they carry the track, that they begin with it once
// direction is undone, and that their number is exactly the stripe's. The last one catches cells
// invented in the quiet or lost at the ends, which a search for the track would miss.
TEST_P(SwipeDecoding, GivesTheTracksCells) {
  const SwipeCase& c = GetParam();
  const flux::SwipeResult result = flux::DecodeSwipe(Recording(c));
  ASSERT_EQ(result.status, flux::SwipeStatus::kDecoded) << result.message;
  EXPECT_TRUE(result.message.empty());
  // Asserted, not expected, because front() below needs a swipe.
  ASSERT_EQ(result.swipes.size(), 1u);
  const std::vector<uint8_t> cells = result.swipes.front().Values();
  std::vector<uint8_t> expected = TrackCells(c.track);
  EXPECT_TRUE(CarriesTrack(cells, expected));
  // In time order: a swipe from the far end reads the track backwards.
  std::vector<uint8_t> timeOrder = cells;
  // The far end passed the head first, so turning the cells round restores the order in which they
  // were written.
  if (c.how.reversed) timeOrder.assign(cells.rbegin(), cells.rend());
  EXPECT_TRUE(testing_support::StartsWithTrack(timeOrder, expected));
  // Every cell from the first flux change on, none more.
  EXPECT_EQ(cells.size(), CardCells(expected, c.track == 1 ? 210 : 75, c.leadingZeros).size());
}

const SwipeCase kSwipes[] = {
    {"Clean", 2, Swipe(44100, 0.5, INFINITY)},
    {"Noisy12dB", 2, Swipe(44100, 0.5, 12)},
    {"Reversed", 2, With(Swipe(44100, 0.7, 25), [](auto& h) { h.reversed = true; })},
    {"Accelerating", 2, With(Swipe(44100, 0.6, 25), [](auto& h) { h.acceleration = 0.3; })},
    {"Slowing", 2, With(Swipe(44100, 0.6, 25), [](auto& h) { h.acceleration = -0.3; })},
    {"Slow8kHz", 2, Swipe(8000, 0.15, 25)},
    {"Fast22kHz", 2, Swipe(22050, 1.2, 25)},
    {"VerySlow", 2, Swipe(48000, 0.1, 20)},
    {"NarrowPulses", 2, With(Swipe(44100, 0.8, 20), [](auto& h) { h.pulseWidth = 0.1; })},
    {"WidePulses", 2, With(Swipe(44100, 0.8, 20), [](auto& h) { h.pulseWidth = 0.67; })},
    {"InvertedWithOffset", 2, With(Swipe(44100, 0.5, 20), [](auto& h) {
       h.inverted = true;
       h.dcOffset = 0.2;
     })},
    {"Track1At48kHz", 1, Swipe(48000, 0.8, 20)},
    {"Track1Accelerating", 1, With(Swipe(48000, 0.6, 20), [](auto& h) {
       h.acceleration = 0.3;
       h.reversed = true;
     })},
    {"NoLeadingZeros", 2, Swipe(44100, 0.5, 20), 0},
    {"NoLeadingZerosReversedInverted", 2, With(Swipe(44100, 0.8, 20), [](auto& h) {
       h.reversed = true;
       h.inverted = true;
     }), 0},
    {"TwoLeadingZerosTrack1", 1, With(Swipe(48000, 0.6, 20), [](auto& h) { h.acceleration = -0.3; }), 2},
    {"WornCell", 2, With(Swipe(96000, 0.4, 25), [](auto& h) {
       // One data cell half again as long, its neighbours irregular.
       h.cellStretch = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                        1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.9, 1.12, 1.5, 0.88, 1.1, 0.92};
     }), 20},
    {"SlowAndSlowingAfterLittleQuiet", 2, With(Swipe(44100, 0.1, 20), [](auto& h) {
       // Far longer than the quiet before it, and weaker towards its end.
       h.quietSeconds = 0.05;
       h.acceleration = -0.3;
       h.reversed = true;
     }), 0},
    {"Accelerating60Percent", 2, With(Swipe(44100, 0.6, 25), [](auto& h) { h.acceleration = 0.6; })},
    {"Track1Accelerating60PercentReversed", 1, With(Swipe(48000, 0.7, 22), [](auto& h) {
       h.acceleration = 0.6;
       h.reversed = true;
     })},
    {"SpeedStep40PercentFaster", 2, With(Swipe(44100, 0.5, 25), [](auto& h) { h.cellStretch = StepAt(60, 1 / 1.4); })},
    {"Track1SpeedStep40PercentSlower", 1,
     With(Swipe(48000, 0.8, 22), [](auto& h) { h.cellStretch = StepAt(150, 1.4); })},
    // Early on, so most of the swipe runs at the new speed: the swipe's
    // clock is far from where it opens.
    {"HandSlows40PercentEarlyWhileSlowing", 2, With(Swipe(44100, 0.5, 25), [](auto& h) {
       h.handSpeed = StepAt(30, 0.6);
       h.acceleration = -0.3;
     })},
    {"HandSpeedsUp40PercentLateReversed", 2, With(Swipe(44100, 0.4, 22), [](auto& h) {
       h.handSpeed = StepAt(190, 1.4);
       h.acceleration = -0.3;
       h.reversed = true;
     })},
    {"Track1HandSlows40PercentEarlyWhileSlowing", 1, With(Swipe(48000, 0.6, 22), [](auto& h) {
       h.handSpeed = StepAt(80, 0.6);
       h.acceleration = -0.3;
     })},
    {"Track1HandSpeedsUp40PercentEarlyReversed", 1, With(Swipe(48000, 0.4, 22), [](auto& h) {
       h.handSpeed = StepAt(560, 1.4);
       h.acceleration = 0.3;
       h.reversed = true;
       h.pulseWidth = 0.5;
     })},
    {"HissThenDigitalSilence", 2, With(Swipe(48000, 0.9, 25), [](auto& h) {
       h.quietSeconds = 1;
       h.dcOffset = 0.05;
     }), 20, 1},
};

// The prefix makes this suite Swipes/SwipeDecoding, which keeps it apart from the plain
// SwipeDecoding tests below.
INSTANTIATE_TEST_SUITE_P(Swipes, SwipeDecoding, testing::ValuesIn(kSwipes),
                         [](const testing::TestParamInfo<SwipeCase>& param) { return std::string(param.param.name); });

// Hiss as loud as the card: the pulses alone do not place every cell, the
// signal's shape does. The track is read whole; a zero at either end of the
// stripe may be lost in the hiss.
class SwipeDecodingUnderHiss : public testing::TestWithParam<SwipeCase> {};

TEST_P(SwipeDecodingUnderHiss, GivesTheTrack) {
  const SwipeCase& c = GetParam();
  const flux::SwipeResult result = flux::DecodeSwipe(Recording(c));
  ASSERT_EQ(result.swipes.size(), 1u);
  EXPECT_TRUE(CarriesTrack(result.swipes.front().Values(), TrackCells(c.track)));
}

const SwipeCase kHissySwipes[] = {
    {"Track2At3dB", 2, With(Swipe(44100, 0.9, 3), [](auto& h) {
       h.pulseWidth = 0.2;
       h.seed = 1;
     })},
    {"Track2FastWidePulsesAt3dB", 2, With(Swipe(44100, 1.2, 3), [](auto& h) {
       h.pulseWidth = 0.6;
       h.seed = 1;
     })},
    {"Track1At6dB", 1, With(Swipe(48000, 0.9, 6), [](auto& h) {
       h.pulseWidth = 0.2;
       h.seed = 1;
     })},
    {"Track1WidePulsesAt6dB", 1, With(Swipe(48000, 0.6, 6), [](auto& h) {
       h.pulseWidth = 0.6;
       h.seed = 2;
     })},
    // A slip the clock left that only a cell more or fewer in its stretch mends.
    {"Track1AcceleratingAt3dB", 1, With(Swipe(48000, 1.1, 3), [](auto& h) {
       h.pulseWidth = 0.15;
       h.acceleration = 0.2;
       h.seed = 2;
     })},
    {"Track1AcceleratingWidePulsesAt6dB", 1, With(Swipe(48000, 0.8, 6), [](auto& h) {
       h.pulseWidth = 0.55;
       h.acceleration = 0.2;
       h.seed = 3;
     })},
};

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeDecodingUnderHiss, testing::ValuesIn(kHissySwipes),
                         [](const testing::TestParamInfo<SwipeCase>& param) { return std::string(param.param.name); });

// Two channels: the swipe on one, hiss on the other.
flux::Pcm Stereo(int swipeChannel) {
  const flux::Pcm swipe = Recording({"", 2, Swipe(44100, 0.5, 20)});
  std::mt19937 random(7);
  std::normal_distribution<float> hiss(0, 0.002f);
  flux::Pcm pcm;
  pcm.sampleRate = swipe.sampleRate;
  pcm.channels = 2;
  for (float v : swipe.samples) {
    // Drawn once per frame, and the frame's two samples are pushed in channel order, since the
    // samples are interleaved. swipeChannel counts from 1, as in DecodeSwipe.
    const float other = hiss(random);
    pcm.samples.push_back(swipeChannel == 1 ? v : other);
    pcm.samples.push_back(swipeChannel == 2 ? v : other);
  }
  return pcm;
}

TEST(SwipeDecoding, ChoosesTheStereoChannelWithTheSwipe) {
  for (int channel : {1, 2}) {
    // Without a channel argument the decoder has to choose. Trying both places shows that it does
    // not simply take the first.
    const flux::SwipeResult result = flux::DecodeSwipe(Stereo(channel));
    ASSERT_EQ(result.status, flux::SwipeStatus::kDecoded) << "swipe on channel " << channel;
    EXPECT_EQ(result.channel, channel);
    EXPECT_TRUE(CarriesTrack(FirstCells(result), TrackCells(2))) << "swipe on channel " << channel;
  }
}

TEST(SwipeDecoding, ReadsTheNamedChannel) {
  const flux::Pcm pcm = Stereo(2);
  const flux::SwipeResult named = flux::DecodeSwipe(pcm, 2);
  EXPECT_EQ(named.channel, 2);
  EXPECT_TRUE(CarriesTrack(FirstCells(named), TrackCells(2)));
  // A named channel is binding: although channel 2 holds a good swipe, asking for channel 1 must
  // report its hiss as a failure with a message.
  const flux::SwipeResult other = flux::DecodeSwipe(pcm, 1);
  EXPECT_NE(other.status, flux::SwipeStatus::kDecoded);
  EXPECT_FALSE(other.message.empty());
  const flux::SwipeResult missing = flux::DecodeSwipe(pcm, 3);
  EXPECT_EQ(missing.status, flux::SwipeStatus::kNoSuchChannel);
  EXPECT_EQ(missing.message, "Die Aufnahme hat keinen Kanal 3");
}

TEST(SwipeDecoding, FindsNoCardInAnEmptyOrSilentRecording) {
  // No samples at all, exact zeros, and a constant 0.3, which is an offset without a single flux
  // change.
  for (const flux::Pcm& pcm : {Mono({}, 44100), Mono(std::vector<float>(44100, 0.0f), 44100),
                               Mono(std::vector<float>(44100, 0.3f), 44100)}) {
    const flux::SwipeResult result = flux::DecodeSwipe(pcm);
    EXPECT_EQ(result.status, flux::SwipeStatus::kNoCard);
    EXPECT_EQ(result.message, "Keine Karte in der Aufnahme");
    EXPECT_TRUE(result.swipes.empty());
  }
}

TEST(SwipeDecoding, FindsNoCardInNoise) {
  // Ten seconds of noise at two levels thirty times apart, so loudness alone must not pass for a
  // card.
  for (float loudness : {0.01f, 0.3f}) {
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0, loudness);
    std::vector<float> samples(10 * 44100);
    for (float& v : samples) v = noise(random);
    const flux::SwipeResult result = flux::DecodeSwipe(Mono(samples, 44100));
    EXPECT_EQ(result.status, flux::SwipeStatus::kNoCard) << "noise at " << loudness;
    EXPECT_EQ(result.message, "Keine Karte in der Aufnahme");
    EXPECT_TRUE(result.swipes.empty());
  }
}

// Three cards in one recording, a second or so apart, both ways round.
TEST(SwipeDecoding, FindsEverySwipeOfARecordingInTimeOrder) {
  const std::vector<uint8_t> tracks[] = {testing_support::IsoTrackCells(";4111111111111111=2912101123400001?", 5),
                                         testing_support::IsoTrackCells(";5500000000000004=2705201000000000?", 5),
                                         testing_support::IsoTrackCells(";6011000990139424=3001101999999999?", 5)};
  flux::Pcm pcm = Mono({}, 44100);
  std::vector<double> starts;
  for (int k = 0; k < 3; ++k) {
    // Speeds of 0.4, 0.7 and 1.0 m/s with 0, 4 and 8 leading zeros, so nothing learnt from one
    // swipe fits the next.
    flux::SwipeSynthesis how = Swipe(44100, 0.4 + 0.3 * k, 20);
    how.reversed = k == 1;
    how.quietSeconds = 0.6;
    how.seed = 10 + static_cast<uint32_t>(k);
    const std::vector<float> samples = flux::SynthesiseSwipe(CardCells(tracks[k], 75, 4 * static_cast<size_t>(k)), how);
    // Must come before the insert, while the length is still that of the earlier swipes. The first
    // swipe is thus expected at 0.6 s, after its own quiet.
    starts.push_back(static_cast<double>(pcm.samples.size()) / 44100 + how.quietSeconds);
    pcm.samples.insert(pcm.samples.end(), samples.begin(), samples.end());
  }
  const flux::SwipeResult result = flux::DecodeSwipe(pcm);
  ASSERT_EQ(result.status, flux::SwipeStatus::kDecoded);
  ASSERT_EQ(result.swipes.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    const flux::RecoveredSwipe& swipe = result.swipes[static_cast<size_t>(k)];
    EXPECT_TRUE(CarriesTrack(swipe.Values(), tracks[k])) << "swipe " << k;
    // One millisecond is about 44 samples, little more than one cell at 0.4 m/s.
    EXPECT_NEAR(swipe.start, starts[static_cast<size_t>(k)], 0.001) << "swipe " << k;
    EXPECT_GT(swipe.end, swipe.start);
    // Exact equality is meant: start and end are the first and last flux times themselves, not
    // separate estimates.
    EXPECT_EQ(swipe.fluxTimes.front(), swipe.start);
    EXPECT_EQ(swipe.fluxTimes.back(), swipe.end);
  }
}

TEST(SwipeDecoding, TakesNonFiniteSamplesForSilence) {
  flux::Pcm pcm = Recording({"", 2, Swipe(44100, 0.5, 25)});
  // One bad sample lies 2.3 ms from the beginning, the other in the middle of the recording. A NaN
  // taken into a sum or mean would spoil everything computed from it, yet the track must still be
  // read and both samples counted.
  pcm.samples[100] = NAN;
  pcm.samples[pcm.samples.size() / 2] = INFINITY;
  const flux::SwipeResult result = flux::DecodeSwipe(pcm);
  ASSERT_EQ(result.status, flux::SwipeStatus::kDecoded);
  EXPECT_EQ(result.nonFiniteSamples, 2u);
  EXPECT_TRUE(CarriesTrack(FirstCells(result), TrackCells(2)));
}

}  // namespace

namespace {

// Two cards swiped one after the other with little quiet between them, each
// at its own speed and direction; where the case says so, each with its own
// level and hiss.
struct CloseCase {
  const char* name;
  double quietSeconds;
  bool hissChanges;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseSwipes : public testing::TestWithParam<CloseCase> {};

// The quiet between the cards is as short as 50 ms while the speed goes from 0.35 to 0.9 m/s, so a
// cell shrinks from about 0.97 to 0.38 ms and the direction turns as well.
TEST_P(CloseSwipes, AreBothFoundAndRead) {
  const CloseCase& c = GetParam();
  const std::vector<uint8_t> tracks[] = {testing_support::IsoTrackCells(";5500000000000004=2705201000000000?", 5),
                                         testing_support::IsoTrackCells(";6011000990139424=3001101999999999?", 5)};
  flux::Pcm pcm = Mono({}, 44100);
  for (size_t k = 0; k < 2; ++k) {
    flux::SwipeSynthesis how = Swipe(44100, k == 0 ? 0.35 : 0.9, c.hissChanges && k == 1 ? 12 : 22);
    // With hissChanges the second swipe has less than a third of the first one's peak, and 12 dB
    // instead of 22, so a threshold carried over from the first would not suit it.
    how.peak = c.hissChanges && k == 1 ? 0.15 : 0.5;
    how.reversed = k == 1;
    // Halved because the neighbouring halves add up: 0.05 gives 25 ms after the first swipe and 25
    // ms before the second.
    how.quietSeconds = c.quietSeconds / 2;  // before and after each swipe
    how.seed = 20 + static_cast<uint32_t>(k);
    const std::vector<float> samples = flux::SynthesiseSwipe(CardCells(tracks[k], 75, 15), how);
    pcm.samples.insert(pcm.samples.end(), samples.begin(), samples.end());
  }
  const flux::SwipeResult result = flux::DecodeSwipe(pcm);
  ASSERT_EQ(result.swipes.size(), 2u);
  for (size_t k = 0; k < 2; ++k) EXPECT_TRUE(CarriesTrack(result.swipes[k].Values(), tracks[k])) << "swipe " << k;
  // The ranges must not overlap, so no flux change is counted for both cards.
  EXPECT_LT(result.swipes[0].end, result.swipes[1].start);
}

INSTANTIATE_TEST_SUITE_P(Quiet, CloseSwipes,
                         testing::Values(CloseCase{"Apart50ms", 0.05, false}, CloseCase{"Apart100ms", 0.1, false},
                                         CloseCase{"Apart150ms", 0.15, false}, CloseCase{"Apart200ms", 0.2, false},
                                         CloseCase{"Apart100msHissChanging", 0.1, true}),
                         [](const testing::TestParamInfo<CloseCase>& p) { return std::string(p.param.name); });

// A hand that stops the card for a moment mid-swipe: the head stands still,
// no flux changes, and then the swipe goes on.
struct StopCase {
  const char* name;
  int track;
  double stopSeconds;
  double stopShare;  // where, along the stripe in swipe order
  bool reversed;
  double snrDb = 22;
  uint32_t seed = 1;  // of the hiss
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class CardThatStops : public testing::TestWithParam<StopCase> {};

TEST_P(CardThatStops, IsReadWholeAsOneSwipe) {
  const StopCase& c = GetParam();
  SwipeCase swipe{c.name, c.track, Swipe(c.track == 1 ? 48000 : 44100, 0.5, c.snrDb)};
  swipe.how.stopSeconds = c.stopSeconds;
  swipe.how.stopShare = c.stopShare;
  swipe.how.reversed = c.reversed;
  swipe.how.seed = c.seed;
  const flux::SwipeResult result = flux::DecodeSwipe(Recording(swipe));
  ASSERT_EQ(result.swipes.size(), 1u);
  const std::vector<uint8_t> expected = TrackCells(c.track);
  EXPECT_TRUE(CarriesTrack(result.swipes.front().Values(), expected));
  EXPECT_EQ(result.swipes.front().cells.size(), CardCells(expected, c.track == 1 ? 210 : 75).size());
}

INSTANTIATE_TEST_SUITE_P(Stops, CardThatStops,
                         testing::Values(StopCase{"Track2Stops20ms", 2, 0.02, 0.3, false},
                                         StopCase{"Track2Stops100msReversed", 2, 0.1, 0.45, true},
                                         StopCase{"Track2Stops300ms", 2, 0.3, 0.2, false},
                                         StopCase{"Track1Stops50ms", 1, 0.05, 0.25, false},
                                         StopCase{"Track1Stops200msReversed", 1, 0.2, 0.6, true},
                                         // Louder hiss: a peak of it, heard while the card
                                         // stands still, passes for a pulse.
                                         StopCase{"Track2HissWhileStopped", 2, 0.06, 0.3, true, 20, 1},
                                         StopCase{"Track2HissWhileStoppedForwards", 2, 0.06, 0.3, false, 20, 2},
                                         StopCase{"Track1HissWhileStopped", 1, 0.06, 0.45, true, 20, 1},
                                         StopCase{"Track1HissWhileStoppedForwards", 1, 0.06, 0.3, false, 20, 4}),
                         [](const testing::TestParamInfo<StopCase>& p) { return std::string(p.param.name); });

}  // namespace
