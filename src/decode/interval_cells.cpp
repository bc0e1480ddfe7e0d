#include "decode/interval_cells.h"

#include <cmath>

namespace decode {

void ClassifyIntervals(const Intervals& intervals, int intervalCount, model::CardRecord& record) {
  double sum = 0;
  for (int j = 10; j <= intervalCount - 10; ++j) sum += intervals[j];
  const double meanInterval = sum / intervalCount;
  const double shortThreshold = meanInterval / 3;
  for (int j = 0; j <= intervalCount; ++j) {
    const double r = std::round(intervals[j] / shortThreshold);
    record.bits[j] = r < 2 ? 1 : 0;
  }
  record.bitCount = static_cast<int16_t>(intervalCount);
}

}  // namespace decode
