/*
 * Turns a swipe's cells and their end times into the timed line states that LinesAt steps through.
 */
#include "slot/reader_chip.h"

namespace slot {

void ReaderChip::Load(const std::vector<uint8_t>& cells, const std::vector<int64_t>& endsNs, int64_t startNs) {
  Clear();
  int64_t cellStart = startNs;
  for (size_t k = 0; k < cells.size() && k < endsNs.size(); ++k) {
    // A cell from 1000 to 1400 ns raises the clock again at 1600.
    cells_.push_back({endsNs[k], endsNs[k] + (endsNs[k] - cellStart) / 2, cells[k]});
    cellStart = endsNs[k];
  }
}

void ReaderChip::Clear() {
  cells_.clear();
  passed_ = 0;
}

}  // namespace slot
