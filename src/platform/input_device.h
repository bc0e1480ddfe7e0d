#pragma once
// A card reader that sends what it read as a stream of bytes: a keyboard
// event device (/dev/input/eventN), a HID device (/dev/hidrawN), standard
// input, or a FIFO or file carrying the same bytes. Reads wait with a time
// limit, so a read can be given up; what the device sent stays whole.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class InputDevice {
 public:
  // Opened for reading without waiting for a writer; none, and why not
  // (German, naming the path and the group that gives access), on failure.
  static std::unique_ptr<InputDevice> Open(const std::string& path, const std::string& group, std::string& failure);
  // Standard input, left open when this goes.
  static std::unique_ptr<InputDevice> StandardInput();
  ~InputDevice();
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  // Whether this is a device node (an event or HID device), not a FIFO or file.
  bool IsDevice() const { return device_; }
  // Takes an event device for this program alone, so no other program sees
  // its keys; false when it is no event device. Let go by Release or on close.
  bool Grab();
  void Release();
  // Vendor and product of a HID device.
  std::optional<std::pair<uint16_t, uint16_t>> HidIds() const;

  enum class ReadEnd { kData, kNothing, kGone };
  // Waits up to timeoutMs for bytes and appends what came, at most `most`;
  // kGone when the device went away or the stream ended.
  ReadEnd Read(std::vector<uint8_t>& into, size_t most, int timeoutMs);

 private:
  InputDevice(int fd, bool device, bool owned) : fd_(fd), device_(device), owned_(owned) {}
  int fd_;
  bool device_;
  bool owned_;
  bool grabbed_ = false;
};

}  // namespace platform
