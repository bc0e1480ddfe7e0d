// Saving a track with "s" and loading it with "l" through the file picker,
// in the built program on a real terminal.

#include <gtest/gtest.h>

#include <filesystem>

#include "e2e/captured_screen.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {

class RecordFileEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  TmuxSession tmux;
};

// The data window (rows 18 to 23) and the status line from "Bits:" to the
// density figure: the decoded track, whichever buffer holds it.
std::string DecodedView(const CapturedScreen& screen) {
  std::string view;
  for (int row = 18; row <= 23; ++row) view += screen.Row(row) + "\n";
  return view + screen.Row(25).substr(9, 62);
}

TEST_F(RecordFileEndToEnd, SaveWithSThenLoadIntoBufferOneThroughThePicker) {
  tmux.Start();
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();

  // Something to tell the saved track by: 7 bits per character, a window of 4 characters.
  tmux.SendKeys({"PageUp", "PageUp", "Up", "Up", "Up"});
  ASSERT_TRUE(tmux.WaitForText("Ende: 21")) << tmux.Capture();
  const std::string saved = DecodedView(CapturedScreen(tmux.Capture()));

  tmux.SendKeys({"s"});
  ASSERT_TRUE(tmux.WaitForText("Datei schreiben: CARD.DAT")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitUntil([&](const std::string&) {
    return std::filesystem::exists(tmux.dir() / "CARD.DAT") && std::filesystem::file_size(tmux.dir() / "CARD.DAT") == 1113;
  })) << tmux.Capture();

  tmux.SendKeys({"1"});
  ASSERT_TRUE(tmux.WaitForText("Buff: 1")) << tmux.Capture();
  ASSERT_NE(DecodedView(CapturedScreen(tmux.Capture())), saved);  // buffer 1 shows its own fresh track

  tmux.SendKeys({"l"});
  ASSERT_TRUE(tmux.WaitForText(" *.DAT ")) << tmux.Capture();
  EXPECT_NE(tmux.Capture().find("CARD.DAT"), std::string::npos);
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& pane) {
    return pane.find("Buff: 1") != std::string::npos && pane.find("Ende: 21") != std::string::npos;
  })) << tmux.Capture();
  EXPECT_EQ(DecodedView(CapturedScreen(tmux.Capture())), saved);

  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
