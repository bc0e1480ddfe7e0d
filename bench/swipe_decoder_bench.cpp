// The swipe decoder against the classic threshold decoder on seeded
// synthetic swipes. Per condition: the share of swipes decoded to exactly the
// right characters with a valid LRC ("ours %", "classic %"), and how many
// times faster than real time our decoder runs ("x realtime", one core).
// Every swipe: an ISO text of realistic length for the track, leading zeros,
// zeros to the stripe's end; random speed within the condition's range, an
// even acceleration or slowing of up to the condition's share, a pulse width
// from narrow to two-thirds of a cell, a random offset, polarity and
// direction, white noise at the condition's SNR.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "flux/pcm.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "flux/track_match.h"
#include "slot/stripe.h"
#include "support/iso_cells.h"

namespace {

constexpr int kSwipesPerCondition = 200;

struct Condition {
  const char* name;
  int track;  // 1, 2 or 3
  int sampleRate;
  double snrDb;
  double slowest;  // m/s
  double fastest;
  double acceleration;  // up to +- this share within a swipe
};

const Condition kConditions[] = {
    {"T2 44.1k 30dB", 2, 44100, 30, 0.1, 1.5, 0.3},  {"T2 44.1k 20dB", 2, 44100, 20, 0.1, 1.5, 0.3},
    {"T2 44.1k 12dB", 2, 44100, 12, 0.1, 1.5, 0.3},  {"T2 44.1k 9dB", 2, 44100, 9, 0.1, 1.5, 0.3},
    {"T2 44.1k 6dB", 2, 44100, 6, 0.1, 1.5, 0.3},    {"T2 22.05k 15dB", 2, 22050, 15, 0.1, 1.5, 0.3},
    {"T1 48k 30dB", 1, 48000, 30, 0.1, 1.0, 0.3},    {"T1 48k 20dB", 1, 48000, 20, 0.1, 1.0, 0.3},
    {"T1 48k 15dB", 1, 48000, 15, 0.1, 1.0, 0.3},    {"T1 48k 12dB", 1, 48000, 12, 0.1, 1.0, 0.3},
    {"T1 48k 20dB fast", 1, 48000, 20, 1.0, 1.5, 0.3}, {"T1 22.05k 20dB", 1, 22050, 20, 0.1, 0.5, 0.3},
    {"T1 96k 12dB", 1, 96000, 12, 0.1, 1.5, 0.3},    {"T3 96k 15dB", 3, 96000, 15, 0.1, 1.5, 0.3},
    {"T3 44.1k 20dB", 3, 44100, 20, 0.1, 1.0, 0.3},
};

std::string Digits(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + digit(random));
  return s;
}

