#include "cli/msr_card_rig.h"

#include <sys/wait.h>

#include <cstdlib>

#include "support/build_paths.h"
#include "support/synthetic_swipe.h"

namespace cli_testing {

devices::MsrCells Stripe(const char* text, int bitsPerChar, std::size_t zeros) {
  return testing_support::FramedTrackCells({.text = text, .bitsPerChar = bitsPerChar, .leadingZeros = zeros, .trailingZeros = 40});
}

CardStep SwipeIt() {
  return [](testing_support::MsrEmulator& device) { device.Swipe(); };
}

CardStep SwipeCard(std::array<devices::MsrCells, 3> card) {
  return [card](testing_support::MsrEmulator& device) {
    for (int track = 1; track <= 3; ++track) device.SetTrack(track, card[track - 1]);
    device.Swipe();
  };
}

CardStep HangUpIt() {
  return [](testing_support::MsrEmulator& device) { device.HangUp(); };
}

// The thread uses stop_ and done_ at once; they are declared before thread_ and so are already
// initialised.
CardHand::CardHand(testing_support::MsrEmulator& device, std::vector<CardStep> steps)
    : thread_([&device, steps = std::move(steps), this] {
        for (const CardStep& step : steps) {
          while (!stop_ && !device.WaitForCardWanted(100)) {
          }
          if (stop_) return;
          step(device);
          ++done_;
        }
      }) {}

// stop_ must be set before the join, or a hand with steps left could wait for a card forever.
CardHand::~CardHand() {
  stop_ = true;
  thread_.join();
}

}  // namespace cli_testing
