#include "plot/signal_envelope.h"

#include <algorithm>
#include <cmath>

namespace plot {

SignalEnvelope::SignalEnvelope(double sampleRate, double from, double to, size_t columns)
    : sampleRate_(sampleRate),
      from_(from),
      perSample_(to > from && sampleRate > 0 ? static_cast<double>(columns) / ((to - from) * sampleRate) : 0),
      columns_(columns),
      reached_(columns, false) {}

void SignalEnvelope::Add(double column, float value) {
  if (column < 0 || column >= static_cast<double>(columns_.size())) return;
  const auto c = static_cast<size_t>(column);
  EnvelopeColumn& e = columns_[c];
  if (!reached_[c]) {
    e = {value, value};
    reached_[c] = true;
    return;
  }
  e.low = std::min(e.low, value);
  e.high = std::max(e.high, value);
}

void SignalEnvelope::Feed(std::span<const float> samples) {
  if (perSample_ == 0) return;
  const double width = static_cast<double>(columns_.size());
  for (const float sample : samples) {
    const float value = std::isfinite(sample) ? sample : 0.0f;  // as the swipe decoder takes them
    const size_t n = next_++;
    const double at = (static_cast<double>(n) - from_ * sampleRate_) * perSample_;
    const double before = at - perSample_;  // where the previous sample stood
    const float previous = last_;
    last_ = value;
    if (at < 0 || before >= width) continue;  // the line to it lies outside the time shown
    // Where the line from the previous sample crosses into a new column, that
    // column and the one before both hold the point of crossing.
    if (n > 0) {
      for (double edge = std::max(std::floor(before) + 1, 0.0); edge <= std::min(at, width); ++edge) {
        const auto crossing = static_cast<float>(previous + (value - previous) * (edge - before) / perSample_);
        Add(edge - 1, crossing);
        Add(edge, crossing);
      }
    }
    Add(at, value);
  }
}

std::vector<EnvelopeColumn> SignalEnvelope::Columns() const {
  std::vector<EnvelopeColumn> columns = columns_;
  for (size_t c = 0; c < columns.size(); ++c) {
    if (!reached_[c]) columns[c] = {0, 0};
  }
  return columns;
}

}  // namespace plot
