/*
 * Turns a sound-card input into swipes, one block per Listen call. Each block goes to the gate,
 * which judges the level and marks where a swipe starts and ends, and is also appended to heard_,
 * which is decoded as a whole once the gate reports the end. StartListening must succeed before
 * Restart may run, since gate and buffer take their rate and channels from the open capture. A
 * failed decoding starts over on the same capture, while a read error closes it and makes later
 * Listen calls return empty until the next StartListening.
 */
#include "platform/live_swipe_source.h"

#include <algorithm>
#include <cmath>

#include "flux/swipe_decoder.h"
#include "kit/cp437.h"

namespace platform {
namespace {

constexpr int kBlocksPerSecond = 100;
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
  // Below every possible peak, so a silent block still yields its first channel; on a tie the
  // earlier channel stays.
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
  // The logarithm has no value at zero, so silence is put at the bottom of the bar. A level of 0.1
  // is -20 dB, which fills 40/60 of ten cells, rounded to 7, beside "10%".
  const double decibels = level > 0 ? 20 * std::log10(level) : -kBarDecibels;
  const int filled =
      std::clamp(static_cast<int>(std::lround((decibels + kBarDecibels) / kBarDecibels * kBarCells)), 0, kBarCells);
  std::string note = "Pegel ";
  note.append(static_cast<size_t>(filled), kBarFull);
  note.append(static_cast<size_t>(kBarCells - filled), kBarEmpty);
  note += " " + std::to_string(std::clamp(static_cast<int>(std::lround(level * 100)), 0, 100)) + "%";
  return note;
}

LiveSwipeOpening LiveSwipeSource::Open(const std::string& device) {
  std::string error;
  std::unique_ptr<AlsaCapture> capture = AlsaCapture::Open(device, error);
  if (!capture) return {nullptr, error + " (Gerätename prüfen: arecord -L listet sie; Gruppe audio)"};
  return {std::unique_ptr<LiveSwipeSource>(new LiveSwipeSource(device, std::move(capture))), {}};
}

std::string LiveSwipeSource::Describe() const { return kit::Cp437FromUtf8("Audioeingang " + device_); }

std::string LiveSwipeSource::StartListening() {
  // The old capture is closed first, so the device is free when it is opened again.
  capture_.reset();
  std::string error;
  capture_ = AlsaCapture::Open(device_, error);
  if (!capture_) return kit::Cp437FromUtf8(error);
  failure_.clear();
  Restart();
  return {};
}

void LiveSwipeSource::Restart() {
  gate_ = std::make_unique<flux::SwipeGate>(capture_->sampleRate());
  heard_ = flux::Pcm{capture_->sampleRate(), capture_->channels(), {}};
  note_ = failure_.empty() ? LevelNote(0) : failure_;
}

SourcedSwipe LiveSwipeSource::Listen() {
  if (!capture_) return {};
  std::string error;
  flux::Pcm block{capture_->sampleRate(), capture_->channels(),
                  capture_->Read(static_cast<size_t>(capture_->sampleRate() / kBlocksPerSecond), error)};
  if (!error.empty()) {
    note_ = kit::Cp437FromUtf8(error);
    capture_.reset();
    return {};
  }
  const flux::GateReport report = gate_->Feed(LouderChannel(block));
  heard_.samples.insert(heard_.samples.end(), block.samples.begin(), block.samples.end());
  if (!report.started) {
    // Rounded to whole frames before the channels are multiplied in, so the cut never swaps
    // channels: 22050 Hz stereo keeps 5512 * 2 = 11024 samples.
    const size_t keep = static_cast<size_t>(kQuietBeforeSeconds * heard_.sampleRate) * heard_.channels;
    if (heard_.samples.size() > keep)
      heard_.samples.erase(heard_.samples.begin(), heard_.samples.end() - static_cast<std::ptrdiff_t>(keep));
  } else {
    // The reason for the last failure stays in the note until a new swipe begins.
    failure_.clear();
  }
  note_ = failure_.empty() ? LevelNote(report.level) : failure_;
  if (!report.ended) return {};
  flux::SwipeResult swipe = flux::DecodeSwipe(heard_);
  if (swipe.status == flux::SwipeStatus::kDecoded) return {SourcedSwipe::Kind::kInTime, std::move(swipe.flux.times)};
  // Set before Restart, which copies it into the note.
  failure_ = kit::Cp437FromUtf8(swipe.message);
  Restart();
  return {};
}

bool LiveSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Ein Audioeingang lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace platform
