// The swipe decoder against the classic threshold decoder on seeded
// synthetic swipes. Per condition: the share of swipes decoded to exactly the
// right characters with a valid LRC ("ours %", "classic %"), how many times
// faster than real time our decoder runs ("x realtime", one core), and its
// CPU time over the classic decoder's on the same files ("CPU x classic").
// Every swipe: an ISO text of realistic length for the track, leading zeros
// (15 to 30, or as many as the condition says), zeros to the stripe's end;
// random speed within the condition's range, an even acceleration or slowing
// of up to the condition's share, a pulse width from narrow to two-thirds of
// a cell, a random offset, polarity and direction, white noise at the
// condition's SNR; where the condition says so, one cell of the data
// stretched with its neighbours irregular (a worn spot), or several swipes of
// different cards in one file, a second or so apart or as close as the
// condition says, their hiss alike or each its own; a card that stops once
// within its data; within 40 cells, a step in the hand's speed or in the
// cells' length on the stripe (the pulses then keep their width).
// Beside it, what the track decoding reports of our cells, plainly and with
// slip repair: "ok wrong" and "repair ok wrong" count the swipes reported ok
// with a text other than the card's, "repair gained" the right reads the
// repair added (a repair never touches a read that was ok already).
// Then the peak heap and speed of decoding long recordings block by block.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "decode/slip_repair.h"
#include "decode/track_reading.h"
#include "flux/pcm.h"
#include "flux/swipe_decoder.h"
#include "flux/swipe_synthesiser.h"
#include "heap_counter.h"
#include "support/track_match.h"
#include "slot/stripe.h"
#include "storage/bit_text.h"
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
  double acceleration;    // up to +- this share within a swipe
  int leadingZeros = -1;  // -1: 15 to 30 (track 2) or 65 (tracks 1 and 3)
  double stretch = 0;     // one data cell this much longer, its neighbours irregular
  int swipesPerFile = 1;
  double quietBetween = 0;   // seconds between the swipes of a file; 0: 0.8 to 2
  bool hissChanges = false;  // each swipe of a file its own level and SNR (the condition's to 30 dB)
  double stopSeconds = 0;    // the card stops once in its data, 0.02 s to this long
  double cellStep = 0;       // the cells on the stripe grow or shrink by this share within 40 cells of the data
  double speedStep = 0;      // the hand's speed changes by this share within 40 cells of the data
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
    {"T2 44.1k 20dB 0 zeros", 2, 44100, 20, 0.1, 1.5, 0.3, 0},
    {"T2 44.1k 20dB 2 zeros", 2, 44100, 20, 0.1, 1.5, 0.3, 2},
    {"T2 44.1k 20dB 4 zeros", 2, 44100, 20, 0.1, 1.5, 0.3, 4},
    {"T1 48k 20dB 0 zeros", 1, 48000, 20, 0.1, 1.0, 0.3, 0},
    {"T1 48k 20dB 2 zeros", 1, 48000, 20, 0.1, 1.0, 0.3, 2},
    {"T1 48k 20dB 4 zeros", 1, 48000, 20, 0.1, 1.0, 0.3, 4},
    {"T2 96k 30dB cell +40%", 2, 96000, 30, 0.1, 1.5, 0.3, -1, 0.4},
    {"T2 96k 30dB cell +50%", 2, 96000, 30, 0.1, 1.5, 0.3, -1, 0.5},
    {"T2 44.1k 20dB cell +40%", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0.4},
    {"T2 44.1k 20dB cell +50%", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0.5},
    {"T2 44.1k 20dB 3 swipes", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 3},
    {"T1 48k 20dB 3 swipes", 1, 48000, 20, 0.1, 1.0, 0.3, -1, 0, 3},
    {"T2 44.1k 20dB 2 swipes 0.05s", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 2, 0.05},
    {"T2 44.1k 20dB 2 swipes 0.1s", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 2, 0.1},
    {"T2 44.1k 20dB 2 swipes 0.15s", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 2, 0.15},
    {"T2 44.1k 20dB 2 swipes 0.2s", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 2, 0.2},
    {"T2 44.1k 12-30dB 3 swipes hiss changing", 2, 44100, 12, 0.1, 1.5, 0.3, -1, 0, 3, 0, true},
    {"T2 44.1k 20dB stop 0.02-0.2s", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 1, 0, false, 0.2},
    {"T1 48k 20dB stop 0.02-0.2s", 1, 48000, 20, 0.1, 1.0, 0.3, -1, 0, 1, 0, false, 0.2},
    {"T2 44.1k 20dB speed +-60%", 2, 44100, 20, 0.1, 1.5, 0.6},
    {"T1 48k 20dB speed +-60%", 1, 48000, 20, 0.1, 1.0, 0.6},
    {"T2 44.1k 20dB cell length step 40%", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 1, 0, false, 0, 0.4},
    {"T1 48k 20dB cell length step 40%", 1, 48000, 20, 0.1, 1.0, 0.3, -1, 0, 1, 0, false, 0, 0.4},
    {"T2 44.1k 3dB", 2, 44100, 3, 0.1, 1.5, 0.3},
    {"T1 48k 6dB", 1, 48000, 6, 0.1, 1.0, 0.3},
    {"T2 44.1k 20dB speed step 40%", 2, 44100, 20, 0.1, 1.5, 0.3, -1, 0, 1, 0, false, 0, 0, 0.4},
    {"T1 48k 20dB speed step 40%", 1, 48000, 20, 0.1, 1.0, 0.3, -1, 0, 1, 0, false, 0, 0, 0.4},
};

