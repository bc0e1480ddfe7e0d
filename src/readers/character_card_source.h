#pragma once
// A reader that gives characters as the slot's card source: a read takes
// the device and waits for a swipe; the chosen track's characters are built
// into cells, behind a card's usual leading zeros, and pulled past the head
// at the track's density. Such a reader cannot write.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "readers/character_reader.h"
#include "slot/card_source.h"

namespace readers {

class CharacterCardSource : public slot::CardSource {
 public:
  // track: the one shown, 1..3; 0: track 2 where the swipe has it, else its first.
  CharacterCardSource(std::unique_ptr<CharacterReader> reader, int track)
      : reader_(std::move(reader)), track_(track) {}

  std::string Describe() const override;
  std::string StartListening() override;
  std::optional<slot::SourcedSwipe> Listen() override;
  bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) override;
  bool PollWrite() override { return true; }
  void Cancel() override { reader_->Stop(); }
  const std::string& Note() const override { return note_; }

 private:
  std::unique_ptr<CharacterReader> reader_;
  int track_;
  std::string note_;  // CP437
};

}  // namespace readers
