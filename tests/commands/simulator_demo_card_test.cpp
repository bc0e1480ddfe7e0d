/*
 * Takes the demo card through the program as a user would, with keys queued on a simulated
 * terminal and main-loop passes to handle them. The checks look at the analyzer's state and at the
 * screen, so reading, decoding and drawing are covered together.
 */
#include <gtest/gtest.h>

#include "app/analyzer_main.h"
#include "commands/slot_rig.h"
#include "kit/keys.h"

namespace {

using testing_support::SlotRig;

TEST(SimulatedCardSlot, EnterReadsTheDemoCardAndUpTakesInItsLrc) {
  SlotRig rig;
  app::StartUp(rig.analyzer);
  rig.terminal.Key(kit::key::kEnter);
  rig.terminal.Type(" ");
  app::MainLoopPass(rig.analyzer);  // Enter: the read, ended by the blank
  const model::CardRecord& r = rig.analyzer.current();
  EXPECT_GE(r.bitCount, 240);
  EXPECT_LE(r.bitCount, 253);
  const model::DecodedTrack& d = rig.analyzer.decoded;
  std::string text;
  for (int i = 0; i < d.charCount; ++i) text += static_cast<char>(d.chars[i] + rig.analyzer.format.charOffset);
  EXPECT_EQ(text, ";4111111111111111=2912101123400001?");
  EXPECT_TRUE(rig.DataWindowShows(text));
  for (int i = 0; i < d.charCount; ++i) EXPECT_EQ(d.parityError[i], 0) << "char " << i;
  EXPECT_NE(rig.Row(25).find("CRC: $01"), std::string::npos) << rig.Row(25);

  // Up lengthens the window by one character, from 35 to 36, which is the LRC. It equals the XOR
  // of the others, 1, so the sum shown falls from $01 to $00.
  rig.terminal.Extended(kit::key::kUp);
  app::MainLoopPass(rig.analyzer);
  app::MainLoopPass(rig.analyzer);
  EXPECT_EQ(rig.analyzer.decoded.charCount, 36);
  EXPECT_EQ(rig.analyzer.decoded.chars[35] + rig.analyzer.format.charOffset, '1');
  EXPECT_NE(rig.Row(25).find("CRC: $00"), std::string::npos) << rig.Row(25);
}

}  // namespace
