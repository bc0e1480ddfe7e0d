#pragma once
// What every key code does in the main loop: the command it starts, the
// windows cleared before and after it, its label on the key bar, its line on
// the help screen and its name on the main prompt. The dispatcher, the key
// bar, the key-bar click mapping, the help screen and the prompt all read this.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "tui/commands/closing_key.h"
#include "tui/commands/io.h"
#include "model/session.h"
#include "model/view_options.h"
#include "tui/screen/main_screen.h"

namespace app {

// The key that ends the program once its redraw is done.
inline constexpr uint8_t kQuitKey = 'q';

enum class Clear : uint8_t { kNothing, kBitField, kDataWindow, kBoth };

// A command gets the session, the I/O and the code that started it, and hands
// back the key that closed it. Each unpacks from the session what its command uses.
using Command = commands::ClosingKey (*)(model::Session& session, const commands::Io& io, uint8_t code);
using KeyBarLabel = screen::KeyBarSlot (*)(const model::ViewOptions& view);

// A line of the help screen: the keys as it names them and what they do
// (UTF-8). The first binding of the keys a line names carries it.
struct HelpText {
  const char* keys = nullptr;
  const char* does = nullptr;
};

// A key's name on the main prompt and its place there (from 1; 0: not named).
// A name that begins with "/" joins the name before it; the others stand one
// blank apart.
struct PromptName {
  int place = 0;
  const char* name = nullptr;
};

struct Binding {
  uint8_t code = 0;
  Command command = nullptr;
  Clear before = Clear::kNothing;
  Clear after = Clear::kNothing;
  KeyBarLabel label = nullptr;  // on the key bar when set, in table order
  HelpText help{};              // on the help screen when set, in table order
  PromptName prompt{};
};

// The binding of a dispatch code; every code has one.
const Binding& BindingFor(uint8_t code);

// The key bar's slots as the labelled bindings show them under view.
screen::KeyBarSlots KeyBarFor(const model::ViewOptions& view);

// The code of the key-bar slot under a click at col (1..80).
uint8_t KeyBarCodeAt(int col);

// The help screen's lines (UTF-8): each binding's help text, its keys in an
// 11-column field.
std::span<const std::string> HelpLines();

// The main prompt: the bindings' names in the order of their places.
const std::string& MainPrompt();

}  // namespace app
