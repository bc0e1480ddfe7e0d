#pragma once
// A recorded swipe as the slot's card source: the recording is decoded once
// when it is opened, and every read or flux capture plays it again, the cells
// the swipe decoder found for the reader chip and the flux changes at the
// recorded timing for the flux line. A recording cannot be written.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flux/pcm.h"
#include "slot/card_source.h"

namespace slot {

class RecordedSwipeSource;

struct RecordedSwipeOpening {
  std::unique_ptr<RecordedSwipeSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

class RecordedSwipeSource : public CardSource {
 public:
  // The swipe in a recording, named for the credit line. channel: 0 takes
  // the one with the card, 1.. names one. The failure is the decoder's.
  static RecordedSwipeOpening Decode(std::string name, const flux::Pcm& pcm, int channel);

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
  RecordedSwipeSource(std::string name, SourcedSwipe swipe) : name_(std::move(name)), swipe_(std::move(swipe)) {}

  std::string name_;
  SourcedSwipe swipe_;
  std::string note_;
};

}  // namespace slot
