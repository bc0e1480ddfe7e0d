#include <gtest/gtest.h>

#include "tui/kit/console.h"
#include "support/headless_terminal.h"

namespace {

TEST(KeyPoller, LooksAtOnceThenEveryStrideCalls) {
  kit::TextScreen screen;
  testing_support::HeadlessTerminal terminal;
  kit::Console console(screen, terminal);
  terminal.Type("k");
  kit::KeyPoller waiting(console);
  EXPECT_TRUE(waiting.KeyWaiting());  // a key typed before the loop ends it on its first pass

  console.ReadKeyCode();
  kit::KeyPoller poller(console);
  EXPECT_FALSE(poller.KeyWaiting());  // first look: nothing yet
  terminal.Type("k");
  for (int i = 1; i < kit::KeyPoller::kStride; ++i) EXPECT_FALSE(poller.KeyWaiting()) << i;
  EXPECT_TRUE(poller.KeyWaiting());  // the next look sees it
}

}  // namespace
