#include "flux/flux_changes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "flux/f2f_clock.h"
#include "flux/flux_gaps.h"
#include "flux/polarity_trellis.h"
#include "flux/pulse_sequence.h"

namespace flux {

namespace {

// The offset tracker's time constant, and how much of the start it averages
// for its first value.
constexpr double kDcSeconds = 0.05;
constexpr double kDcStartSeconds = 0.02;
// The pulse envelope rises at once and decays with this time constant: long
// against the cells of the slowest swipe, short against a swipe.
constexpr double kEnvelopeSeconds = 0.03;
// A pulse is a peak at least kLevel of the envelope away from zero, confirmed
// when the signal has come back by kHysteresis of the envelope; neither less
// than kNoiseFloor times the noise.
constexpr double kLevel = 0.2;
constexpr double kHysteresis = 0.25;
constexpr double kNoiseFloor = 3.5;
// A pulse kPauseOverInterval times the last interval after the last pulse,
// and lower than kPausedNoise of the card's, may be noise heard while the
// card stood still.
constexpr size_t kPauseOverInterval = 8;
constexpr float kPausedNoise = 0.5f;
// A pulse passed over after a suspect is at least this share of the next.
constexpr float kPassedOver = 0.5f;
// While the envelope is below kIdleOverFloor times the floor, the input is
// quiet.
constexpr float kIdleOverFloor = 1.5f;
// The noise is the rms of the quieter blocks of the recording; blocks below
// kDigitalSilence (about -90 dB full scale) carry no input at all, as where
// a recording was padded with zeros, and would hide the input's hiss.
constexpr size_t kNoiseBlock = 256;
constexpr double kQuietShare = 0.1;
constexpr double kDigitalSilence = 3e-5;
// The floor never hides the loudest part of a recording that is all swipe.
constexpr double kFloorOfLoudest = 0.25;
// The swipe: from the first to the last of kStrongRun pulses in a row at
// least kStrong of the typical pulse height.
constexpr size_t kStrongRun = 4;
constexpr double kStrong = 0.4;
constexpr double kTypicalRank = 0.75;
// Outside that run, pulses at least kEdge of the typical height and no
// further from the run than kEdgeGap times its next intervals still count.
constexpr double kEdge = 0.25;
constexpr double kEdgeGap = 2.2;
// Smoothing lengths tried (a triangle of twice the length): those from
// kSmoothingFromHalfCell to kSmoothingOfHalfCell of the half-cell found.
constexpr int kSmoothingLadder[] = {1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64};
constexpr double kSmoothingOfHalfCell = 0.7;
constexpr double kSmoothingFromHalfCell = 0.2;
constexpr int kProbeSmoothing = 4;
// Cells with no more doubtful ones than this need no other smoothing.
constexpr size_t kSureDoubtful = 1;
// A smoothing scores its cells less kErrorWeight for each that is an error
// (below kErrorConfidence: far off the clock, or a repaired change).
constexpr int kErrorWeight = 4;
constexpr float kErrorConfidence = 0.1f;

// The offset follows the mean of each group of this many samples: far
// shorter than its time constant, and the samples of a group add up without
// waiting on each other.
constexpr size_t kOffsetGroup = 16;

std::vector<float> WithoutOffset(std::span<const float> samples, double sampleRate) {
  const size_t startCount = std::min(samples.size(), std::max<size_t>(1, static_cast<size_t>(kDcStartSeconds * sampleRate)));
  double dc = 0;
  for (size_t i = 0; i < startCount; ++i) dc += samples[i];
  dc /= static_cast<double>(startCount);
  const double follow = 1 - std::exp(-static_cast<double>(kOffsetGroup) / (kDcSeconds * sampleRate));
  std::vector<float> out(samples.size());
  for (size_t from = 0; from < samples.size(); from += kOffsetGroup) {
    const size_t to = std::min(samples.size(), from + kOffsetGroup);
    float sum = 0;
    for (size_t i = from; i < to; ++i) sum += samples[i];
    dc += follow * (static_cast<double>(sum) / static_cast<double>(to - from) - dc);
    const float offset = static_cast<float>(dc);
    for (size_t i = from; i < to; ++i) out[i] = samples[i] - offset;
  }
  return out;
}

// The signal smoothed by a triangle of twice `length` (a running mean of a
// running mean, causal: it delays by length - 1), and what the pulse search
// needs to know of it: the rms of its quieter blocks (the noise) and its
// largest magnitude. One pass over the samples.
struct Smoothed {
  std::vector<float> once;  // the first running mean
  std::vector<float> y;
  double noiseLevel = 0;
  float loudest = 0;
};

void Smooth(const std::vector<float>& x, int length, Smoothed& out) {
  const size_t size = x.size();
  out.once.resize(size);
  out.y.resize(size);
  const size_t n = static_cast<size_t>(length);
  const double scale = 1.0 / static_cast<double>(n);
  double sum = 0;
  double sumOfOnce = 0;
  float loudest = 0;
  std::vector<double> blocks;
  for (size_t from = 0; from < size; from += kNoiseBlock) {
    const size_t to = std::min(size, from + kNoiseBlock);
    float energy = 0;
    for (size_t i = from; i < to; ++i) {
      const bool full = i >= n;
      sum += static_cast<double>(x[i]) - (full ? x[i - n] : 0.0f);
      const float once = static_cast<float>(sum * scale);
      out.once[i] = once;
      sumOfOnce += static_cast<double>(once) - (full ? out.once[i - n] : 0.0f);
      const float y = static_cast<float>(sumOfOnce * scale);
      out.y[i] = y;
      energy += y * y;
      loudest = std::max(loudest, std::abs(y));
    }
    const double rms = std::sqrt(energy / kNoiseBlock);
    if (to - from == kNoiseBlock && rms > kDigitalSilence) blocks.push_back(rms);
  }
  out.loudest = loudest;
  out.noiseLevel = 0;
  if (blocks.empty()) return;
  const size_t rank = static_cast<size_t>(kQuietShare * static_cast<double>(blocks.size() - 1));
  std::nth_element(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(rank), blocks.end());
  out.noiseLevel = blocks[rank];
}

struct Pulse {
  double time;
  float height;
};

// Where the parabola through three samples peaks, relative to the middle one.
double ParabolaPeak(float before, float at, float after) {
  const double bend = static_cast<double>(before) - 2.0 * at + after;
  if (bend == 0) return 0;
  return std::clamp(0.5 * (before - after) / bend, -0.5, 0.5);
}

std::vector<Pulse> FindPulses(const std::vector<float>& y, double sampleRate, double floor, double delaySamples) {
  std::vector<Pulse> pulses;
  const float decay = static_cast<float>(std::exp(-1 / (kEnvelopeSeconds * sampleRate)));
  float envelope = static_cast<float>(floor);
  const float minimum = static_cast<float>(floor);
  int sign = 0;  // the polarity of the peak being followed; 0 while the input is quiet
  float extreme = 0;
  size_t at = 0;
  auto push = [&](size_t where) {
    double offset = 0;
    if (where > 0 && where + 1 < y.size()) offset = ParabolaPeak(y[where - 1], y[where], y[where + 1]);
    pulses.push_back({(static_cast<double>(where) + offset - delaySamples) / sampleRate, std::abs(y[where])});
  };
  // The last pulse; the interval before and the height of the last that was
  // no suspect.
  size_t lastAt = 0;
  size_t lastInterval = 0;
  float lastHeight = 0;
  // A suspect: a pulse far weaker than the card's after a long quiet, which
  // may be noise heard while the card stood still, or the first pulse of
  // another card. The polarity it took is kept for the next pulse: were it
  // noise, that is the card's; were it a card's, the card's next pulse was
  // passed over, and is the strongest peak of the other polarity before the
  // pulse after it, as strong as that one.
  bool suspect = false;
  auto emit = [&] {
    const bool afterQuiet = lastInterval > 0 && at - lastAt > kPauseOverInterval * lastInterval;
    const bool suspectToo = afterQuiet && std::abs(extreme) < kPausedNoise * lastHeight;
    if (suspect && !suspectToo) {
      size_t passedOver = at;
      for (size_t j = lastAt + 1; j < at; ++j) {
        if (passedOver == at || -sign * y[j] > -sign * y[passedOver]) passedOver = j;
      }
      if (passedOver < at && -sign * y[passedOver] >= kPassedOver * std::abs(extreme)) push(passedOver);
    }
    push(at);
    suspect = suspectToo;
    if (!suspect) {
      lastInterval = at - lastAt;
      lastHeight = std::abs(extreme);
    }
    lastAt = at;
    return !suspect;
  };
  for (size_t i = 0; i < y.size(); ++i) {
    const float v = y[i];
    envelope = std::max(envelope * decay, std::abs(v));
    const float level = std::max(minimum, static_cast<float>(kLevel) * envelope);
    const float back = std::max(minimum, static_cast<float>(kHysteresis) * envelope);
    if (sign == 0) {
      if (std::abs(v) > level) {
        sign = v > 0 ? 1 : -1;
        extreme = v;
        at = i;
      }
      continue;
    }
    if (sign * v > sign * extreme) {
      extreme = v;
      at = i;
    } else if (sign * (extreme - v) > back) {
      // Once the input has gone quiet (before the swipe, or after a click
      // or a jump in the offset) the polarity is open again: the swipe
      // after it may start with either.
      if (sign * extreme > level && emit()) sign = envelope < kIdleOverFloor * minimum ? 0 : -sign;
      extreme = v;
      at = i;
    }
  }
  return pulses;
}

// The pulses from the swipe's first to its last.
std::vector<double> SwipeTimes(const std::vector<Pulse>& pulses) {
  if (pulses.size() < 2 * kStrongRun) return {};
  std::vector<float> heights;
  for (const Pulse& p : pulses) heights.push_back(p.height);
  const size_t rank = static_cast<size_t>(kTypicalRank * static_cast<double>(heights.size() - 1));
  std::nth_element(heights.begin(), heights.begin() + static_cast<std::ptrdiff_t>(rank), heights.end());
  const float swipeLevel = heights[rank];
  const float strong = static_cast<float>(kStrong * swipeLevel);
  size_t first = pulses.size();
  size_t last = 0;
  size_t inRow = 0;
  for (size_t i = 0; i < pulses.size(); ++i) {
    inRow = pulses[i].height >= strong ? inRow + 1 : 0;
    if (inRow >= kStrongRun) {
      first = std::min(first, i + 1 - kStrongRun);
      last = i;
    }
  }
  if (first > last) return {};
  // Weaker pulses just outside belong to the swipe when they keep the pace
  // of its first or last intervals: where two pulses overlap at the track's
  // start or end, both are lower.
  const float edge = static_cast<float>(kEdge * swipeLevel);
  if (last >= first + 2) {
    const double leadPace = kEdgeGap * std::max(pulses[first + 1].time - pulses[first].time,
                                                pulses[first + 2].time - pulses[first + 1].time);
    const double tailPace = kEdgeGap * std::max(pulses[last].time - pulses[last - 1].time,
                                                pulses[last - 1].time - pulses[last - 2].time);
    while (first > 0 && pulses[first - 1].height >= edge && pulses[first].time - pulses[first - 1].time <= leadPace) {
      --first;
    }
    while (last + 1 < pulses.size() && pulses[last + 1].height >= edge &&
           pulses[last + 1].time - pulses[last].time <= tailPace) {
      ++last;
    }
  }
  std::vector<double> times;
  for (size_t i = first; i <= last; ++i) times.push_back(pulses[i].time);
  return times;
}

struct Candidate {
  std::vector<RecoveredSwipe> swipes;
  long score = 0;
  double confidence = 0;  // mean over the cells
  size_t doubtful = 0;
  int smoothing = 0;  // the length that gave it
};

// Scores this close are the same; then the surer cells win.
constexpr double kSameScore = 0.01;

bool Better(const Candidate& a, const Candidate& b) {
  const double margin = kSameScore * static_cast<double>(std::max(a.score, b.score));
  if (std::abs(static_cast<double>(a.score - b.score)) > margin) return a.score > b.score;
  return a.confidence > b.confidence;
}

// The mean cell period of the swipe with the most cells.
double MeanPeriod(const std::vector<RecoveredSwipe>& swipes) {
  const RecoveredSwipe* longest = nullptr;
  for (const RecoveredSwipe& s : swipes) {
    if (!longest || s.cells.size() > longest->cells.size()) longest = &s;
  }
  return !longest || longest->cells.empty() ? 0
                                            : (longest->end - longest->start) / static_cast<double>(longest->cells.size());
}

bool HasOneCell(const RecoveredSwipe& swipe) {
  return std::any_of(swipe.cells.begin(), swipe.cells.end(), [](const RecoveredCell& c) { return c.value == 1; });
}

// smoothed: the buffers the smoothing works in, kept from one try to the next.
Candidate Try(const std::vector<float>& x, double sampleRate, int length, Smoothed& smoothed) {
  Smooth(x, length, smoothed);
  Candidate c;
  c.smoothing = length;
  if (smoothed.loudest == 0) return c;
  const double floor = std::min(kNoiseFloor * smoothed.noiseLevel, kFloorOfLoudest * smoothed.loudest);
  const std::vector<Pulse> pulses = FindPulses(smoothed.y, sampleRate, floor, length - 1);
  std::vector<double> times;
  for (const Pulse& p : pulses) times.push_back(p.time);
  double confidence = 0;
  size_t cells = 0;
  for (const ChangeRange& range : SwipesApart(times)) {
    const auto from = pulses.begin() + static_cast<std::ptrdiff_t>(range.first);
    RecoveredSwipe swipe =
        RecoverCells(SwipeTimes(std::vector<Pulse>(from, pulses.begin() + static_cast<std::ptrdiff_t>(range.last) + 1)));
    long errors = 0;
    for (const RecoveredCell& cell : swipe.cells) errors += cell.confidence < kErrorConfidence ? 1 : 0;
    const long score = static_cast<long>(swipe.cells.size()) - kErrorWeight * errors;
    // No swipe here at this smoothing (cells of a lead-in alone carry
    // nothing): its cells would mislead the next choice.
    if (!HasSteadyClock(swipe) || score <= 0 || !HasOneCell(swipe)) continue;
    c.score += score;
    for (const RecoveredCell& cell : swipe.cells) confidence += cell.confidence;
    cells += swipe.cells.size();
    c.doubtful += swipe.DoubtfulCount();
    c.swipes.push_back(std::move(swipe));
  }
  if (cells > 0) c.confidence = confidence / static_cast<double>(cells);
  return c;
}

}  // namespace

std::vector<RecoveredSwipe> FindSwipes(std::span<const float> samples, double sampleRate) {
  const std::vector<float> x = WithoutOffset(samples, sampleRate);
  // A first look with moderate smoothing finds the half-cell; then only the
  // lengths that suit it are tried, or all when the first look found nothing,
  // until one gives cells with hardly any doubt (a worn cell stays doubtful).
  Smoothed smoothed;
  const Candidate probe = Try(x, sampleRate, kProbeSmoothing, smoothed);
  int smoothedWith = kProbeSmoothing;
  const double halfCell = MeanPeriod(probe.swipes) / 2 * sampleRate;
  Candidate best = probe;
  for (int length : kSmoothingLadder) {
    if (best.score > 0 && best.doubtful <= kSureDoubtful * best.swipes.size()) break;
    if (static_cast<size_t>(length) * 8 > samples.size()) break;
    if (length == kProbeSmoothing) continue;
    if (halfCell > 0 && length < kSmoothingFromHalfCell * halfCell) continue;
    const double bestPeriod = MeanPeriod(best.swipes);
    if (bestPeriod > 0 && length > kSmoothingOfHalfCell * bestPeriod / 2 * sampleRate) break;
    Candidate c = Try(x, sampleRate, length, smoothed);
    smoothedWith = length;
    if (Better(c, best)) best = std::move(c);
  }
  if (!best.swipes.empty()) {
    // Where the clock doubts a cell, the signal's shape decides the cells;
    // across a card that stood still, the pulses' polarity in the signal
    // they were found in decides the doubtful values.
    if (smoothedWith != best.smoothing) Smooth(x, best.smoothing, smoothed);
    for (RecoveredSwipe& swipe : best.swipes) {
      if (!ChooseValuesByWaveform(x, sampleRate, swipe)) {
        ChooseValuesByPolarity(smoothed.y, sampleRate, best.smoothing - 1, swipe);
      }
    }
  }
  return std::move(best.swipes);
}

}  // namespace flux
