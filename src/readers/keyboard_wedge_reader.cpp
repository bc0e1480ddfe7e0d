#include "readers/keyboard_wedge_reader.h"

#include <span>

namespace readers {

namespace {

// Events read at once: a whole swipe's worth of keys.
constexpr size_t kReadBytes = 256 * devices::kInputEventSize;

}  // namespace

std::unique_ptr<KeyboardWedgeReader> KeyboardWedgeReader::Open(const std::string& path, std::string& failure) {
  std::unique_ptr<platform::InputDevice> device = platform::InputDevice::Open(path, "input", failure);
  if (!device) return nullptr;
  return std::unique_ptr<KeyboardWedgeReader>(new KeyboardWedgeReader(path, std::move(device)));
}

std::string KeyboardWedgeReader::Start() {
  if (gone_) return "Das Gerät " + path_ + " ist nicht mehr da.";
  if (!device_->Grab()) return path_ + " ist kein Eingabegerät (/dev/input/eventN)";
  if (device_->IsDevice()) {
    // Keys pressed before the read do not belong to its swipe.
    std::vector<uint8_t> stale;
    while (device_->Read(stale, kReadBytes, 0) == platform::InputDevice::ReadEnd::kData) stale.clear();
    bytes_.clear();
    typing_ = {};
  }
  return {};
}

CharacterSwipe KeyboardWedgeReader::EndSwipe() {
  std::optional<std::string> fault = typing_.TakeFault();
  std::string text = typing_.TakeText();
  if (fault) return {{}, "Tastatur-Leser " + path_ + ": " + *fault};
  return Checked({decode::SplitTypedSwipe(text), std::nullopt});
}

std::optional<CharacterSwipe> KeyboardWedgeReader::TakeEvents() {
  size_t at = 0;
  std::optional<CharacterSwipe> swipe;
  for (; !swipe && at + devices::kInputEventSize <= bytes_.size(); at += devices::kInputEventSize) {
    const auto event = devices::DecodeInputEvent(
        std::span<const uint8_t, devices::kInputEventSize>(bytes_.data() + at, devices::kInputEventSize));
    const devices::KeyTyping::Step step = typing_.Take(event);
    if (step != devices::KeyTyping::Step::kNothing) lastKey_ = std::chrono::steady_clock::now();
    if (step == devices::KeyTyping::Step::kSwipeEnded) swipe = EndSwipe();
  }
  bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<long>(at));
  return swipe;
}

std::optional<CharacterSwipe> KeyboardWedgeReader::Poll(int timeoutMs) {
  if (std::optional<CharacterSwipe> swipe = TakeEvents()) return swipe;
  if (gone_) return CharacterSwipe{{}, "Das Gerät " + path_ + " ist nicht mehr da."};
  const platform::InputDevice::ReadEnd end = device_->Read(bytes_, kReadBytes, timeoutMs);
  if (std::optional<CharacterSwipe> swipe = TakeEvents()) return swipe;
  const bool paused = std::chrono::steady_clock::now() - lastKey_ >
                      std::chrono::duration<double>(devices::kSwipePauseSeconds);
  if (end == platform::InputDevice::ReadEnd::kGone) {
    gone_ = true;
    // A swipe the device sent before it went is whole; without one the read has nothing to wait for.
    if (typing_.Typing()) return EndSwipe();
    return CharacterSwipe{{}, "Das Gerät " + path_ + " ist nicht mehr da (ausgesteckt?)."};
  }
  // A device's keys come as they are typed: a pause ends the swipe. A FIFO or
  // file hands over events when its writer does, and their time stamps
  // tell the pauses.
  if (device_->IsDevice() && typing_.Typing() && paused) return EndSwipe();
  return std::nullopt;
}

}  // namespace readers
