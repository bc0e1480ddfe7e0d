/*
 * Feeds flux::SwipeGate synthetic 10 ms blocks and checks when it reports that a swipe has started
 * and ended. The gate carries its state from block to block, so the order and number of Feed calls
 * are what each test is about.
 */
#include "flux/swipe_gate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRate = 48000;
constexpr size_t kBlock = 480;  // 10 ms

std::vector<float> Block(float hiss, float tone, float offset) {
  std::vector<float> block(kBlock);
  for (size_t i = 0; i < kBlock; ++i) {
    block[i] = offset + hiss * ((i * 37 % 11) / 5.0f - 1) + tone * std::sin(static_cast<float>(i) * 0.7f);
  }
  return block;
}

TEST(SwipeGate, StartsOnTheSwipeAndEndsAfter200MillisecondsOfSilence) {
  flux::SwipeGate gate(kRate);
  const std::vector<float> quiet = Block(0.002f, 0, 0.1f);
  const std::vector<float> swipe = Block(0.002f, 0.3f, 0.1f);
  for (int i = 0; i < 20; ++i) {
    const flux::GateReport r = gate.Feed(quiet);
    EXPECT_FALSE(r.started);
    EXPECT_LT(r.level, 0.01);
  }
  const flux::GateReport loud = gate.Feed(swipe);
  EXPECT_TRUE(loud.started);
  // Near the tone's 0.3 and not 0.4, so the offset of 0.1 does not count towards the level.
  EXPECT_NEAR(loud.level, 0.3, 0.02);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(gate.Feed(swipe).ended);
  // A pause within the swipe does not end it.
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(gate.Feed(quiet).ended);
  EXPECT_FALSE(gate.Feed(swipe).ended);
  // The swipe block before this restarts the count: 19 quiet blocks are 190 ms, and the twentieth
  // completes the 200.
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(gate.Feed(quiet).ended) << i;
  const flux::GateReport last = gate.Feed(quiet);
  EXPECT_TRUE(last.started);
  EXPECT_TRUE(last.ended);
}

TEST(SwipeGate, TakesNeitherHissNorAnOffsetForASwipe) {
  flux::SwipeGate gate(kRate);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(gate.Feed(Block(0.003f, 0, -0.4f)).started);
  }
  // An empty block is allowed and starts nothing.
  EXPECT_FALSE(gate.Feed({}).started);
}

TEST(SwipeGate, LoudHissFromTheFirstBlockOnIsQuietAndTheSwipeAboveItEnds) {
  flux::SwipeGate gate(kRate);
  const std::vector<float> hiss = Block(0.05f, 0, 0);
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(gate.Feed(hiss).started) << i;
  EXPECT_TRUE(gate.Feed(Block(0.05f, 0.5f, 0)).started);
  // Hiss of 0.05 counts as silence here because the gate has heard it from the start.
  for (int i = 0; i < 19; ++i) EXPECT_FALSE(gate.Feed(hiss).ended) << i;
  EXPECT_TRUE(gate.Feed(hiss).ended);
}

}  // namespace
