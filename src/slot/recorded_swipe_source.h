#pragma once
// A recorded swipe as the slot's card source: decoded once, when the
// recording is opened, and played again at every read or flux capture, the
// cells the swipe decoder found for the reader chip and the flux changes at
// the recorded timing for the flux line. A recording cannot be written.

#include <optional>
#include <string>
#include <vector>

#include "slot/card_source.h"

namespace slot {

class RecordedSwipeSource : public CardSource {
 public:
  // name: the recording's, for the credit line.
  RecordedSwipeSource(std::string name, flux::RecoveredSwipe swipe)
      : name_(std::move(name)), swipe_{.swipe = std::move(swipe), .bitsPerInch = 0} {}

  std::string Describe() const override;
  std::string StartListening() override {
    note_.clear();
    return {};
  }
  std::optional<SourcedSwipe> Listen() override { return swipe_; }
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override { return true; }
  void Cancel() override {}
  const std::string& Note() const override { return note_; }

 private:
  std::string name_;
  SourcedSwipe swipe_;
  std::string note_;
};

}  // namespace slot
