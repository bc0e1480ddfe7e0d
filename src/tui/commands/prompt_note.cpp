#include "tui/commands/prompt_note.h"

#include "tui/screen/main_screen.h"

namespace commands {

PromptNote::PromptNote(const Io& io) : io_(io), column_(screen::PromptNoteColumn(io.screen)) {}

void PromptNote::Update() {
  const std::string_view note = io_.handover.Tend();
  if (note == shown_) return;
  shown_ = note;
  screen::ShowPromptNote(io_.screen, column_, note);
}

}  // namespace commands
