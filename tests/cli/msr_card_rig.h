#pragma once
// The built program against the reader-writer emulator on a pseudo-terminal:
// cards as the stripe holds them, and a hand that does one thing each time a
// command wants a card.

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli/binary_rig.h"
#include "cli/cli_rig.h"
#include "devices/msr_protocol.h"
#include "support/msr_emulator.h"

namespace cli_testing {

// A stripe as a card holds it: leading zeros, the characters with their LRC, trailing zeros.
devices::MsrCells Stripe(const char* text, int bitsPerChar, std::size_t zeros);

// What the hand does when a command wants a card.
using CardStep = std::function<void(testing_support::MsrEmulator&)>;
CardStep SwipeIt();
// Puts another card in (index 0 is track 1; an empty track is blank), then swipes it.
CardStep SwipeCard(std::array<devices::MsrCells, 3> card);
// The line goes dead while the command waits for the card.
CardStep HangUpIt();

// Does the steps in turn, each when a command wants a card; stops at the end
// of the steps or when the hand goes.
class CardHand {
 public:
  CardHand(testing_support::MsrEmulator& device, std::vector<CardStep> steps);
  ~CardHand();
  // How many steps were done.
  int Done() const { return done_; }

 private:
  std::atomic<bool> stop_ = false;
  std::atomic<int> done_ = 0;
  std::thread thread_;
};


}  // namespace cli_testing
