#include "commands/help.h"

#include "screen/help_screen.h"
#include "screen/main_screen.h"

namespace commands {

ClosingKey ShowHelp(Analyzer& a) {
  kit::TextScreen& s = a.screen;
  screen::ShowHelp(s, a.port.Describe(a.activeDataPort));
  const uint8_t answer = a.console.ReadKeyCode();
  screen::ShowRuler(s);
  s.ClearWindow();
  screen::SelectDataWindow(s);
  s.ClearWindow();
  return {.answer = answer};
}

}  // namespace commands
