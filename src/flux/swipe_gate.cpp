#include "flux/swipe_gate.h"

#include <algorithm>
#include <cmath>

namespace flux {

namespace {

// A block is sound when its peak is this many times the quiet level, and at
// least kLoudFloor (about -46 dB full scale), so a dead-quiet input does not
// take its own hiss for a card.
constexpr double kLoudOverQuiet = 4;
constexpr double kLoudFloor = 0.005;
// The offset follows the blocks' means by this share per block.
constexpr double kOffsetFollow = 0.05;

}  // namespace

SwipeGate::SwipeGate(double sampleRate, double silenceSeconds)
    : sampleRate_(sampleRate), silenceSeconds_(silenceSeconds) {}

GateReport SwipeGate::Feed(std::span<const float> block) {
  GateReport report;
  if (block.empty()) {
    report.started = started_;
    report.ended = ended_;
    return report;
  }
  double mean = 0;
  for (float v : block) mean += v;
  mean /= static_cast<double>(block.size());
  if (!offsetKnown_) {
    offset_ = mean;
    offsetKnown_ = true;
  } else if (!started_) {
    offset_ += kOffsetFollow * (mean - offset_);
  }
  for (float v : block) report.level = std::max(report.level, std::abs(v - offset_));

  const double loud = std::max(kLoudFloor, kLoudOverQuiet * std::max(0.0, quiet_));
  const bool sound = report.level >= loud;
  if (!started_) {
    // The first block is taken for quiet: nobody swipes that fast, and an
    // input's hiss must not pass for a card before its level is known.
    if (sound && quiet_ >= 0) {
      started_ = true;
    } else {
      quiet_ = quiet_ < 0 ? report.level : std::min(quiet_, report.level);
    }
  } else if (!ended_) {
    silentFrames_ = sound ? 0 : silentFrames_ + block.size();
    ended_ = static_cast<double>(silentFrames_) >= std::round(silenceSeconds_ * sampleRate_);
  }
  report.started = started_;
  report.ended = ended_;
  return report;
}

}  // namespace flux
