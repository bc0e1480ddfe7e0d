#pragma once
// A HID swipe reader of the MagTek kind through hidraw (hid:/dev/hidrawN), or
// a FIFO or file carrying its 337-byte reports: one report per swipe, each
// track with the reader's own decode status. Encrypting readers are refused
// when they are opened: they send no clear data.

#include <memory>
#include <string>
#include <vector>

#include "platform/input_device.h"
#include "readers/character_reader.h"

namespace readers {

class HidSwipeReader : public CharacterReader {
 public:
  static std::unique_ptr<HidSwipeReader> Open(const std::string& path, std::string& failure);

  std::string Describe() const override { return "HID-Leser " + path_; }
  std::string Start() override;
  std::optional<CharacterSwipe> Poll(int timeoutMs) override;
  void Stop() override {}

 private:
  HidSwipeReader(std::string path, std::unique_ptr<platform::InputDevice> device)
      : path_(std::move(path)), device_(std::move(device)) {}

  std::string path_;
  std::unique_ptr<platform::InputDevice> device_;
  std::vector<uint8_t> bytes_;  // a FIFO's report, as far as it has come
  bool gone_ = false;
};

// A report's tracks as typed tracks: a track with a failed status is unread,
// an empty one is not on the card, sentinels are added where the reader left
// them out. A track with bytes no reader types is the swipe's fault.
CharacterSwipe SwipeOfReport(const std::vector<uint8_t>& report, const std::string& path);

}  // namespace readers
