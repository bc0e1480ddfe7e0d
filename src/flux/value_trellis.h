#pragma once
// The values of a run of cells, chosen as one sequence: of every sequence
// of values and polarities the run's pulses could have, the one that
// explains the samples best under white hiss, with overlapping pulses of
// neighbouring cells scored together. Each cell is as sure as the best
// sequence with its other value is less likely.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "flux/pulse_model.h"

namespace flux {

inline constexpr double kUnlikely = -std::numeric_limits<double>::infinity();

// Cells whose values are chosen together.
struct CellStretch {
  CellBounds bounds;
  std::vector<int8_t> forced;  // per cell: -1 free, else its value
  double startSign = 0;        // the first opening's polarity, 0 free
  double endSign = 0;          // the closing boundary's, 0 free
};

struct ValueChoice {
  std::vector<uint8_t> values;
  std::vector<double> margins;  // nats the other value of each cell is less likely by
  std::vector<double> signs;    // of each cell's opening change
  double logLikelihood = kUnlikely;
};

// The best values of the stretch's cells; logLikelihood kUnlikely where no
// sequence meets what is forced.
ValueChoice BestValues(std::span<const float> x, double rate, const PulseFit& fit, const CellStretch& st);

}  // namespace flux
