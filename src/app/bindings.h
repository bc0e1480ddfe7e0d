#pragma once
// What every key code does in the main loop: the command it starts, the
// windows cleared before and after it, and its label on the key bar.
// DispatchCommand, the key bar and the key-bar click mapping all read this.

#include <array>
#include <cstdint>

#include "commands/analyzer.h"
#include "model/view_options.h"
#include "screen/main_screen.h"

namespace app {

enum class Clear : uint8_t { kNothing, kBitField, kDataWindow, kBoth };

using Command = void (*)(commands::Analyzer& a, uint8_t code);
using KeyBarLabel = screen::KeyBarSlot (*)(const model::ViewOptions& view);

struct Binding {
  uint8_t code = 0;
  Command command = nullptr;
  Clear before = Clear::kNothing;
  Clear after = Clear::kNothing;
  KeyBarLabel label = nullptr;  // on the key bar when set, in table order
};

// The binding of a dispatch code; every code has one.
const Binding& BindingFor(uint8_t code);

// The key bar's slots as the labelled bindings show them under view.
screen::KeyBarSlots KeyBarFor(const model::ViewOptions& view);

// The code of the key-bar slot under a click at col (1..80).
uint8_t KeyBarCodeAt(int col);

}  // namespace app
