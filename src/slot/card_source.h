#pragma once
// Where the simulated card slot's swipes come from when its card is not its
// own: a recording, a live sound-card input, or a reader-writer. A source
// hands over the cells it found; the slot plays them as the reader chip gives
// them, so the hardware commands poll the same lines whatever the source.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "flux/recovered_swipe.h"

namespace slot {

// One swipe from a source, in the form the clock recovery gives: its cells in
// the order they pass the head, and how they pass it.
struct SourcedSwipe {
  // A recorded swipe as the clock recovery made it: its flux changes are
  // played at the recorded timing for the flux line; the cells pass at the
  // swipe's mean pace. A card read along its stripe has cells only.
  flux::RecoveredSwipe swipe;
  // A card read along its stripe (a reader-writer's raw read, a reader's
  // characters): the cells lie at this density and are pulled past the head
  // at a hand's speed.
  double bitsPerInch = 0;
  // A recorded swipe: where its cells lie, in seconds into the recording (or
  // since listening began).
  double start = 0;
  double end = 0;
};

// A card read along its stripe, at this density.
inline SourcedSwipe StripeSwipe(const std::vector<uint8_t>& cells, double bitsPerInch) {
  return {.swipe = flux::RecoveredSwipe::Untimed(cells), .bitsPerInch = bitsPerInch};
}

class CardSource {
 public:
  virtual ~CardSource() = default;

  // Who answers, for the help screen's credit line (CP437, short).
  virtual std::string Describe() const = 0;

  // A read or flux capture begins: wait for the next swipe from here on.
  // Empty, or why not (German, CP437).
  virtual std::string StartListening() = 0;
  // Looked at while waiting; returns at once or after a short block of
  // input, with the swipe once there is one.
  virtual std::optional<SourcedSwipe> Listen() = 0;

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

}  // namespace slot
