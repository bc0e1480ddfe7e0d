/*
 * Feeds live sound to a swipe listener. StartListening must come first: it opens a fresh capture
 * and builds a listener for that capture's rate and channels, and each Listen then passes one
 * block on and copies the listener's note.
 */
#include "readers/live_swipe_source.h"

#include "tui/kit/cp437.h"

namespace readers {
namespace {

constexpr int kBlocksPerSecond = 100;

}  // namespace

LiveSwipeOpening LiveSwipeSource::Open(const std::string& device) {
  std::string error;
  std::unique_ptr<platform::AlsaCapture> capture = platform::AlsaCapture::Open(device, error);
  if (!capture) return {nullptr, error + " (Gerätename prüfen: arecord -L listet sie; Gruppe audio)"};
  return {std::unique_ptr<LiveSwipeSource>(new LiveSwipeSource(device, std::move(capture))), {}};
}

std::string LiveSwipeSource::Describe() const { return kit::Cp437FromUtf8("Audioeingang " + device_); }

std::string LiveSwipeSource::StartListening() {
  // The old capture goes before the new one opens, because an ALSA hardware device often admits a
  // single opener.
  capture_.reset();
  std::string error;
  capture_ = platform::AlsaCapture::Open(device_, error);
  if (!capture_) return kit::Cp437FromUtf8(error);
  listener_.emplace(capture_->sampleRate(), capture_->channels());
  note_ = listener_->note();
  return {};
}

std::optional<slot::SourcedSwipe> LiveSwipeSource::Listen() {
  if (!capture_ || !listener_) return std::nullopt;
  std::string error;
  // At 48000 Hz this asks for 480.
  std::vector<float> block = capture_->Read(static_cast<size_t>(capture_->sampleRate() / kBlocksPerSecond), error);
  if (!error.empty()) {
    note_ = kit::Cp437FromUtf8(error);
    // Without a capture, later calls return at the top, so the error note stays.
    capture_.reset();
    return std::nullopt;
  }
  std::optional<slot::SourcedSwipe> swipe = listener_->Hear(std::move(block));
  note_ = listener_->note();
  return swipe;
}

bool LiveSwipeSource::StartWrite(const std::vector<uint8_t>&, double) {
  note_ = kit::Cp437FromUtf8("Ein Audioeingang lässt sich nicht beschreiben: nichts geschrieben...");
  return false;
}

}  // namespace readers
