/*
 * Edits a copy of the current record's comment on the comment line and writes it back only when
 * the editor was left by accepting, so Esc leaves the record untouched.
 */
#include "commands/comment_editor.h"

#include "kit/edit_string.h"
#include "screen/main_screen.h"

namespace commands {
namespace {

constexpr int kFieldLength = 68;

}  // namespace

void EditComment(commands::Analyzer& a) {
  std::string text = a.current().comment;
  const kit::EditFlags flags{.cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  const bool escaped = kit::EditString(a.console, "Kommentar: ", screen::kCommentRow, 1, kFieldLength, screen::kMagentaOnBlue,
                                       screen::kEditFieldAttr, screen::kEditControlAttr, flags, text);
  if (!escaped) a.current().comment = text;
}

}  // namespace commands
