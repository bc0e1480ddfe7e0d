#include "tui/commands/comment_editor.h"

#include "tui/kit/edit_string.h"
#include "tui/screen/main_screen.h"

namespace commands {
namespace {

constexpr int kFieldLength = 68;

}  // namespace

void EditComment(const Io& io, model::CardRecord& record) {
  std::string text = record.comment;
  const kit::EditFlags flags{.cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  const bool escaped =
      kit::EditString(io.console, "Kommentar: ", {screen::kCommentRow, 1, kFieldLength, screen::kCommentEdit}, flags, text);
  if (!escaped) record.comment = text;
}

}  // namespace commands
