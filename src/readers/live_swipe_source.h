#pragma once
// A sound-card input as the slot's card source: a read opens the device
// afresh and listens; the swipe heard is played as the slot's swipe. While it
// listens, the note shows the input level. A live input cannot be written.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/alsa_capture.h"
#include "slot/card_source.h"
#include "slot/swipe_listener.h"

namespace readers {

class LiveSwipeSource;

struct LiveSwipeOpening {
  std::unique_ptr<LiveSwipeSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

class LiveSwipeSource : public slot::CardSource {
 public:
  static LiveSwipeOpening Open(const std::string& device);

  std::string Describe() const override;
  // Opens the device afresh, so that nothing heard before the read counts.
  std::string StartListening() override;
  // Takes one block of input (a hundredth of a second).
  std::optional<slot::SourcedSwipe> Listen() override;
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override { return true; }
  void Cancel() override { capture_.reset(); }
  const std::string& Note() const override { return note_; }

 private:
  LiveSwipeSource(std::string device, std::unique_ptr<platform::AlsaCapture> capture)
      : device_(std::move(device)), capture_(std::move(capture)) {}

  std::string device_;
  std::unique_ptr<platform::AlsaCapture> capture_;
  std::optional<slot::SwipeListener> listener_;
  std::string note_;
};

}  // namespace readers
