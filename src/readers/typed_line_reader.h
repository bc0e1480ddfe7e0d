#pragma once
// The `typed` reader: what a keyboard-wedge reader types into the terminal,
// read from standard input, one swipe a line. It needs no device rights.

#include <memory>
#include <string>
#include <vector>

#include "platform/input_device.h"
#include "readers/character_reader.h"

namespace readers {

class TypedLineReader : public CharacterReader {
 public:
  TypedLineReader() : input_(platform::InputDevice::StandardInput()) {}

  std::string Describe() const override { return "getippte Durchzüge (Standardeingabe)"; }
  std::string Start() override { return {}; }
  std::optional<CharacterSwipe> Poll(int timeoutMs) override;
  void Stop() override {}

 private:
  std::unique_ptr<platform::InputDevice> input_;
  std::vector<uint8_t> line_;  // the line so far
  bool ended_ = false;
};

}  // namespace readers
