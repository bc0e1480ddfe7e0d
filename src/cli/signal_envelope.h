#pragma once
// A recording reduced to what a picture can show: the lowest and highest
// sample in each pixel column, so a long recording draws fast and small.

#include <cstddef>
#include <span>
#include <vector>

#include "cli/plot_picture.h"

namespace cli {

// `columns` columns over [from, to) seconds. A column between two samples
// (a short stretch drawn wide) takes the line between them, so the trace
// stays continuous; times outside the recording read as 0.
std::vector<EnvelopeColumn> SignalEnvelope(std::span<const float> samples, double sampleRate, double from, double to,
                                           size_t columns);

}  // namespace cli
