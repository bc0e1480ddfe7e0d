/*
 * Keeps a note from the port beside the prompt: the constructor looks for the end of the text on
 * the row, so the prompt must already be drawn, and Update repaints only when the note changes.
 */
#include "hardware/prompt_note.h"

#include "screen/main_screen.h"

namespace hardware {
namespace {

constexpr int kPromptRow = 2;
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 79;

}  // namespace

PromptNote::PromptNote(core::Analyzer& a) : a_(a), column_(kFirstColumn) {
  for (int col = kLastColumn; col >= kFirstColumn; --col) {
    if (a.screen.At(col, kPromptRow).ch != ' ') {
      column_ = col + 2;  // one blank between text and note
      break;
    }
  }
}

void PromptNote::Update() {
  const std::string_view note = a_.port.Tend();
  if (note == shown_) return;
  shown_ = note;
  // Runs to the last column so that blanks wipe a longer earlier note; what does not fit is cut
  // off.
  for (int col = column_; col <= kLastColumn; ++col) {
    const size_t at = static_cast<size_t>(col - column_);
    const char ch = at < note.size() ? note[at] : ' ';
    a_.screen.At(col, kPromptRow) = {static_cast<uint8_t>(ch), screen::kWhiteOnBlue};
  }
}

}  // namespace hardware