std::string Digits(std::mt19937& random, int count) {
  std::uniform_int_distribution<int> digit(0, 9);
  std::string s;
  for (int i = 0; i < count; ++i) s += static_cast<char>('0' + digit(random));
  return s;
}

int Between(std::mt19937& random, int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

// count digits whose last is the Luhn check digit, as on a real card.
std::string CardNumber(std::mt19937& random, int count) {
  std::string number = Digits(random, count);
  int sum = 0;
  for (int k = count - 2, doubled = 1; k >= 0; --k, doubled ^= 1) {
    const int d = (number[static_cast<size_t>(k)] - '0') * (doubled ? 2 : 1);
    sum += d > 9 ? d - 9 : d;
  }
  number.back() = static_cast<char>('0' + (10 - sum % 10) % 10);
  return number;
}

// Realistic ISO 7813 texts: account number, name, expiry, service code,
// discretionary data.
std::string TrackText(int track, std::mt19937& random) {
  if (track == 1) {
    static const char* kNames[] = {"MUELLER/ANNA", "SCHMIDT/KLAUS P", "DE LA CRUZ/MARIA", "O BRIEN/SEAN",
                                   "NGUYEN/THI MINH", "WEBER/JO"};
    std::string text = "%B" + CardNumber(random, Between(random, 13, 19)) + "^" +
                       kNames[Between(random, 0, 5)] + "^" + Digits(random, 7);
    text += Digits(random, Between(random, 0, std::max(0, 76 - static_cast<int>(text.size()))));
    return text + "?";
  }
  if (track == 2) {
    std::string text = ";" + CardNumber(random, Between(random, 13, 19)) + "=" + Digits(random, 7);
    text += Digits(random, Between(random, 0, std::max(0, 38 - static_cast<int>(text.size()))));
    return text + "?";
  }
  return ";" + Digits(random, Between(random, 40, 104)) + "?";
}

struct Swipe {
  std::vector<std::string> texts;            // per swipe in the file
  std::vector<std::vector<uint8_t>> tracks;  // per swipe in the file, sentinel through LRC
  flux::Pcm pcm;
};

// A worn spot in the data: one cell longer by `stretch`, the three before and
// the four after it each up to 15 % off.
std::vector<double> WornSpot(std::mt19937& random, size_t from, size_t to, double stretch) {
  std::vector<double> lengths(to + 8, 1.0);
  const size_t cell = static_cast<size_t>(Between(random, static_cast<int>(from) + 3, static_cast<int>(to) - 1));
  for (size_t k = cell - 3; k <= cell + 4; ++k) lengths[k] = std::uniform_real_distribution<double>(0.85, 1.15)(random);
  lengths[cell] = 1 + stretch;
  return lengths;
}

// Something changing by `step` (up or down) evenly over 40 cells somewhere
// in the data, and staying so: per cell of the stripe, its share of what it
// was before.
std::vector<double> StepWithin(std::mt19937& random, size_t from, size_t to, size_t stripeCells, double after) {
  constexpr size_t kStepCells = 40;
  const size_t begin = static_cast<size_t>(Between(random, static_cast<int>(from), static_cast<int>(to - kStepCells)));
  std::vector<double> shares(stripeCells, after);
  for (size_t k = 0; k < begin; ++k) shares[k] = 1;
  for (size_t k = 0; k < kStepCells; ++k) shares[begin + k] = 1 + (after - 1) * static_cast<double>(k + 1) / kStepCells;
  return shares;
}

// The cells on the stripe growing or shrinking: as cell lengths, the time
// each cell takes over the head while the pulses keep their width.
std::vector<double> CellLengthStep(std::mt19937& random, size_t from, size_t to, size_t stripeCells, double step) {
  const double after = random() % 2 ? 1 / (1 + step) : 1 / (1 - step);
  return StepWithin(random, from, to, stripeCells, after);
}

// The hand speeding up or slowing down: per cell, its speed over the
// swipe's.
std::vector<double> HandSpeedStep(std::mt19937& random, size_t from, size_t to, size_t stripeCells, double step) {
  const double after = random() % 2 ? 1 + step : 1 - step;
  return StepWithin(random, from, to, stripeCells, after);
}

std::vector<Swipe> Generate(const Condition& c, uint32_t seed) {
  std::mt19937 random(seed);
  auto uniform = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); };
  const double bpi = c.track == 2 ? 75 : 210;
  const int bitsPerChar = c.track == 1 ? 7 : 5;
  const size_t stripeCells = static_cast<size_t>(slot::kStripeInches * bpi);
  std::vector<Swipe> files;
  for (int n = 0; n < kSwipesPerCondition / c.swipesPerFile; ++n) {
    Swipe s;
    s.pcm.sampleRate = c.sampleRate;
    // One head and input for a file of several swipes: the same pulse shape,
    // level and hiss (a single swipe draws them in its own turn).
    const double pulseWidth = c.swipesPerFile > 1 ? uniform(0.1, 0.67) : 0;
    const double peak = c.swipesPerFile > 1 ? uniform(0.1, 0.6) : 0;
    for (int k = 0; k < c.swipesPerFile; ++k) {
      s.texts.push_back(TrackText(c.track, random));
      s.tracks.push_back(testing_support::IsoTrackCells(s.texts.back(), bitsPerChar));
      const size_t leading = c.leadingZeros >= 0 ? static_cast<size_t>(c.leadingZeros)
                                                 : static_cast<size_t>(Between(random, 15, c.track == 2 ? 30 : 65));
      std::vector<uint8_t> cells(leading, 0);
      cells.insert(cells.end(), s.tracks.back().begin(), s.tracks.back().end());
      cells.resize(std::max(stripeCells, cells.size() + 10), 0);
      flux::SwipeSynthesis how;
      how.bitsPerInch = bpi;
      how.metresPerSecond = uniform(c.slowest, c.fastest);
      how.sampleRate = c.sampleRate;
      how.pulseWidth = c.swipesPerFile > 1 ? pulseWidth : uniform(0.1, 0.67);
      how.acceleration = uniform(-c.acceleration, c.acceleration);
      how.snrDb = c.hissChanges ? uniform(c.snrDb, 30) : c.snrDb;
      how.peak = c.swipesPerFile > 1 && !c.hissChanges ? peak : uniform(0.1, 0.6);
      how.dcOffset = uniform(-0.1, 0.1);
      how.inverted = random() % 2;
      how.reversed = random() % 2;
      // The quiet is drawn before and after each swipe: half the gap each.
      how.quietSeconds = c.quietBetween > 0     ? c.quietBetween / 2
                         : c.swipesPerFile > 1 ? uniform(0.4, 1.0)
                                               : uniform(0.05, 0.2);
      how.seed = static_cast<uint32_t>(random());
      const size_t dataEnd = leading + s.tracks.back().size();
      if (c.stretch > 0) how.cellStretch = WornSpot(random, leading, dataEnd, c.stretch);
      if (c.cellStep > 0) how.cellStretch = CellLengthStep(random, leading, dataEnd, cells.size(), c.cellStep);
      if (c.speedStep > 0) how.handSpeed = HandSpeedStep(random, leading, dataEnd, cells.size(), c.speedStep);
      if (c.stopSeconds > 0) {
        const double share = uniform(static_cast<double>(leading), static_cast<double>(dataEnd)) / static_cast<double>(cells.size());
        how.stopShare = how.reversed ? 1 - share : share;
        how.stopSeconds = uniform(0.02, c.stopSeconds);
      }
      const std::vector<float> samples = flux::SynthesiseSwipe(cells, how);
      s.pcm.samples.insert(s.pcm.samples.end(), samples.begin(), samples.end());
    }
    files.push_back(std::move(s));
  }
  return files;
}

