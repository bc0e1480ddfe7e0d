#include "slot/swipe_listener.h"

#include <algorithm>
#include <cmath>

#include "flux/pcm.h"
#include "tui/kit/cp437.h"

namespace slot {
namespace {

// The gate waits for longer silence than the decoder does to close a swipe,
// so that a card in the sound has been handed over when the sound ends.
constexpr double kSoundEndSeconds = 0.5;
// The bar spans this many decibels below full scale.
constexpr double kBarDecibels = 60;
constexpr int kBarCells = 10;
constexpr char kBarFull = static_cast<char>(0xDB);
constexpr char kBarEmpty = static_cast<char>(0xFA);

// The channel a block's level is taken from: the louder one.
std::vector<float> LouderChannel(const flux::Pcm& block) {
  if (block.channels == 1) return block.samples;
  std::vector<float> best;
  float bestPeak = -1;
  for (int c = 0; c < block.channels; ++c) {
    std::vector<float> channel = block.Channel(c);
    float peak = 0;
    for (float v : channel) peak = std::max(peak, std::abs(v));
    if (peak > bestPeak) {
      bestPeak = peak;
      best = std::move(channel);
    }
  }
  return best;
}

}  // namespace

std::string LevelNote(double level) {
  const double decibels = level > 0 ? 20 * std::log10(level) : -kBarDecibels;
  const int filled =
      std::clamp(static_cast<int>(std::lround((decibels + kBarDecibels) / kBarDecibels * kBarCells)), 0, kBarCells);
  std::string note = "Pegel ";
  note.append(static_cast<size_t>(filled), kBarFull);
  note.append(static_cast<size_t>(kBarCells - filled), kBarEmpty);
  note += " " + std::to_string(std::clamp(static_cast<int>(std::lround(level * 100)), 0, 100)) + "%";
  return note;
}

SwipeListener::SwipeListener(int sampleRate, int channels)
    : sampleRate_(sampleRate),
      channels_(channels),
      decoder_(sampleRate, channels),
      gate_(sampleRate, kSoundEndSeconds),
      note_(LevelNote(0)) {}

std::optional<SourcedSwipe> SwipeListener::Hear(std::vector<float> samples) {
  const flux::Pcm block{sampleRate_, channels_, std::move(samples)};
  const flux::GateReport report = gate_.Feed(LouderChannel(block));
  if (report.started) failure_.clear();
  decoder_.Feed(block.samples);
  for (flux::RecoveredSwipe& found : decoder_.Take()) {
    found_.push_back(SourcedSwipe{.swipe = std::move(found), .bitsPerInch = 0});
  }

  std::optional<SourcedSwipe> swipe;
  if (!found_.empty()) {
    swipe = std::move(found_.front());
    found_.pop_front();
    cardSinceGate_ = true;
  }
  if (report.ended) {
    if (!cardSinceGate_) failure_ = kit::Cp437FromUtf8(flux::kNoCardMessage);
    gate_ = flux::SwipeGate(sampleRate_, kSoundEndSeconds);
    cardSinceGate_ = false;
  }
  note_ = failure_.empty() ? LevelNote(report.level) : failure_;
  return swipe;
}

}  // namespace slot
