/*
 * Draws the message and, when asked to wait, blocks until a key code arrives.
 */
#include "commands/prompt.h"

#include "screen/main_screen.h"

namespace commands {

void ShowPrompt(Analyzer& a, std::string_view text, bool waitKey) {
  screen::ShowPrompt(a.screen, text);
  if (waitKey) a.lastKey = static_cast<char>(a.console.ReadKeyCode());
}

}  // namespace commands
