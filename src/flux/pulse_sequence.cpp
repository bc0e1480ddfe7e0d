#include "flux/pulse_sequence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "flux/cell_search.h"
#include "flux/pulse_model.h"
#include "flux/value_trellis.h"

namespace flux {

namespace {

// The card stood still in a cell this many times as long as its longer
// neighbour, with kQuietCells of them in a row inside below kQuietOverNoise
// times the hiss's power.
constexpr double kHeldOverNeighbours = 1.8;
constexpr double kQuietCells = 1.5;
constexpr double kQuietOverNoise = 1.6;
// A cell is sure once the other value is this many nats less likely.
constexpr double kSureNats = 9.2;
// Context cells either side of a stretch whose cells are placed anew.
constexpr size_t kContext = 2;
// A cell this far off the local clock (in the logarithm of their ratio) may
// be a cell more or less than the clock placed.
constexpr double kOffClock = 0.15;
// Pulses this many times the hiss's rms (18 dB) and more are left to the clock.
constexpr double kHissy = 8;
// A cell at a swipe's end is heard when its pulses explain its samples
// this many nats better than silence.
constexpr double kHeardNats = 5;
// Cells more or fewer than the clock counted must be this many nats likelier.
constexpr double kRecountNats = 4;
// How far a boundary is moved, as a share of the shorter cell beside it, to
// see how sure its place is.
constexpr double kDoubtShift = 0.25;
// Past the clock's ends the swipe goes on while kHeardCells cells in a row
// are louder than kLouderThanHiss times the hiss.
constexpr double kHeardCells = 6;
constexpr double kLouderThanHiss = 1.4;
// Looking past the clock's ends: at most kExtendOver times the clock's
// cells, and only where kLeastExtension cells or more are heard (fewer are
// the swipe's own edge).
constexpr size_t kExtendOver = 4;
constexpr size_t kLeastExtension = 12;
// The most cells dropped at either end of a swipe as hiss.
constexpr size_t kEdgeCells = 3;
// Rounds of timing and values, each given the other.
constexpr int kSweeps = 2;
// How far a cell's length may stray from the one before: the spread of the
// logarithm of their ratio.
constexpr double kStepSpread = 0.08;
// Where a boundary is tried, as shares of the shorter cell beside it.
constexpr double kShifts[] = {-0.15, -0.1, -0.06, -0.03, -0.015, 0, 0.015, 0.03, 0.06, 0.1, 0.15};

float Sureness(double nats) { return static_cast<float>(std::clamp(nats / kSureNats, 0.0, 1.0)); }

// The log-likelihood the local clock gives the lengths of cells [from, to).
double LengthPrior(const CellBounds& b, size_t from, size_t to, double period) {
  double sum = 0;
  for (size_t k = from; k < to; ++k) sum += PaceLikelihood(CellLength(b, k), period);
  return sum;
}

// The log-likelihood of cell k's length after the one before it.
double StepPrior(const CellBounds& b, size_t k) {
  if (k == 0 || k + 1 >= b.size()) return 0;
  const double r = std::log(CellLength(b, k) / CellLength(b, k - 1));
  return -r * r / (2 * kStepSpread * kStepSpread);
}

// Boundaries [firstMoved, endMoved), each moved in turn to where the pulses
// it places fit best with the cells' lengths changing smoothly; two cells'
// boundaries at either end stay.
void RefineTiming(std::span<const float> x, double rate, const PulseFit& fit, CellBounds& b,
                  const std::vector<uint8_t>& values, const std::vector<double>& signs, size_t firstMoved,
                  size_t endMoved) {
  const size_t count = values.size();
  std::vector<double> model;
  for (size_t k = std::max<size_t>(2, firstMoved); k < endMoved && k + 2 <= count; ++k) {
    const size_t from = k - 2;
    const size_t to = std::min(count, k + 2);
    const auto score = [&] {
      double prior = 0;
      for (size_t j = k - 1; j <= std::min(count - 1, k + 1); ++j) prior += StepPrior(b, j);
      return -ModelError(x, rate, fit, b, values, signs, from, to, model) / (2 * fit.noise) + prior;
    };
    const double original = b[k];
    const double cell = std::min(CellLength(b, k - 1), CellLength(b, k));
    double bestAt = original;
    double best = kUnlikely;
    for (double shift : kShifts) {
      b[k] = original + shift * cell;
      const double sc = score();
      if (sc > best) best = sc, bestAt = b[k];
    }
    b[k] = bestAt;
  }
}

// Whether samples [from, to) hold `length` samples in a row whose mean
// square is below `level`.
bool HasQuietStretch(std::span<const float> x, double from, double to, double length, double level) {
  const size_t first = static_cast<size_t>(std::max(0.0, std::ceil(from)));
  const size_t last = static_cast<size_t>(std::clamp(to, 0.0, static_cast<double>(x.size())));
  const size_t n = static_cast<size_t>(std::max(1.0, std::round(length)));
  if (last < first + n) return false;
  double sum = 0;
  for (size_t i = first; i < last; ++i) {
    sum += static_cast<double>(x[i]) * x[i];
    if (i >= first + n) sum -= static_cast<double>(x[i - n]) * x[i - n];
    if (i + 1 >= first + n && sum < level * static_cast<double>(n)) return true;
  }
  return false;
}

// A card that stood still: a cell far longer than both neighbours with a
// quiet stretch inside (one the clock ran together from several has pulses
// inside: a moving card gives one at least every cell).
bool HasCardStop(std::span<const float> x, double rate, const CellBounds& b, double noise) {
  const size_t count = b.size() - 1;
  for (size_t k = 0; k < count; ++k) {
    const double neighbour = std::max(CellLength(b, k > 0 ? k - 1 : k), CellLength(b, k + 1 < count ? k + 1 : k));
    if (CellLength(b, k) > kHeldOverNeighbours * neighbour &&
        HasQuietStretch(x, b[k] * rate, b[k + 1] * rate, kQuietCells * neighbour * rate, kQuietOverNoise * noise)) {
      return true;
    }
  }
  return false;
}

// Runs of cells the clock or the values are unsure of, or that stray from
// the local clock, each with a cell either side: they may hold a cell more
// or fewer than the clock put there. Runs whose contexts would overlap are one.
std::vector<std::pair<size_t, size_t>> UnsureWindows(const std::vector<bool>& doubted, const CellBounds& b,
                                                     const std::vector<double>& margins) {
  const size_t count = b.size() - 1;
  std::vector<std::pair<size_t, size_t>> windows;
  for (size_t k = 0; k < count; ++k) {
    const double period = LocalPeriod(b, k, k + 1);
    const bool offClock = period > 0 && std::abs(std::log(CellLength(b, k) / period)) > kOffClock;
    if (!doubted[k] && margins[k] >= kSureNats && !offClock) continue;
    const size_t from = k > 0 ? k - 1 : k;
    const size_t to = std::min(count, k + 2);
    if (!windows.empty() && from <= windows.back().second + 2 * kContext) {
      windows.back().second = std::max(windows.back().second, to);
    } else {
      windows.emplace_back(from, to);
    }
  }
  return windows;
}

// Whether the hiss is loud against the pulses: the swipe's median pulse
// height over the hiss's rms below kHissy. Above it the pulses' times place
// the cells better than a fitted shape does, as where a worn spot stretched
// a cell and its pulses kept their width.
bool UnderHiss(const PulseFit& fit) {
  std::vector<double> heights = fit.height;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle * *middle < kHissy * kHissy * fit.noise;
}

// A stretch's cells valued, then timed and valued again in turn; the
// boundaries [firstMoved, endMoved) move.
struct Settled {
  CellBounds bounds;
  ValueChoice choice;
};

Settled Settle(std::span<const float> x, double rate, const PulseFit& fit, CellStretch st, size_t firstMoved,
               size_t endMoved) {
  Settled s;
  s.choice = BestValues(x, rate, fit, st);
  if (s.choice.logLikelihood == kUnlikely) return s;
  for (int sweep = 0; sweep < kSweeps; ++sweep) {
    RefineTiming(x, rate, fit, st.bounds, s.choice.values, s.choice.signs, firstMoved, endMoved);
    ValueChoice again = BestValues(x, rate, fit, st);
    if (again.logLikelihood == kUnlikely) break;
    s.choice = std::move(again);
  }
  s.bounds = std::move(st.bounds);
  return s;
}

// A whole swipe's cells settled, all boundaries but its ends free.
Settled SettleAll(std::span<const float> x, double rate, const PulseFit& fit, const CellBounds& bounds) {
  const size_t count = bounds.size() - 1;
  return Settle(x, rate, fit, {bounds, std::vector<int8_t>(count, -1)}, 2, count - 1);
}

// How well cells keep the pace of the clock's cells around them.
double ClockPrior(const CellBounds& cells, const CellBounds& clock) {
  const size_t clockCells = clock.size() - 1;
  double sum = 0;
  for (size_t k = 0; k + 1 < cells.size(); ++k) {
    const auto it = std::upper_bound(clock.begin(), clock.end(), CellMiddle(cells, k));
    const size_t c = std::clamp<size_t>(static_cast<size_t>(it - clock.begin()), 1, clockCells) - 1;
    const double period = LocalPeriod(clock, c, c);
    if (!(period > 0)) continue;
    sum += PaceLikelihood(CellLength(cells, k), period);
  }
  return sum;
}

// The squared samples from `from` to `to` seconds.
double SquaredOver(std::span<const float> x, double rate, double from, double to) {
  double sum = 0;
  const double last = std::min(static_cast<double>(x.size()), std::ceil(to * rate));
  for (double i = std::max(0.0, std::ceil(from * rate)); i < last; ++i) {
    sum += static_cast<double>(x[static_cast<size_t>(i)]) * x[static_cast<size_t>(i)];
  }
  return sum;
}

// The clock's cells with cells of its pace before and after them for as
// long as kHeardCells of them are louder than kLouderThanHiss times the
// hiss: the clock may lose a swipe's ends in it.
CellBounds WithHeardEnds(std::span<const float> x, double rate, double noise, const CellBounds& clock) {
  const size_t cells = clock.size() - 1;
  const double first = LocalPeriod(clock, 0, 0);
  const double last = LocalPeriod(clock, cells, cells);
  const auto heard = [&](double from, double to) {
    const double n = std::floor(to * rate) - std::ceil(from * rate);
    return from >= 0 && to * rate < static_cast<double>(x.size()) && n > 0 &&
           SquaredOver(x, rate, from, to) > kLouderThanHiss * noise * n;
  };
  CellBounds before;
  for (double t = clock.front(); before.size() < kExtendOver * cells && first > 0 && heard(t - kHeardCells * first, t); t -= first) {
    before.push_back(t - first);
  }
  CellBounds after;
  for (double t = clock.back(); after.size() < kExtendOver * cells && last > 0 && heard(t, t + kHeardCells * last); t += last) {
    after.push_back(t + last);
  }
  if (before.size() < kLeastExtension) before.clear();
  if (after.size() < kLeastExtension) after.clear();
  CellBounds out(before.rbegin(), before.rend());
  out.insert(out.end(), clock.begin(), clock.end());
  out.insert(out.end(), after.begin(), after.end());
  return out;
}

// Cells laid out for the model: their boundaries, values and the polarity
// of each one's opening change.
struct Laid {
  CellBounds bounds;
  std::vector<uint8_t> values;
  std::vector<double> signs;
};

Laid Lay(const std::vector<RecoveredCell>& cells, double firstSign) {
  Laid l;
  double sign = firstSign;
  for (const RecoveredCell& c : cells) {
    l.bounds.push_back(c.start);
    l.values.push_back(c.value);
    l.signs.push_back(sign);
    if (c.value == 0) sign = -sign;
  }
  l.bounds.push_back(cells.back().end);
  return l;
}

// Cells at either end of a swipe whose pulses the signal does not show (the
// model of them explains the samples hardly better than silence would) are
// the hiss before and after the card that the clock took for changes.
// Returns the polarity of the first cell's opening change that remains.
double TrimUnheardEdges(std::span<const float> x, double rate, const PulseFit& fit, double firstSign,
                        std::vector<RecoveredCell>& cells) {
  const auto heard = [&](size_t k) {
    const Laid l = Lay(cells, firstSign);
    const auto [first, last] = SamplesOf(l.bounds, k, rate, x.size());
    double silence = 0;
    for (size_t i = first; i < last; ++i) silence += static_cast<double>(x[i]) * x[i];
    std::vector<double> model;
    return ModelError(x, rate, fit, l.bounds, l.values, l.signs, k, k + 1, model) + kHeardNats * 2 * fit.noise < silence;
  };
  for (size_t n = 0; n < kEdgeCells && cells.size() > 2 * kEdgeCells && !heard(0); ++n) {
    firstSign = cells.front().value ? firstSign : -firstSign;
    cells.erase(cells.begin());
  }
  for (size_t n = 0; n < kEdgeCells && cells.size() > 2 * kEdgeCells && !heard(cells.size() - 1); ++n) cells.pop_back();
  return firstSign;
}

// A cell is no surer than its boundaries: where moving one by kDoubtShift of
// a cell costs the signal's fit few nats, the cells either side are doubtful.
void DoubtLooseBoundaries(std::span<const float> x, double rate, const PulseFit& fit, double firstSign,
                          std::vector<RecoveredCell>& cells) {
  Laid l = Lay(cells, firstSign);
  const size_t count = cells.size();
  std::vector<double> model;
  for (size_t k = 1; k < count; ++k) {
    const size_t from = k >= 2 ? k - 2 : 0;
    const size_t to = std::min(count, k + 2);
    const auto fitHere = [&] { return -ModelError(x, rate, fit, l.bounds, l.values, l.signs, from, to, model) / (2 * fit.noise); };
    const double placed = l.bounds[k];
    const double here = fitHere();
    const double cell = std::min(CellLength(l.bounds, k - 1), CellLength(l.bounds, k));
    double cost = std::numeric_limits<double>::infinity();
    for (double shift : {-kDoubtShift, kDoubtShift}) {
      l.bounds[k] = placed + shift * cell;
      cost = std::min(cost, here - fitHere());
    }
    l.bounds[k] = placed;
    const float sure = Sureness(cost);
    cells[k - 1].confidence = std::min(cells[k - 1].confidence, sure);
    cells[k].confidence = std::min(cells[k].confidence, sure);
  }
}

struct Placed {
  CellBounds inner;   // the window's cells' boundaries, both ends included
  ValueChoice choice;  // over the window and its context
  double score = kUnlikely;
};

// A window's cells valued and timed within their context (the stretch's
// cells [kContext, kContext + cells)), scored with the local clock's prior.
Placed PlaceWindow(std::span<const float> x, double rate, const PulseFit& fit, CellStretch st, size_t cells,
                   double period) {
  Placed p;
  Settled settled = Settle(x, rate, fit, std::move(st), kContext + 1, kContext + cells);
  p.choice = std::move(settled.choice);
  if (p.choice.logLikelihood == kUnlikely) return p;
  p.inner.assign(settled.bounds.begin() + static_cast<std::ptrdiff_t>(kContext),
                 settled.bounds.begin() + static_cast<std::ptrdiff_t>(kContext + cells) + 1);
  p.score = p.choice.logLikelihood + LengthPrior(settled.bounds, kContext, kContext + cells, period);
  return p;
}

}  // namespace

bool ChooseValuesByWaveform(std::span<const float> x, double sampleRate, RecoveredSwipe& swipe) {
  size_t count = swipe.cells.size();
  if (count < 2 * kContext + 1 || swipe.DoubtfulCount() == 0) return false;
  CellBounds bounds;
  std::vector<uint8_t> values;
  for (const RecoveredCell& c : swipe.cells) bounds.push_back(c.start), values.push_back(c.value);
  bounds.push_back(swipe.cells.back().end);
  for (size_t k = 0; k < count; ++k) {
    if (!(CellLength(bounds, k) > 0)) return false;
  }
  const PulseFit fit = FitPulses(x, sampleRate, bounds, values);
  if (!(fit.noise > 0) || !std::isfinite(fit.noise)) return false;
  if (HasCardStop(x, sampleRate, bounds, fit.noise) || !UnderHiss(fit)) return false;

  std::vector<bool> doubted;
  for (const RecoveredCell& c : swipe.cells) doubted.push_back(c.Doubtful());
  Settled settled = SettleAll(x, sampleRate, fit, bounds);
  if (settled.choice.logLikelihood == kUnlikely) return false;
  // The search over all placings wins where it is likelier, by a margin
  // where it counts cells more or fewer than the clock. It also looks past
  // the clock's ends while the signal is louder than the hiss, where the
  // clock may have lost the swipe: against the clock's cells, those samples
  // count as silence.
  const CellBounds reach = WithHeardEnds(x, sampleRate, fit.noise, bounds);
  const SearchedCells found = SearchCells(x, sampleRate, fit, reach);
  if (!found.values.empty()) {
    Settled searched = SettleAll(x, sampleRate, fit, found.bounds);
    const double margin = searched.choice.values.size() != settled.choice.values.size() ? kRecountNats : 0;
    const double silence = -(SquaredOver(x, sampleRate, reach.front(), bounds.front()) +
                             SquaredOver(x, sampleRate, bounds.back(), reach.back())) / (2 * fit.noise);
    if (searched.choice.logLikelihood != kUnlikely &&
        searched.choice.logLikelihood + ClockPrior(searched.bounds, reach) >
            settled.choice.logLikelihood + silence + ClockPrior(settled.bounds, reach) + margin) {
      settled = std::move(searched);
      doubted.assign(settled.choice.values.size(), false);
    }
  }
  count = settled.choice.values.size();
  const ValueChoice& global = settled.choice;
  bounds = settled.bounds;
  std::vector<RecoveredCell> cells(count);
  for (size_t k = 0; k < count; ++k) {
    cells[k].start = bounds[k];
    cells[k].end = bounds[k + 1];
    cells[k].value = global.values[k];
    cells[k].confidence = Sureness(global.margins[k]);
  }
  const std::vector<std::pair<size_t, size_t>> windows = UnsureWindows(doubted, bounds, global.margins);
  // From the last, so that the earlier cells keep their places.
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    const size_t a = w->first;
    const size_t b = w->second;
    if (a < kContext || b + kContext > count) continue;
    const double period = LocalPeriod(bounds, a, b);
    if (!(period > 0)) continue;
    const auto tryCells = [&](const CellBounds& inner) {
      CellStretch st;
      for (size_t k = a - kContext; k < a; ++k) st.bounds.push_back(bounds[k]), st.forced.push_back(static_cast<int8_t>(cells[k].value));
      for (size_t i = 0; i + 1 < inner.size(); ++i) st.bounds.push_back(inner[i]), st.forced.push_back(-1);
      for (size_t k = b; k < b + kContext; ++k) st.bounds.push_back(bounds[k]), st.forced.push_back(static_cast<int8_t>(cells[k].value));
      st.bounds.push_back(bounds[b + kContext]);
      st.startSign = global.signs[a - kContext];
      st.endSign = b + kContext < count ? global.signs[b + kContext] : 0;
      return PlaceWindow(x, sampleRate, fit, std::move(st), inner.size() - 1, period);
    };
    const CellBounds clocked(bounds.begin() + static_cast<std::ptrdiff_t>(a), bounds.begin() + static_cast<std::ptrdiff_t>(b) + 1);
    const Placed asClocked = tryCells(clocked);
    Placed best = asClocked;
    double runnerUp = kUnlikely;
    const auto consider = [&](const CellBounds& inner) {
      Placed p = tryCells(inner);
      if (inner.size() != clocked.size()) p.score -= kRecountNats;
      if (p.score > best.score) {
        runnerUp = best.score;
        best = std::move(p);
      } else {
        runnerUp = std::max(runnerUp, p.score);
      }
    };
    const double span = bounds[b] - bounds[a];
    const long nearest = std::lround(span / period);
    for (long n = std::max(1L, nearest - 1); n <= nearest + 1; ++n) {
      CellBounds inner;
      for (long i = 0; i <= n; ++i) inner.push_back(bounds[a] + span * static_cast<double>(i) / static_cast<double>(n));
      consider(inner);
    }
    // A window's cells are no surer than their placing's lead over the
    // runner-up.
    const float placing = Sureness(best.score - runnerUp);
    if (best.score == asClocked.score) {
      for (size_t k = a; k < b; ++k) cells[k].confidence = std::min(cells[k].confidence, placing);
      continue;
    }
    std::vector<RecoveredCell> placed;
    for (size_t i = 0; i + 1 < best.inner.size(); ++i) {
      RecoveredCell c;
      c.start = best.inner[i];
      c.end = best.inner[i + 1];
      c.value = best.choice.values[kContext + i];
      c.confidence = std::min(Sureness(best.choice.margins[kContext + i]), placing);
      placed.push_back(c);
    }
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(a), cells.begin() + static_cast<std::ptrdiff_t>(b));
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(a), placed.begin(), placed.end());
  }
  const double firstSign = TrimUnheardEdges(x, sampleRate, fit, global.signs.front(), cells);
  DoubtLooseBoundaries(x, sampleRate, fit, firstSign, cells);
  swipe.cells = std::move(cells);
  swipe.start = swipe.cells.front().start;
  swipe.end = swipe.cells.back().end;
  return true;
}

}  // namespace flux