int Between(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// Realistic ISO 7813 texts: account number, name, expiry, service code,
// discretionary data.
std::string TrackText(int track, std::mt19937& random) {
  if (track == 1) {
    static const char* kNames[] = {"MUELLER/ANNA", "SCHMIDT/KLAUS P", "DE LA CRUZ/MARIA", "O BRIEN/SEAN",
                                   "NGUYEN/THI MINH", "WEBER/JO"};
    std::string text = "%B" + Digits(random, Between(random, 13, 19)) + "^" +
                       kNames[Between(random, 0, 5)] + "^" + Digits(random, 7);
    text += Digits(random, Between(random, 0, std::max(0, 76 - static_cast<int>(text.size()))));
    return text + "?";
  }
  if (track == 2) {
    std::string text = ";" + Digits(random, Between(random, 13, 19)) + "=" + Digits(random, 7);
    text += Digits(random, Between(random, 0, std::max(0, 38 - static_cast<int>(text.size()))));
    return text + "?";
  }
  return ";" + Digits(random, Between(random, 40, 104)) + "?";
}

struct Swipe {
  std::vector<uint8_t> track;  // sentinel through LRC
  flux::Pcm pcm;
};

std::vector<Swipe> Generate(const Condition& c, uint32_t seed) {
  std::mt19937 random(seed);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const double bpi = c.track == 2 ? 75 : 210;
  const int bitsPerChar = c.track == 1 ? 7 : 5;
  const size_t stripeCells = static_cast<size_t>(slot::kStripeInches * bpi);
  std::vector<Swipe> swipes;
  for (int n = 0; n < kSwipesPerCondition; ++n) {
    Swipe s;
    s.track = testing_support::IsoTrackCells(TrackText(c.track, random), bitsPerChar);
    std::vector<uint8_t> cells(static_cast<size_t>(Between(random, 15, c.track == 2 ? 30 : 65)), 0);
    cells.insert(cells.end(), s.track.begin(), s.track.end());
    cells.resize(std::max(stripeCells, cells.size() + 10), 0);
    flux::SwipeSynthesis how;
    how.bitsPerInch = bpi;
    how.metresPerSecond = uniform(c.slowest, c.fastest);
    how.sampleRate = c.sampleRate;
    how.pulseWidth = uniform(0.1, 0.67);
    how.acceleration = uniform(-c.acceleration, c.acceleration);
    how.snrDb = c.snrDb;
    how.peak = uniform(0.1, 0.6);
    how.dcOffset = uniform(-0.1, 0.1);
    how.inverted = random() % 2;
    how.reversed = random() % 2;
    how.quietSeconds = uniform(0.05, 0.2);
    how.seed = static_cast<uint32_t>(random());
    s.pcm.sampleRate = c.sampleRate;
    s.pcm.samples = flux::SynthesiseSwipe(cells, how);
    swipes.push_back(std::move(s));
  }
  return swipes;
}

// The classic threshold decoder: the mean taken off, rectified, a threshold
// at 30 % of the largest sample, one peak per burst above it; the first
// interval taken as a 0; a 1 is two halves of T/2 +- 60 %, a 0 is T +- 60 %;
// the clock replaced by every new measurement; other intervals dropped.
std::vector<uint8_t> ClassicDecode(const flux::Pcm& pcm) {
  const std::vector<float>& x = pcm.samples;
  double mean = 0;
  for (float v : x) mean += v;
  mean /= static_cast<double>(std::max<size_t>(1, x.size()));
  double largest = 0;
  for (float v : x) largest = std::max(largest, std::abs(v - mean));
  const double threshold = 0.3 * largest;
  std::vector<double> peaks;
  size_t at = 0;
  double top = -1;
  for (size_t i = 0; i < x.size(); ++i) {
    const double v = std::abs(x[i] - mean);
    if (v >= threshold) {
      if (v > top) {
        top = v;
        at = i;
      }
    } else if (top >= 0) {
      peaks.push_back(static_cast<double>(at));
      top = -1;
    }
  }
  std::vector<uint8_t> bits;
  if (peaks.size() < 3) return bits;
  double clock = peaks[1] - peaks[0];
  bits.push_back(0);
  for (size_t i = 2; i < peaks.size(); ++i) {
    const double d = peaks[i] - peaks[i - 1];
    const bool half = std::abs(d - clock / 2) <= 0.6 * clock / 2;
    if (half && i + 1 < peaks.size() && std::abs(peaks[i + 1] - peaks[i] - clock / 2) <= 0.6 * clock / 2) {
      bits.push_back(1);
      clock = peaks[i + 1] - peaks[i - 1];
      ++i;
    } else if (std::abs(d - clock) <= 0.6 * clock) {
      bits.push_back(0);
      clock = d;
    }
  }
  return bits;
}

struct Score {
  double ours = 0;
  double classic = 0;
  double audioSeconds = 0;
};

const std::vector<Swipe>& SwipesFor(int index) {
  static std::map<int, std::vector<Swipe>> cache;
  auto it = cache.find(index);
  if (it == cache.end()) it = cache.emplace(index, Generate(kConditions[index], 1000u + static_cast<uint32_t>(index))).first;
  return it->second;
}

void BM_SwipeDecoder(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const std::vector<Swipe>& swipes = SwipesFor(index);
  Score score;
  for (const Swipe& s : swipes) {
    score.audioSeconds += static_cast<double>(s.pcm.samples.size()) / s.pcm.sampleRate;
    if (testing_support::CarriesTrack(flux::DecodeSwipe(s.pcm).cells, s.track)) score.ours += 1;
    if (testing_support::CarriesTrack(ClassicDecode(s.pcm), s.track)) score.classic += 1;
  }
  for (auto _ : state) {
    for (const Swipe& s : swipes) benchmark::DoNotOptimize(flux::DecodeSwipe(s.pcm));
  }
  state.SetLabel(kConditions[index].name);
  state.counters["ours %"] = 100 * score.ours / static_cast<double>(swipes.size());
  state.counters["classic %"] = 100 * score.classic / static_cast<double>(swipes.size());
  state.counters["x realtime"] =
      benchmark::Counter(score.audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SwipeDecoder)
    ->DenseRange(0, static_cast<int>(std::size(kConditions)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
