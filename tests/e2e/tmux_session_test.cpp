/*
 * Checks that a session's socket exists while its server runs and is gone once the session is
 * destroyed.
 */
#include "e2e/tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace e2e {
namespace {

TEST(TmuxSession, LeavesNoSocketBehindWhenItsServerEnds) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  std::filesystem::path socket;
  {
    TmuxSession tmux;
    tmux.Start();
    socket = tmux.socket();
    // Keeps the final check from passing on a socket never created.
    EXPECT_TRUE(std::filesystem::exists(socket));
  }
  EXPECT_FALSE(std::filesystem::exists(socket)) << socket;
}

}  // namespace
}  // namespace e2e
