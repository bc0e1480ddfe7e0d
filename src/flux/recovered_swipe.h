#pragma once
// What the clock recovery makes of one swipe: its cells in time order, each
// with the flux changes that open and close it and how sure the recovery is
// of it, and the swipe's flux changes themselves.

#include <cstdint>
#include <span>
#include <vector>

namespace flux {

// Cells below this confidence are doubtful: a damaged spot, a dropped or a
// stray flux change.
inline constexpr float kLowConfidence = 0.5f;

struct RecoveredCell {
  double start = 0;  // seconds into the recording: the flux change that opens the cell (for a
                     // cell that needed a missing or moved change, where the clock puts it)
  double end = 0;    // the one that closes it
  uint8_t value = 0;
  float confidence = 1;  // 0..1

  bool Doubtful() const { return confidence < kLowConfidence; }
};

struct RecoveredSwipe {
  double start = 0;  // seconds into the recording: the first cell's start
  double end = 0;    // the last cell's end
  std::vector<RecoveredCell> cells;  // in time order: a swipe from the far end gives them reversed
  std::vector<double> fluxTimes;     // the swipe's flux changes, seconds into the recording, in time order
  // The sound ran on without a pause past the longest stretch searched at
  // once, and this swipe reaches that cut: it is a piece of a longer one.
  bool cut = false;

  // Cells read along a stripe (by a reader-writer, or built from a reader's
  // characters) in this form: no clock timed them, and they are as sure as read.
  static RecoveredSwipe Untimed(std::span<const uint8_t> values) {
    RecoveredSwipe swipe;
    swipe.cells.resize(values.size());  // a cell is untimed and sure until a clock says otherwise
    for (size_t i = 0; i < values.size(); ++i) swipe.cells[i].value = values[i];
    return swipe;
  }

  std::vector<uint8_t> Values() const {
    std::vector<uint8_t> values;
    values.reserve(cells.size());
    for (const RecoveredCell& c : cells) values.push_back(c.value);
    return values;
  }
  size_t DoubtfulCount() const {
    size_t n = 0;
    for (const RecoveredCell& c : cells) n += c.Doubtful() ? 1 : 0;
    return n;
  }
};

}  // namespace flux
