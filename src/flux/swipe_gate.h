#pragma once
// Listening for a swipe on a live input, block by block: the input level,
// when a swipe has started, and when it has ended (a while of silence after
// it). The quiet level is learnt from the blocks before the swipe. Fed one
// channel (or a mono input).

#include <cstddef>
#include <span>

namespace flux {

struct GateReport {
  double level = 0;  // the block's peak, full scale 1, offset removed
  bool started = false;
  bool ended = false;
};

class SwipeGate {
 public:
  explicit SwipeGate(double sampleRate, double silenceSeconds = 0.2);
  GateReport Feed(std::span<const float> block);

 private:
  double sampleRate_;
  double silenceSeconds_;
  double offset_ = 0;
  bool offsetKnown_ = false;
  double quiet_ = -1;  // the quietest block's peak so far, before the swipe
  bool started_ = false;
  bool ended_ = false;
  size_t silentFrames_ = 0;
};

}  // namespace flux
