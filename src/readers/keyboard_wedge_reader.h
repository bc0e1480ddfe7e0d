#pragma once
// A keyboard-wedge card reader through its event device (kbd:/dev/input/eventN),
// or a FIFO or file carrying the same 24-byte key events. While a read waits
// the device is grabbed, so the swipe types into no other program; a swipe
// ends at Enter, after a pause of a tenth of a second, or when the stream ends.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "devices/key_events.h"
#include "platform/input_device.h"
#include "readers/character_reader.h"

namespace readers {

class KeyboardWedgeReader : public CharacterReader {
 public:
  // None, and why not in `failure` (German, UTF-8), when the path cannot be read.
  static std::unique_ptr<KeyboardWedgeReader> Open(const std::string& path, std::string& failure);

  std::string Describe() const override { return "Tastatur-Leser " + path_; }
  std::string Start() override;
  std::optional<CharacterSwipe> Poll(int timeoutMs) override;
  void Stop() override { device_->Release(); }

 private:
  KeyboardWedgeReader(std::string path, std::unique_ptr<platform::InputDevice> device)
      : path_(std::move(path)), device_(std::move(device)) {}
  // Takes the whole events received; the swipe if one of them ended it.
  std::optional<CharacterSwipe> TakeEvents();
  CharacterSwipe EndSwipe();

  std::string path_;
  std::unique_ptr<platform::InputDevice> device_;
  std::vector<uint8_t> bytes_;  // received, not yet taken: less than one event after TakeEvents
  devices::KeyTyping typing_;
  std::chrono::steady_clock::time_point lastKey_{};
  bool gone_ = false;
};

}  // namespace readers
