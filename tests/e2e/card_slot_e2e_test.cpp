// The built program on a machine without parallel ports: the simulated card
// slot answers, and a read shows the demo card.

#include <gtest/gtest.h>

#include <sstream>

#include "e2e/captured_screen.h"
#include "e2e/tmux_session.h"

namespace e2e {
namespace {


TEST(CardSlotEndToEnd, EnterThenAKeyReadsTheDemoCard) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux;
  tmux.Start();
  ASSERT_TRUE(tmux.WaitForText("Buff: 0")) << tmux.Capture();
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Bitte Magnetkarte durchziehen und Taste drücken!")) << tmux.Capture();
  // The key after the whole card has gone by, as the echo shows.
  ASSERT_TRUE(tmux.WaitUntil([](const std::string& pane) { return BitFieldDigits(pane) >= 250; })) << tmux.Capture();
  tmux.SendKeys({"Space"});
  ASSERT_TRUE(tmux.WaitForText(";4111111111111111=2912101123400001?")) << tmux.Capture();
  EXPECT_TRUE(tmux.WaitForText("CRC: $01")) << tmux.Capture();
  tmux.SendKeys({"Up"});
  EXPECT_TRUE(tmux.WaitForText("CRC: $00")) << tmux.Capture();
  tmux.SendKeys({"F1"});
  EXPECT_TRUE(tmux.WaitForText("Port: Kartenslot-Simulator")) << tmux.Capture();
  tmux.SendKeys({"q"});
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

}  // namespace
}  // namespace e2e
