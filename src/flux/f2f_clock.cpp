#include "flux/f2f_clock.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "flux/clock_estimate.h"
#include "flux/flux_gaps.h"

namespace flux {

namespace {

// Clock hypotheses: periods a step of kBin octaves apart, kReach steps either
// side of the clock where the swipe opens (about 2.4 times faster or slower:
// a hand's speed changes that much within a swipe). The first kOpenChanges
// flux changes are held to kOpenReach steps either side of it (about 1.6
// times), short of the octave where zeros would read as ones; then kBand
// either side of the best are followed, wherever the card's speed takes them.
constexpr double kBin = 0.02;
constexpr int kReach = 64;
constexpr int kOpenReach = 32;
constexpr int kHypotheses = 2 * kReach + 1;
constexpr int kBand = 3;
// A hand that changes speed sharply (its clock spans more than kSharpChange
// octaves) moves the best hypothesis fast: the band is kSharpBand wide then.
constexpr double kSharpChange = 0.45;
constexpr int kSharpBand = 9;
constexpr size_t kOpenChanges = 24;
// Where the swipe opens: the clock of its first intervals, as many as a
// hand's speed hardly changes over.
constexpr size_t kOpeningIntervals = 64;
// The first intervals keep another clock when theirs is this many octaves
// off the swipe's.
constexpr double kOpensElsewhere = 0.3;
// Costs. A cell's length off the clock by kFitSigma of it costs 1, and no
// cell costs more than kOutlier, so a damaged one does not drag the clock
// along and one cell far off is likelier than two somewhat off; beyond kFar
// off, though, a cell costs kFarCost more per period (a worn cell is half
// again as long, not twice). A 1's middle change kSplitSigma of a cell off
// its middle costs 1, at most kSplitOutlier, so a click inside a zero is
// read as the stray change it is rather than as a 1; moving the clock by one
// hypothesis costs kStep. A
// boundary the head did not give (one interval for two zeros), a change
// inside a zero that is no boundary, and a boundary between two zeros that
// noise has moved far along each cost a fixed price on top of the fit.
constexpr double kFitSigma = 0.15;
constexpr double kOutlier = 4.25;
constexpr double kFar = 0.55;
constexpr double kFarCost = 10;
constexpr double kSplitSigma = 0.12;
constexpr double kSplitOutlier = 6;
constexpr double kStep = 0.5;
constexpr double kMissedChange = 4;
constexpr double kStrayChange = 4.5;
constexpr double kMovedChange = 5;
// Confidence: a cell's length off the clock by kConfidenceSigma of it scores
// e^-0.5; a cell that needed a missed, stray or moved change scores
// kRepairedConfidence.
constexpr double kConfidenceSigma = 0.2;
constexpr double kMiddleSigma = 0.2;
constexpr float kRepairedConfidence = 0.05f;
// Shorter steady runs are noise that happened to look regular.
constexpr size_t kShortestSteadyRun = 24;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

enum Step : uint8_t { kZero, kOne, kTwoZeros, kZeroWithStray, kTwoZerosMoved };

double Fit(double e) {
  return std::min(e * e * (1 / (kFitSigma * kFitSigma)), kOutlier) + kFarCost * std::max(0.0, std::abs(e) - kFar);
}

// Fit by how many octaves a length is off the clock, looked up on a grid
// kFineSteps to a hypothesis: the programme asks it a few times for every
// hypothesis of every flux change.
constexpr int kFineSteps = 8;
constexpr double kFine = kBin / kFineSteps;
constexpr int kOctave = static_cast<int>(1 / kFine + 0.5);
constexpr int kTableOctaves = 4;

class FitTable {
 public:
  FitTable() {
    for (int j = 0; j < kSize; ++j) table_[static_cast<size_t>(j)] = Fit(std::exp2((j - kZero) * kFine) - 1);
  }
  // steps: the length's octaves over the period's, in kFine.
  double operator()(int steps) const {
    const int j = steps + kZero;
    return j >= 0 && j < kSize ? table_[static_cast<size_t>(j)] : Fit(std::exp2(steps * kFine) - 1);
  }

