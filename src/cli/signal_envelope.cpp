/*
 * Reduces samples to one low and high value per column. Each column joins the interpolated signal
 * at its two edges with the samples between them, so neighbours share an edge value and the trace
 * has no gaps.
 */
#include "cli/signal_envelope.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {

// The signal at time t (in samples), between the two samples around it.
float At(std::span<const float> samples, double t) {
  if (t < 0 || samples.empty() || t > static_cast<double>(samples.size() - 1)) return 0;
  const auto i = static_cast<size_t>(t);
  // Exactly on the last sample there is no next one to blend with.
  if (i + 1 >= samples.size()) return samples[i];
  const double share = t - static_cast<double>(i);
  return static_cast<float>(samples[i] * (1 - share) + samples[i + 1] * share);
}

}  // namespace

std::vector<EnvelopeColumn> SignalEnvelope(std::span<const float> samples, double sampleRate, double from, double to,
                                           size_t columns) {
  std::vector<EnvelopeColumn> envelope(columns);
  // Written as a negation so that a NaN time is caught too; the columns come back in their default
  // state.
  if (columns == 0 || !(to > from) || sampleRate <= 0) return envelope;
  const double perColumn = (to - from) * sampleRate / static_cast<double>(columns);
  const double count = static_cast<double>(samples.size());
  for (size_t c = 0; c < columns; ++c) {
    const double start = from * sampleRate + static_cast<double>(c) * perColumn;
    const double end = start + perColumn;
    const float a = At(samples, start);
    const float b = At(samples, end);
    EnvelopeColumn& column = envelope[c];
    column.low = std::min(a, b);
    column.high = std::max(a, b);
    // Rounding both ends up gives each sample to one column: from 2.5 to 4.0 takes sample 3, and
    // sample 4 opens the next.
    const auto first = static_cast<size_t>(std::clamp(std::ceil(start), 0.0, count));
    const auto last = static_cast<size_t>(std::clamp(std::ceil(end), 0.0, count));
    if (first < last) {
      const auto [lo, hi] = std::minmax_element(samples.begin() + first, samples.begin() + last);
      column.low = std::min(column.low, *lo);
      column.high = std::max(column.high, *hi);
    }
  }
  return envelope;
}

}  // namespace cli
