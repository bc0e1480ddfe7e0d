#pragma once
// One channel of a recording heard block by block, of any length, in bounded
// memory and linear time. The quiet level is learnt as it goes; a stretch of
// sound is kept from a little before it grows loud to a while of silence
// after it (or to a bound, for sound that never ends), and each stretch is
// searched for a swipe when it closes. A swipe that reaches a cut made at
// the bound is handed out marked cut. Non-finite samples count as 0.

#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "flux/recovered_swipe.h"

namespace flux {

// The longest stretch of sound searched at once (longer than the slowest
// swipe): a swipe longer than this is heard in pieces.
inline constexpr double kLongestStretchSeconds = 4;

class SwipeStream {
 public:
  explicit SwipeStream(double sampleRate);
  void Feed(std::span<const float> samples);
  // The recording has ended: the open stretch is searched too.
  void Finish();
  // The swipes found since the last call, in time order, their times counted
  // from the recording's first sample.
  std::vector<RecoveredSwipe> Take();
  size_t NonFiniteSamples() const { return nonFinite_; }

 private:
  void EndBlock();
  void OnBound();
  void CloseStretch(bool atBound);
  void Search(size_t length, bool soundGoesOn);

  double sampleRate_;
  size_t blockLength_;
  size_t silenceBlocks_;
  size_t preRoll_;
  size_t longestStretch_;
  size_t inBlock_ = 0;
  double sum_ = 0;
  double sumOfSquares_ = 0;
  std::vector<double> history_;  // recent blocks' rms, a ring
  size_t historyNext_ = 0;
  std::vector<double> scratch_;
  std::vector<float> stretch_;
  size_t stretchStart_ = 0;  // the sample stretch_ starts with
  bool open_ = true;         // a recording may start in the middle of a swipe
  // The quiet level when the open stretch first grew loud: a swipe's worth of
  // sound, after which silence closes it.
  static constexpr double kNotLoudYet = std::numeric_limits<double>::infinity();
  double quietBeforeLoud_ = kNotLoudYet;
  size_t silentBlocks_ = 0;
  size_t loudFrom_ = 0;  // where in stretch_ the open stretch first grew loud
  // Seconds into the recording where the last stretch closed at the bound
  // while sound went on; the next one starts in the middle of that sound.
  double lastCut_ = -std::numeric_limits<double>::infinity();
  size_t nonFinite_ = 0;
  std::vector<RecoveredSwipe> found_;
};

}  // namespace flux
