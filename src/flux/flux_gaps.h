#pragma once
// Long gaps between flux changes: where one swipe ended and the next began,
// or where the card stood still in the hand for a moment. A gap is no run of
// zero cells: the clock holds across a pause, and a new swipe starts afresh.

#include <cstddef>
#include <span>
#include <vector>

namespace flux {

// The changes [first, last] of one swipe.
struct ChangeRange {
  size_t first = 0;
  size_t last = 0;
};

// The times split where one swipe ends and another begins: at a gap with a
// run of zeros (intervals of one length) on either side, one card's
// trailing zeros and the next one's lead-in, or with cells of far other
// lengths on either side. Other gaps are pauses and stay within their
// swipe. Every change belongs to one range.
std::vector<ChangeRange> SwipesApart(std::span<const double> times);

// A swipe's times with each pause shortened to the cell or half cell it
// interrupted (a run of half cells pairs up into 1s, so the halves on either
// side tell which), and the way back to the recording's times.
class PauselessTimes {
 public:
  explicit PauselessTimes(std::span<const double> times);
  const std::vector<double>& Times() const { return times_; }
  // A time of Times() as the recording has it.
  double Recorded(double t) const;

 private:
  std::vector<double> times_;
  std::vector<double> pauseEnds_;  // in Times(), where each pause ended
  std::vector<double> removed_;    // seconds taken out up to and with that pause
};

}  // namespace flux
