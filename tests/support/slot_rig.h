#pragma once
// The analyzer on the headless terminal with the simulated card slot as its
// port. Keys typed for a hardware command wait until the card has passed, as
// a user's would.

#include "tui/commands/io.h"
#include "model/session.h"
#include "slot/simulated_card_slot.h"
#include "support/scripted_port.h"
#include "support/analyzer_rig.h"

namespace testing_support {

struct SlotRig {
  explicit SlotRig(uint32_t seed = 1) : slot(seed) {}
  // The slot fed from a recording, a live input or a device.
  explicit SlotRig(std::unique_ptr<slot::CardSource> source) : slot(1, std::move(source)) {}

  TempWorkDir dir;
  slot::SimulatedCardSlot slot;
  kit::TextScreen screen;
  GatedTerminal terminal{[this] { return !slot.SwipeInProgress(); }};
  kit::Console console{screen, terminal};
  model::Session session;
  commands::Io io{console, screen, slot, slot, slot};

  std::string Row(int row) const;
  // Some row of the data window (rows 18 to 24) holds the text.
  bool DataWindowShows(const std::string& text) const;
};

// The analyzer on a scripted port, with keys that come only when the program
// waits for one (or when the gate opens).
struct ScriptRig {
  explicit ScriptRig(
      std::function<uint8_t(int64_t)> status, std::function<bool()> gate = [] { return false; })
      : port(std::move(status)), terminal(std::move(gate)) {}

  TempWorkDir dir;
  ScriptedPort port;
  kit::TextScreen screen;
  GatedTerminal terminal;
  kit::Console console{screen, terminal};
  model::Session session;
  commands::Io io{console, screen, port, port};

  std::string Row(int row) const;
};

}  // namespace testing_support
