#include "slot/swipe_listener.h"

#include <algorithm>
#include <cmath>

#include "flux/swipe_decoder.h"
#include "kit/cp437.h"

namespace slot {
namespace {

// Quiet kept from before the swipe, for the decoder to learn the noise from.
constexpr double kQuietBeforeSeconds = 0.25;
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

SwipeListener::SwipeListener(int sampleRate, int channels) : sampleRate_(sampleRate), channels_(channels) {
  Restart();
}

void SwipeListener::Restart() {
  gate_ = std::make_unique<flux::SwipeGate>(sampleRate_);
  heard_ = flux::Pcm{sampleRate_, channels_, {}};
  note_ = failure_.empty() ? LevelNote(0) : failure_;
}

std::optional<SourcedSwipe> SwipeListener::Hear(std::vector<float> samples) {
  const flux::Pcm block{sampleRate_, channels_, std::move(samples)};
  const flux::GateReport report = gate_->Feed(LouderChannel(block));
  heard_.samples.insert(heard_.samples.end(), block.samples.begin(), block.samples.end());
  if (!report.started) {
    const size_t keep = static_cast<size_t>(kQuietBeforeSeconds * heard_.sampleRate) * heard_.channels;
    if (heard_.samples.size() > keep)
      heard_.samples.erase(heard_.samples.begin(), heard_.samples.end() - static_cast<std::ptrdiff_t>(keep));
  } else {
    failure_.clear();
  }
  note_ = failure_.empty() ? LevelNote(report.level) : failure_;
  if (!report.ended) return std::nullopt;
  flux::SwipeResult swipe = flux::DecodeSwipe(heard_);
  if (swipe.status == flux::SwipeStatus::kDecoded)
    return SourcedSwipe{.cells = std::move(swipe.cells), .fluxSeconds = std::move(swipe.flux.times)};
  failure_ = kit::Cp437FromUtf8(swipe.message);
  Restart();
  return std::nullopt;
}

}  // namespace slot
