#include "flux/swipe_stream.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "flux/flux_changes.h"

namespace flux {

namespace {

// Blocks of this length are the unit of loudness.
constexpr double kBlockSeconds = 0.01;
// The quiet level: this share of the recent blocks (this many) are quieter.
constexpr size_t kHistoryBlocks = 256;
constexpr double kQuietShare = 0.1;
// Below this rms (full scale 1) a block is quiet whatever came before: the
// hiss of an input that is turned down.
constexpr double kQuietFloor = 2e-4;
// A block louder than kSoundOverQuiet times the quiet level is sound; a
// stretch has held a swipe's worth of sound once one block was kLoudOverQuiet
// times the quiet, and closes after kSilenceSeconds without sound: longer
// than a hand stands still mid-swipe.
constexpr double kSoundOverQuiet = 1.4;
constexpr double kLoudOverQuiet = 1.8;
constexpr double kSilenceSeconds = 0.35;
// Kept from before the first sound.
constexpr double kPreRollSeconds = 0.1;
// The pre-roll is trimmed when this much more has gathered, so trimming
// costs little per sample.
constexpr double kTrimSlackSeconds = 1;

size_t Samples(double seconds, double sampleRate) {
  return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * sampleRate)));
}

void Shift(RecoveredSwipe& swipe, double seconds) {
  for (double& t : swipe.fluxTimes) t += seconds;
  for (RecoveredCell& c : swipe.cells) {
    c.start += seconds;
    c.end += seconds;
  }
  swipe.start += seconds;
  swipe.end += seconds;
}

}  // namespace

SwipeStream::SwipeStream(double sampleRate)
    : sampleRate_(sampleRate),
      blockLength_(Samples(kBlockSeconds, sampleRate)),
      silenceBlocks_(static_cast<size_t>(std::lround(kSilenceSeconds / kBlockSeconds))),
      preRoll_(Samples(kPreRollSeconds, sampleRate)),
      longestStretch_(Samples(kLongestStretchSeconds, sampleRate)) {
  history_.reserve(kHistoryBlocks);
}

void SwipeStream::Feed(std::span<const float> samples) {
  // A block's worth at a time: appended at once, then measured in place.
  while (!samples.empty()) {
    const size_t take = std::min(samples.size(), blockLength_ - inBlock_);
    const size_t from = stretch_.size();
    stretch_.insert(stretch_.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take));
    samples = samples.subspan(take);
    for (size_t i = from; i < stretch_.size(); ++i) {
      float& v = stretch_[i];
      if (!std::isfinite(v)) {
        v = 0;
        ++nonFinite_;
      }
      sum_ += v;
      sumOfSquares_ += static_cast<double>(v) * v;
    }
    inBlock_ += take;
    if (inBlock_ == blockLength_) EndBlock();
  }
}

void SwipeStream::EndBlock() {
  const double n = static_cast<double>(inBlock_);
  const double mean = sum_ / n;
  const double rms = std::sqrt(std::max(0.0, sumOfSquares_ / n - mean * mean));
  inBlock_ = 0;
  sum_ = sumOfSquares_ = 0;
  if (history_.size() < kHistoryBlocks) {
    history_.push_back(rms);
  } else {
    history_[historyNext_] = rms;
    historyNext_ = (historyNext_ + 1) % kHistoryBlocks;
  }
  scratch_ = history_;
  const auto rank = scratch_.begin() + static_cast<std::ptrdiff_t>(kQuietShare * static_cast<double>(scratch_.size() - 1));
  std::nth_element(scratch_.begin(), rank, scratch_.end());
  // Once a stretch has grown loud its own blocks must not raise the quiet
  // level: a long swipe after little quiet would otherwise become the quiet,
  // and its weaker end silence.
  const double quiet = std::min(std::max(*rank, kQuietFloor), quietBeforeLoud_);
  const bool sound = rms > kSoundOverQuiet * quiet;

  if (!open_) {
    if (sound) {
      open_ = true;
      silentBlocks_ = 0;
    } else if (stretch_.size() > preRoll_ + Samples(kTrimSlackSeconds, sampleRate_)) {
      const size_t drop = stretch_.size() - preRoll_;
      stretch_.erase(stretch_.begin(), stretch_.begin() + static_cast<std::ptrdiff_t>(drop));
      stretchStart_ += drop;
    }
  }
  if (open_) {
    const bool loudSeen = quietBeforeLoud_ != kNotLoudYet;
    if (!loudSeen && rms > kLoudOverQuiet * quiet) {
      quietBeforeLoud_ = quiet;
      loudFrom_ = stretch_.size() - blockLength_;
    }
    silentBlocks_ = sound ? 0 : silentBlocks_ + 1;
    if (loudSeen && silentBlocks_ >= silenceBlocks_) {
      CloseStretch(false);
    } else if (stretch_.size() >= longestStretch_) {
      OnBound();
    }
  }
}

void SwipeStream::OnBound() {
  // A stretch that grew loud late (the one open since the recording began,
  // after a long quiet) is searched and let go up to a little before its
  // first loud block: the bound counts from the sound, and a swipe after
  // the quiet is heard whole.
  if (quietBeforeLoud_ == kNotLoudYet || loudFrom_ <= preRoll_) {
    CloseStretch(true);
    return;
  }
  const size_t drop = loudFrom_ - preRoll_;
  Search(drop, false);
  stretch_.erase(stretch_.begin(), stretch_.begin() + static_cast<std::ptrdiff_t>(drop));
  stretchStart_ += drop;
  loudFrom_ = preRoll_;
}

// The swipes in the stretch's first `length` samples. soundGoesOn: the
// stretch reached the bound and the samples after these carry on its sound;
// a part shorter than the stretch is followed by the rest of it.
void SwipeStream::Search(size_t length, bool soundGoesOn) {
  const double from = static_cast<double>(stretchStart_) / sampleRate_;
  const double to = from + static_cast<double>(length) / sampleRate_;
  const bool followed = soundGoesOn || length < stretch_.size();
  bool reached = false;
  for (RecoveredSwipe& found : FindSwipes(std::span<const float>(stretch_).first(length), sampleRate_)) {
    Shift(found, from);
    // Closer to a cut than the silence that would have ended its stretch:
    // the swipe went on (or came) across it.
    const bool reachesCut = followed && to - found.end < kSilenceSeconds;
    reached = reached || reachesCut;
    found.cut = reachesCut || found.start - lastCut_ < kSilenceSeconds;
    found_.push_back(std::move(found));
  }
  if (soundGoesOn || reached) lastCut_ = to;
}

void SwipeStream::CloseStretch(bool atBound) {
  Search(stretch_.size(), atBound);
  stretchStart_ += stretch_.size() - inBlock_;
  stretch_.erase(stretch_.begin(), stretch_.end() - static_cast<std::ptrdiff_t>(inBlock_));
  open_ = false;
  quietBeforeLoud_ = kNotLoudYet;
  silentBlocks_ = 0;
}

void SwipeStream::Finish() {
  if (open_ && !stretch_.empty()) CloseStretch(false);
  stretch_.clear();
  inBlock_ = 0;
  sum_ = sumOfSquares_ = 0;
}

std::vector<RecoveredSwipe> SwipeStream::Take() {
  std::vector<RecoveredSwipe> taken = std::move(found_);
  found_.clear();
  return taken;
}

}  // namespace flux