// The classic threshold decoder: the mean taken off, rectified, a threshold
// at 30 % of the largest sample, one peak per burst above it; the first
// interval taken as a 0; a 1 is two halves of T/2 +- 60 %, a 0 is T +- 60 %;
// the clock replaced by every new measurement; other intervals dropped.
std::vector<uint8_t> ClassicDecode(const std::vector<float>& x) {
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

const std::vector<Swipe>& SwipesFor(int index) {
  static std::map<int, std::vector<Swipe>> cache;
  auto it = cache.find(index);
  if (it == cache.end()) it = cache.emplace(index, Generate(kConditions[index], 1000u + static_cast<uint32_t>(index))).first;
  return it->second;
}

// What the track decoding reports of one swipe's cells, as `decode` does,
// with or without slip repair: the text when the track is ok, else nothing.
std::optional<std::string> ReportedOk(const std::vector<uint8_t>& cells, bool repair) {
  const std::optional<model::CardRecord> record = storage::RecordFromCells(cells);
  if (!record) return std::nullopt;
  decode::TrackReading reading = decode::BestReading(*record, 0);
  if (repair && reading.status != decode::TrackStatus::Ok && reading.status != decode::TrackStatus::NoData) {
    if (std::optional<decode::RepairedTrack> repaired = decode::RepairSlip(*record, 0)) reading = repaired->reading;
  }
  if (reading.status != decode::TrackStatus::Ok) return std::nullopt;
  return reading.text;
}

struct Found {
  int swipes = 0;  // of the file's, each in its place
  int okWrong = 0;
  int repairOkWrong = 0;
  int repairGained = 0;
};

Found OursFound(const Swipe& s) {
  const flux::SwipeResult result = flux::DecodeSwipe(s.pcm);
  Found found;
  for (size_t k = 0; k < result.swipes.size(); ++k) {
    const std::vector<uint8_t> cells = result.swipes[k].Values();
    if (k < s.tracks.size()) found.swipes += testing_support::CarriesTrack(cells, s.tracks[k]) ? 1 : 0;
    const std::optional<std::string> plain = ReportedOk(cells, false);
    const std::optional<std::string> repaired = ReportedOk(cells, true);
    const auto wrong = [&](const std::optional<std::string>& text) {
      return text && std::find(s.texts.begin(), s.texts.end(), *text) == s.texts.end();
    };
    found.okWrong += wrong(plain) ? 1 : 0;
    found.repairOkWrong += wrong(repaired) ? 1 : 0;
    found.repairGained += !plain && repaired && !wrong(repaired) ? 1 : 0;
  }
  return found;
}

// The classic decoder reads one swipe a file: any of them counts.
int ClassicFound(const Swipe& s) {
  const std::vector<uint8_t> cells = ClassicDecode(s.pcm.samples);
  for (const std::vector<uint8_t>& track : s.tracks) {
    if (testing_support::CarriesTrack(cells, track)) return 1;
  }
  return 0;
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_SwipeDecoder(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  const std::vector<Swipe>& files = SwipesFor(index);
  double ours = 0;
  double okWrong = 0;
  double repairOkWrong = 0;
  double repairGained = 0;
  double classic = 0;
  double swipes = 0;
  double audioSeconds = 0;
  for (const Swipe& s : files) {
    audioSeconds += static_cast<double>(s.pcm.samples.size()) / s.pcm.sampleRate;
    swipes += static_cast<double>(s.tracks.size());
    const Found found = OursFound(s);
    ours += found.swipes;
    okWrong += found.okWrong;
    repairOkWrong += found.repairOkWrong;
    repairGained += found.repairGained;
    classic += ClassicFound(s);
  }
  const double classicFrom = CpuSeconds();
  for (const Swipe& s : files) benchmark::DoNotOptimize(ClassicDecode(s.pcm.samples));
  const double classicCpu = CpuSeconds() - classicFrom;
  const double oursFrom = CpuSeconds();
  for (auto _ : state) {
    for (const Swipe& s : files) benchmark::DoNotOptimize(flux::DecodeSwipe(s.pcm));
  }
  const double oursCpu = (CpuSeconds() - oursFrom) / static_cast<double>(state.iterations());
  state.SetLabel(kConditions[index].name);
  state.counters["ours %"] = 100 * ours / swipes;
  state.counters["classic %"] = 100 * classic / swipes;
  state.counters["ok wrong"] = okWrong;
  state.counters["repair ok wrong"] = repairOkWrong;
  state.counters["repair gained"] = repairGained;
  state.counters["x realtime"] =
      benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["CPU x classic"] = oursCpu / std::max(classicCpu, 1e-9);
}
BENCHMARK(BM_SwipeDecoder)
    ->DenseRange(0, static_cast<int>(std::size(kConditions)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A long recording at 44.1 kHz, 20 dB: a track-2 swipe every few seconds in
// noise, made and decoded a block at a time so only the decoder holds
// memory. "peak MiB": the most the heap held during the decode over what it
// held before; "CPU x classic": the decoder's CPU time over the classic
// decoder's on the same blocks (making the blocks not counted).
void BM_LongRecording(benchmark::State& state) {
  const int seconds = static_cast<int>(state.range(0));
  constexpr int kRate = 44100;
  constexpr double kSwipeEvery = 5;
  std::mt19937 random(77);
  std::normal_distribution<float> hiss(0, 0.004f);
  size_t found = 0;
  size_t made = 0;
  double peak = 0;
  double oursCpu = 0;
  double classicCpu = 0;
  for (auto _ : state) {
    const size_t before = bench_support::HeapNow();
    bench_support::ResetHeapPeak();
    flux::RecordingDecoder decoder(kRate, 1);
    double at = 0;
    std::vector<float> block;
    const auto feed = [&] {
      const double from = CpuSeconds();
      decoder.Feed(block);
      const double fed = CpuSeconds();
      benchmark::DoNotOptimize(ClassicDecode(block));
      oursCpu += fed - from;
      classicCpu += CpuSeconds() - fed;
    };
    while (at < seconds) {
      block.assign(static_cast<size_t>(kSwipeEvery * kRate / 2), 0);
      for (float& v : block) v = hiss(random);
      feed();
      at += kSwipeEvery / 2;
      flux::SwipeSynthesis how;
      how.metresPerSecond = 0.5;
      how.snrDb = 20;
      how.peak = 0.2;
      how.quietSeconds = 0.05;
      how.reversed = random() % 2;
      how.seed = static_cast<uint32_t>(random());
      std::vector<uint8_t> cells(20, 0);
      const std::vector<uint8_t> track = testing_support::IsoTrackCells(TrackText(2, random), 5);
      cells.insert(cells.end(), track.begin(), track.end());
      cells.resize(253, 0);
      block = flux::SynthesiseSwipe(cells, how);
      feed();
      ++made;
      at += static_cast<double>(block.size()) / kRate + kSwipeEvery / 2;
    }
    block = {};
    const double from = CpuSeconds();
    found += decoder.Finish().swipes.size();
    oursCpu += CpuSeconds() - from;
    peak = std::max(peak, static_cast<double>(bench_support::HeapPeak() - before) / (1 << 20));
  }
  state.counters["peak MiB"] = peak;
  state.counters["swipes found %"] = 100.0 * static_cast<double>(found) / static_cast<double>(made);
  state.counters["CPU x classic"] = oursCpu / std::max(classicCpu, 1e-9);
}
BENCHMARK(BM_LongRecording)->Arg(60)->Arg(600)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
