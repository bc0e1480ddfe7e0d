/*
 * Keeps the handover's note behind the prompt text, which must already be on screen at
 * construction because its end fixes the note's column.
 */
#include "commands/prompt_note.h"

#include "screen/geometry.h"
#include "screen/palette.h"

namespace commands {

PromptNote::PromptNote(commands::Analyzer& a) : a_(a), column_(screen::kPromptFirstCol) {
  // Searched from the right: text ending in column 30 puts the note at 32.
  for (int col = screen::kPromptLastCol; col >= screen::kPromptFirstCol; --col) {
    if (a.screen.At(col, screen::kPromptRow).ch != ' ') {
      column_ = col + 2;  // one blank between text and note
      break;
    }
  }
}

void PromptNote::Update() {
  const std::string_view note = a_.handover.Tend();
  if (note == shown_) return;
  shown_ = note;
  // Going on to the row's end blanks out a longer earlier note and cuts one that does not fit.
  for (int col = column_; col <= screen::kPromptLastCol; ++col) {
    const size_t at = static_cast<size_t>(col - column_);
    const char ch = at < note.size() ? note[at] : ' ';
    a_.screen.At(col, screen::kPromptRow) = {static_cast<uint8_t>(ch), screen::kWhiteOnBlue};
  }
}

}  // namespace commands
