/*
 * Draws the help with the active port's description, blocks for one key, then restores the ruler
 * and leaves the data window selected.
 */
#include "commands/help.h"

#include "screen/help_screen.h"
#include "screen/main_screen.h"

namespace commands {

void ShowHelp(Analyzer& a) {
  kit::TextScreen& s = a.screen;
  screen::ShowHelp(s, a.port.Describe(a.activeDataPort));
  a.lastKey = static_cast<char>(a.console.ReadKeyCode());
  screen::ShowRuler(s);
  s.ClearWindow();
  screen::SelectDataWindow(s);
  s.ClearWindow();
}

}  // namespace commands
