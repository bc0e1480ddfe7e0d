#pragma once
// The analyzer on the headless terminal with the simulated card slot as its
// port. Keys typed for a hardware command wait until the card has passed, as
// a user's would.

#include "core/analyzer.h"
#include "platform/simulated_card_slot.h"
#include "support/analyzer_rig.h"
#include "support/headless_terminal.h"

namespace testing_support {

class SwipeGatedTerminal : public HeadlessTerminal {
 public:
  explicit SwipeGatedTerminal(const platform::SimulatedCardSlot& slot) : slot_(slot) {}
  bool KeyAvailable() override { return !slot_.SwipeInProgress() && HeadlessTerminal::KeyAvailable(); }

 private:
  const platform::SimulatedCardSlot& slot_;
};

struct SlotRig {
  explicit SlotRig(uint32_t seed = 1) : slot(seed) {}

  TempWorkDir dir;
  platform::SimulatedCardSlot slot;
  kit::TextScreen screen;
  SwipeGatedTerminal terminal{slot};
  kit::Console console{screen, terminal};
  core::Analyzer analyzer{console, slot};

  std::string Row(int row) const;
  // Some row of the data window (rows 18 to 24) holds the text.
  bool DataWindowShows(const std::string& text) const;
};

}  // namespace testing_support
