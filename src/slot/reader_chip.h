#pragma once
// The clock-and-data reader chip as the slot plays it. The chip knows a cell
// once the cell's end has passed the head: then its data line takes the
// cell's value and its clock line falls, to rise again half a cell later.
// With no card, the clock line is high.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace slot {

// The status bits the chip drives.
inline constexpr uint8_t kReaderData = 0x80;
inline constexpr uint8_t kReaderClock = 0x40;

class ReaderChip {
 public:
  // The cells of one swipe: cell k ends at endsNs[k], cell 0 began at startNs.
  void Load(const std::vector<uint8_t>& cells, const std::vector<int64_t>& endsNs, int64_t startNs);
  void Clear();

  // The two lines at time ns; ns never goes back between loads.
  uint8_t LinesAt(int64_t ns) {
    while (passed_ < cells_.size() && cells_[passed_].ns <= ns) ++passed_;
    if (passed_ == 0) return kReaderClock;
    const Cell& cell = cells_[passed_ - 1];
    uint8_t lines = 0;
    if (cell.value) lines |= kReaderData;
    if (ns >= cell.clockHighNs) lines |= kReaderClock;
    return lines;
  }
  // When the clock has risen after the last cell; 0 with no cells.
  int64_t quietNs() const { return cells_.empty() ? 0 : cells_.back().clockHighNs; }

 private:
  struct Cell {
    int64_t ns;           // data set, clock falls
    int64_t clockHighNs;  // clock rises again
    uint8_t value;
  };
  std::vector<Cell> cells_;
  size_t passed_ = 0;
};

}  // namespace slot
