#include "commands/prompt.h"

#include "screen/main_screen.h"

namespace commands {

ClosingKey ShowPrompt(Analyzer& a, std::string_view text, bool waitKey) {
  screen::ShowPrompt(a.screen, text);
  if (!waitKey) return {};
  return {.answer = a.console.ReadKeyCode()};
}

}  // namespace commands
