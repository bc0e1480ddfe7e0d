#pragma once
// A card source with one swipe ready whenever it is asked, for the slot's
// tests: what a reader hands over, without the reader.

#include <optional>
#include <string>
#include <vector>

#include "slot/card_source.h"

namespace testing_support {

class GivenSwipe : public slot::CardSource {
 public:
  explicit GivenSwipe(slot::SourcedSwipe swipe) : swipe_(std::move(swipe)) {}
  std::string Describe() const override { return "gegeben"; }
  std::string StartListening() override { return {}; }
  std::optional<slot::SourcedSwipe> Listen() override { return swipe_; }
  bool StartWrite(const std::vector<uint8_t>&, double) override { return false; }
  bool PollWrite() override { return true; }
  void Cancel() override {}
  const std::string& Note() const override { return note_; }

 private:
  slot::SourcedSwipe swipe_;
  std::string note_;
};

}  // namespace testing_support
