/*
 * Prompts on the console for the current entry's comment, starting from the stored text.
 */
#include "edit/comment_editor.h"

#include "kit/edit_string.h"

namespace edit {
namespace {

constexpr int kCommentRow = 24;
constexpr int kFieldLength = 68;
constexpr uint8_t kPromptAttr = 0x1D;
constexpr uint8_t kFieldAttr = 0x3F;
constexpr uint8_t kControlAttr = 0x6F;

}  // namespace

void EditComment(core::Analyzer& a) {
  // A copy, so whatever an escaped edit did to the text never reaches the stored comment.
  std::string text = a.current().comment;
  const kit::EditFlags flags{.cursorAtEnd = true, .insertMode = true, .clearOnFirstChar = true};
  const bool escaped = kit::EditString(a.console, "Kommentar: ", kCommentRow, 1, kFieldLength, kPromptAttr,
                                       kFieldAttr, kControlAttr, flags, text);
  // An empty result is stored like any other, which erases the comment.
  if (!escaped) a.current().comment = text;
}

}  // namespace edit
