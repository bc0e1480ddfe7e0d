#pragma once
// A reader that decodes the card itself and gives characters, never cells:
// a keyboard-wedge reader's key events, a HID reader's reports, or the lines
// typed on standard input. One interface, so the analyzer's slot and `read`
// take a swipe from any of them alike.

#include <memory>
#include <optional>
#include <string>

#include "decode/typed_swipe.h"

namespace readers {

struct CharacterSwipe {
  decode::TypedSwipe swipe;
  std::optional<std::string> fault;  // nothing usable came, and why (German, UTF-8)
};

class CharacterReader {
 public:
  virtual ~CharacterReader() = default;
  // Who answers (UTF-8, short).
  virtual std::string Describe() const = 0;
  // A read begins: the device is taken for this program alone. Empty, or why not (German, UTF-8).
  virtual std::string Start() = 0;
  // Waits at most timeoutMs; the swipe once one is whole.
  virtual std::optional<CharacterSwipe> Poll(int timeoutMs) = 0;
  // The read is over: the device is let go.
  virtual void Stop() = 0;
};

// The swipe, or its fault: a swipe without a track says that the card may
// not be ISO-coded and which readers read it raw; `readerSays` adds what the
// reader itself told of the card (German, may be empty).
CharacterSwipe Checked(CharacterSwipe swipe, const std::string& readerSays = "");

}  // namespace readers
