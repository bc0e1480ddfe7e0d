#pragma once
// A recorded swipe as the slot's card source: the recording is decoded once
// when it is opened, and every read or flux capture plays its flux changes at
// the recorded timing. A recording cannot be written.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/card_source.h"

namespace platform {

class RecordedSwipeSource;

struct RecordedSwipeOpening {
  std::unique_ptr<RecordedSwipeSource> source;
  std::string failure;  // why not, in German (UTF-8, for standard error)
};

class RecordedSwipeSource : public CardSource {
 public:
  // channel: 0 takes the one with the card, 1.. names one; swipe: which of
  // the recording's swipes, from 1.
  static RecordedSwipeOpening Open(const std::filesystem::path& path, int channel, int swipe = 1);

  std::string Describe() const override;
  std::string StartListening() override {
    note_.clear();
    return {};
  }
  SourcedSwipe Listen() override { return {SourcedSwipe::Kind::kInTime, fluxTimes_}; }
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override { return true; }
  void Cancel() override {}
  const std::string& Note() const override { return note_; }

 private:
  RecordedSwipeSource(std::string name, std::vector<double> fluxTimes)
      : name_(std::move(name)), fluxTimes_(std::move(fluxTimes)) {}

  std::string name_;
  std::vector<double> fluxTimes_;
  std::string note_;
};

}  // namespace platform