 private:
  static constexpr int kZero = kTableOctaves * kOctave;
  static constexpr int kSize = 2 * kZero + 1;
  std::array<double, kSize> table_;
};

// A length, in octaves, as kFine steps over the fastest hypothesis's period
// (rounded; the shift keeps the truncation's argument positive).
int FineSteps(double octaves, double fastestOctave) {
  constexpr int kShift = 1 << 20;
  return static_cast<int>((octaves - fastestOctave) / kFine + (kShift + 0.5)) - kShift;
}

double Octaves(double seconds) { return std::log2(std::max(seconds, 1e-9)); }

// The cheaper of the state so far and another way into it, without a branch
// the data would decide.
void Take(double& best, uint8_t& step, double cost, uint8_t how) {
  const bool cheaper = cost < best;
  best = cheaper ? cost : best;
  step = cheaper ? how : step;
}

double Split(double share) {
  const double off = (share - 0.5) / kSplitSigma;
  return std::min(off * off, kSplitOutlier);
}

float Confidence(double e, double sigma) { return static_cast<float>(std::exp(-0.5 * e * e / (sigma * sigma))); }

// The back-pointer of one state: the step that reached it and the clock
// hypothesis it came from, relative.
uint8_t DeltaBits(int delta) { return static_cast<uint8_t>((delta + 1) << 3); }
Step StepOf(uint8_t packed) { return static_cast<Step>(packed & 7); }
int DeltaOf(uint8_t packed) { return (packed >> 3) - 1; }

int Consumed(Step step) { return step == kOne || step == kZeroWithStray || step == kTwoZerosMoved ? 2 : 1; }

struct Row {
  int lo = 0;
  int hi = -1;
  size_t offset = 0;  // into the back-pointers
  // The hypotheses still followed from this row on: [lo, hi] or the band
  // round its best.
  int liveLo = 0;
  int liveHi = -1;
};

// A finished row as the next ones enter it: per hypothesis, the cheapest of
// staying or moving by one hypothesis at kStep, and which; unreachable
// outside [from, to].
struct Entry {
  std::vector<double> cost = std::vector<double>(kHypotheses, kInfinity);
  std::vector<int8_t> delta = std::vector<int8_t>(kHypotheses, 0);
  int from = 0;
  int to = -1;
};

// costs: the row's, padded by two hypotheses at either end, of which only
// its live hypotheses count.
void Enter(std::vector<double>& costs, const Row& row, Entry& entry) {
  std::fill(entry.cost.begin() + entry.from, entry.cost.begin() + entry.to + 1, kInfinity);
  entry.from = std::max(0, row.liveLo - 1);
  entry.to = std::min(kHypotheses - 1, row.liveHi + 1);
  double* at = costs.data() + 2;
  // The hypotheses either side of the live ones, and their neighbours, hold
  // other rows' costs.
  at[row.liveLo - 2] = at[row.liveLo - 1] = kInfinity;
  at[row.liveHi + 1] = at[row.liveHi + 2] = kInfinity;
  for (int b = entry.from; b <= entry.to; ++b) {
    double best = at[b];
    int8_t delta = 0;
    if (at[b - 1] + kStep < best) {
      best = at[b - 1] + kStep;
      delta = -1;
    }
    if (at[b + 1] + kStep < best) {
      best = at[b + 1] + kStep;
      delta = 1;
    }
    entry.cost[static_cast<size_t>(b)] = best;
    entry.delta[static_cast<size_t>(b)] = delta;
  }
}

struct Path {
  std::vector<Step> steps;  // in time order
  std::vector<int> hypotheses;
  double fastestOctave = 0;  // hypothesis b's period is 2^(fastestOctave + b kBin) seconds
  double cost = 0;
};

// Hypothesis b's period is 2^(fastestOctave + b kBin) seconds; octaves[k]:
// the interval from change k to k + 1, in octaves.
Path BestPath(std::span<const double> times, std::span<const double> octaves, double fastestOctave, int band) {
  static const FitTable fit;
  static const Entry unreachable;  // what the row before the first holds
  const size_t n = times.size();
  std::vector<Row> rows(n);
  std::vector<uint8_t> back;
  // The costs of the row being worked out, and the last three rows as the
  // next ones enter them.
  std::vector<double> cost(kHypotheses + 4, 0.0);
  Entry entries[3];
  constexpr int kOpenLo = kReach - kOpenReach;
  constexpr int kOpenHi = kReach + kOpenReach;
  rows[0] = {kOpenLo, kOpenHi, 0, kOpenLo, kOpenHi};
  Enter(cost, rows[0], entries[0]);
  back.assign(kOpenHi - kOpenLo + 1, 0);

  for (size_t i = 1; i < n; ++i) {
    Row& row = rows[i];
    const bool opening = i < kOpenChanges;
    row.lo = std::max(opening ? kOpenLo : 0, std::min(rows[i - 1].liveLo, i >= 2 ? rows[i - 2].liveLo : kHypotheses) - 1);
    row.hi = std::min(opening ? kOpenHi : kHypotheses - 1,
                      std::max(rows[i - 1].liveHi, i >= 2 ? rows[i - 2].liveHi : -1) + 1);
    row.liveLo = row.lo;
    row.liveHi = row.hi;
    row.offset = back.size();
    back.resize(back.size() + static_cast<size_t>(row.hi - row.lo + 1));
    uint8_t* how = back.data() + row.offset - row.lo;
    double* here = cost.data() + 2;
    const Entry& before = entries[(i - 1) % 3];
    const Entry& twoBefore = i >= 2 ? entries[(i - 2) % 3] : unreachable;
    const int one = FineSteps(octaves[i - 1], fastestOctave);
    const int two = i >= 2 ? FineSteps(Octaves(times[i] - times[i - 2]), fastestOctave) : 0;
    const double split = i >= 2 ? Split((times[i - 1] - times[i - 2]) / (times[i] - times[i - 2])) : 0;
    int bestHypothesis = row.lo;
    for (int b = row.lo; b <= row.hi; ++b) {
      const int offClock = -b * kFineSteps;
      const size_t h = static_cast<size_t>(b);
      const double fromOne = before.cost[h];
      const double fromTwo = twoBefore.cost[h];
      const uint8_t viaOne = DeltaBits(before.delta[h]);
      const uint8_t viaTwo = DeltaBits(twoBefore.delta[h]);
      double best = fromOne + fit(one + offClock);
      uint8_t step = kZero | viaOne;
      Take(best, step, fromOne + kMissedChange + fit(one + offClock - kOctave), kTwoZeros | viaOne);
      const double fitTwo = fromTwo + fit(two + offClock);
      Take(best, step, fitTwo + split, kOne | viaTwo);
      Take(best, step, fitTwo + kStrayChange, kZeroWithStray | viaTwo);
      Take(best, step, fromTwo + kMovedChange + fit(two + offClock - kOctave), kTwoZerosMoved | viaTwo);
      here[b] = best;
      how[b] = step;
      if (best < here[bestHypothesis]) bestHypothesis = b;
    }
    if (i >= kOpenChanges) {
      // Only the band round the best is followed further.
      row.liveLo = std::max(row.lo, bestHypothesis - band);
      row.liveHi = std::min(row.hi, bestHypothesis + band);
    }
    Enter(cost, row, entries[i % 3]);
  }

  Path path;
  const Row& lastRow = rows[n - 1];
  int b = static_cast<int>(std::min_element(cost.begin() + 2 + lastRow.liveLo, cost.begin() + 3 + lastRow.liveHi) -
                           cost.begin()) - 2;
  path.fastestOctave = fastestOctave;
  path.cost = cost[static_cast<size_t>(b + 2)];
  size_t i = n - 1;
  while (i > 0) {
    const uint8_t packed = back[rows[i].offset + static_cast<size_t>(b - rows[i].lo)];
    path.steps.push_back(StepOf(packed));
    path.hypotheses.push_back(b);
    i -= static_cast<size_t>(Consumed(StepOf(packed)));
    b += DeltaOf(packed);
  }
  std::reverse(path.steps.begin(), path.steps.end());
  std::reverse(path.hypotheses.begin(), path.hypotheses.end());
  return path;
}

// The cells of times without a pause.
RecoveredSwipe RecoverSteadyCells(std::span<const double> times) {
  RecoveredSwipe swipe;
  if (times.size() < 3) return swipe;
  std::vector<double> octaves;
  octaves.reserve(times.size() - 1);
  for (size_t k = 1; k < times.size(); ++k) octaves.push_back(Octaves(times[k] - times[k - 1]));
  const double clock = EstimateClock(octaves);
  const Stretch stretch = SwipeStretch(octaves, clock);
  if (stretch.last < stretch.first + 2) return swipe;
  times = times.subspan(stretch.first, stretch.last - stretch.first + 1);
  // The clock is followed from where the swipe opens: on the swipe's own
  // clock, or, where its first intervals keep another one (a hand that
  // changed speed sharply later), also from theirs, and the path that
  // explains the flux changes better is kept. Hypothesis b: the clock's
  // period b - kReach steps of kBin longer than where the swipe opens, on
  // the grid of the swipe's own clock either way.
  const auto opening = octaves.begin() + static_cast<std::ptrdiff_t>(stretch.first);
  const double openingClock = EstimateClock(
      std::vector<double>(opening, opening + static_cast<std::ptrdiff_t>(std::min(kOpeningIntervals, times.size() - 1))));
  const std::span<const double> swipeOctaves = std::span<const double>(octaves).subspan(stretch.first, times.size() - 1);
  const int band = stretch.clockSpan > kSharpChange ? kSharpBand : kBand;
  Path path = BestPath(times, swipeOctaves, clock - kReach * kBin, band);
  if (std::abs(openingClock - clock) >= kOpensElsewhere) {
    const double shift = std::round((openingClock - clock) / kBin);
    Path other = BestPath(times, swipeOctaves, clock + (shift - kReach) * kBin, band);
    if (other.cost < path.cost) path = std::move(other);
  }
  std::vector<double> rates(kHypotheses);
  for (int b = 0; b < kHypotheses; ++b) rates[static_cast<size_t>(b)] = std::exp2(-(path.fastestOctave + b * kBin));

  std::vector<size_t> opens;  // per cell, the flux change that opens it
  size_t i = 0;
  for (size_t k = 0; k < path.steps.size(); ++k) {
    const Step step = path.steps[k];
    const double rate = rates[static_cast<size_t>(path.hypotheses[k])];
    const size_t next = i + static_cast<size_t>(Consumed(step));
    const double start = times[i];
    const double end = times[next];
    const double e = (end - start) * rate - 1;
    switch (step) {
      case kZero:
        swipe.cells.push_back({start, end, 0, Confidence(e, kConfidenceSigma)});
        opens.push_back(i);
        break;
      case kOne: {
        const double share = (times[i + 1] - start) / (end - start);
        swipe.cells.push_back(
            {start, end, 1, Confidence(e, kConfidenceSigma) * Confidence(share - 0.5, kMiddleSigma)});
        opens.push_back(i);
        break;
      }
      case kTwoZeros:
      case kTwoZerosMoved: {
        const double middle = (start + end) / 2;
        swipe.cells.push_back({start, middle, 0, kRepairedConfidence});
        swipe.cells.push_back({middle, end, 0, kRepairedConfidence});
        opens.push_back(i);
        opens.push_back(i);
        break;
      }
      case kZeroWithStray:
        swipe.cells.push_back({start, end, 0, kRepairedConfidence});
        opens.push_back(i);
        break;
    }
    i = next;
  }
  opens.push_back(times.size() - 1);

  // Doubtful cells at the ends are what came before and after the card.
  size_t first = 0;
  size_t last = swipe.cells.size();
  while (first < last && swipe.cells[first].Doubtful()) ++first;
  while (last > first && swipe.cells[last - 1].Doubtful()) --last;
  if (first == last) return {};
  const size_t fromChange = opens[first];
  const size_t toChange = opens[last];
  swipe.cells = std::vector<RecoveredCell>(swipe.cells.begin() + static_cast<std::ptrdiff_t>(first),
                                           swipe.cells.begin() + static_cast<std::ptrdiff_t>(last));
  swipe.fluxTimes.assign(times.begin() + static_cast<std::ptrdiff_t>(fromChange),
                         times.begin() + static_cast<std::ptrdiff_t>(toChange) + 1);
  swipe.start = swipe.cells.front().start;
  swipe.end = swipe.cells.back().end;
  return swipe;
}

}  // namespace

RecoveredSwipe RecoverCells(std::span<const double> times) {
  const PauselessTimes pauseless(times);
  RecoveredSwipe swipe = RecoverSteadyCells(pauseless.Times());
  for (double& t : swipe.fluxTimes) t = pauseless.Recorded(t);
  for (RecoveredCell& c : swipe.cells) {
    c.start = pauseless.Recorded(c.start);
    c.end = pauseless.Recorded(c.end);
  }
  swipe.start = pauseless.Recorded(swipe.start);
  swipe.end = pauseless.Recorded(swipe.end);
  return swipe;
}

bool HasSteadyClock(const RecoveredSwipe& swipe) {
  size_t run = 0;
  for (const RecoveredCell& c : swipe.cells) {
    run = c.Doubtful() ? 0 : run + 1;
    if (run >= kShortestSteadyRun) return true;
  }
  return false;
}

std::vector<uint8_t> CellsFromFlux(const std::vector<double>& times) {
  const RecoveredSwipe swipe = RecoverCells(times);
  return HasSteadyClock(swipe) ? swipe.Values() : std::vector<uint8_t>{};
}

}  // namespace flux
