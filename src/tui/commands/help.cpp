#include "tui/commands/help.h"

#include "tui/screen/help_screen.h"
#include "tui/screen/main_screen.h"

namespace commands {

ClosingKey ShowHelp(const Io& io, model::ActivePorts ports, std::span<const std::string> lines) {
  kit::TextScreen& s = io.screen;
  screen::ShowHelp(s, lines, io.port.Describe(ports.dataPort));
  const uint8_t answer = io.console.ReadKeyCode();
  screen::ShowRuler(s);
  s.ClearWindow();
  screen::ClearDataWindow(s);
  return {.answer = answer};
}

}  // namespace commands
