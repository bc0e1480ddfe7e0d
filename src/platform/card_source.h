#pragma once
// Where the simulated card slot's swipes come from when its card is not its
// own: a recording, a live sound-card input, or a reader-writer. Whatever
// comes is played past the slot's reader model, so the hardware commands
// poll the same lines whatever the source.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct SourcedSwipe {
  enum class Kind {
    kNone,         // nothing yet
    kAlongStripe,  // flux: inches from the card's leading edge, pulled at a hand's speed
    kInTime,       // flux: seconds, played at the recorded timing
  };
  Kind kind = Kind::kNone;
  std::vector<double> flux;
};

class CardSource {
 public:
  virtual ~CardSource() = default;

  // Who answers, for the help screen's credit line (CP437, short).
  virtual std::string Describe() const = 0;

  // A read or flux capture begins: wait for the next swipe from here on.
  // Empty, or why not (German, CP437).
  virtual std::string StartListening() = 0;
  // Looked at while waiting; returns at once or after a short block of input.
  virtual SourcedSwipe Listen() = 0;

  // A write: the cells the write head put on the card, at the density their
  // spacing implies. False when they cannot go anywhere (Note says why).
  virtual bool StartWrite(const std::vector<uint8_t>& cells, double bitsPerInch) = 0;
  // Whether the started write is over (Note tells how it went).
  virtual bool PollWrite() = 0;

  // Gives up a wait or write under way.
  virtual void Cancel() = 0;
  // How things stand, for the prompt line (CP437); empty when there is nothing to say.
  virtual const std::string& Note() const = 0;
};

}  // namespace platform
