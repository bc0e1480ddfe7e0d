#include "tui/commands/prompt.h"

#include "tui/screen/main_screen.h"

namespace commands {

ClosingKey ShowPrompt(const Io& io, std::string_view text, bool waitKey) {
  screen::ShowPrompt(io.screen, text);
  if (!waitKey) return {};
  return {.answer = io.console.ReadKeyCode()};
}

}  // namespace commands
