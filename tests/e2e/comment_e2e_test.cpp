// Typing German letters into the comment in a real terminal: UTF-8 from the
// terminal, CP437 in the record, the same glyphs on the screen.

#include <gtest/gtest.h>

#include "e2e/captured_screen.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

TEST(CommentEndToEnd, GermanLettersTypedIntoTheCommentShowOnTheCommentLine) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  tmux.Start();
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  tmux.SendKeys({"k"});
  // The field behind the label shows the cursor; type once it is there.
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return tmux.Format("#{cursor_flag}") == "1"; }))
      << tmux.Capture();
  tmux.SendKeys({"Grüße", "Enter"});
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) { return tmux.Format("#{cursor_flag}") == "0"; }))
      << tmux.Capture();
  CapturedScreen shown(tmux.Capture(true));
  EXPECT_EQ(shown.Row(24), "Kommentar: Grüße" + std::string(64, ' '));
  // Redrawn as the stored comment, white on blue, no longer in the field's white on cyan.
  EXPECT_EQ(shown.At(14, 24).foreground, 15);
  EXPECT_EQ(shown.At(14, 24).background, 4);
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0) << tmux.Capture();
}

}  // namespace
}  // namespace e2e
