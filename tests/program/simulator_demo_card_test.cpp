/*
 * Drives the simulated card slot through the program's own main loop with queued keys, first Enter
 * for a read and then Up on its result, and checks the demo card's track both in the decoding and
 * on the screen.
 */
#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "support/slot_rig.h"
#include "tui/kit/keys.h"

namespace {

using testing_support::SlotRig;

TEST(SimulatedCardSlot, EnterReadsTheDemoCardAndUpTakesInItsLrc) {
  SlotRig rig;
  app::StartUp(rig.session, rig.io);
  rig.terminal.Key(kit::key::kEnter);
  rig.terminal.Type(" ");
  app::MainLoopPass(rig.session, rig.io);  // Enter: the read, ended by the blank
  const model::CardRecord& r = rig.session.current();
  EXPECT_GE(r.bitCount, 240);
  EXPECT_LE(r.bitCount, 253);
  const decode::RecordDecoding decoding = app::DecodingOf(rig.session);
  const model::DecodedTrack& d = decoding.track;
  std::string text;
  for (int i = 0; i < d.charCount; ++i) text += static_cast<char>(d.chars[i] + decoding.format.charOffset);
  EXPECT_EQ(text, ";4111111111111111=2912101123400001?");
  EXPECT_TRUE(rig.DataWindowShows(text));
  for (int i = 0; i < d.charCount; ++i) EXPECT_EQ(d.parityError[i], 0) << "char " << i;
  EXPECT_NE(rig.Row(25).find("CRC: $01"), std::string::npos) << rig.Row(25);

  rig.terminal.Extended(kit::key::kUp);
  app::MainLoopPass(rig.session, rig.io);
  app::MainLoopPass(rig.session, rig.io);
  const decode::RecordDecoding widened = app::DecodingOf(rig.session);
  // The text is 35 characters, and their values XOR to 1, which row 25 shows as $01. The 36th is
  // the LRC, value 1, so taking it in brings the XOR to 0.
  EXPECT_EQ(widened.track.charCount, 36);
  EXPECT_EQ(widened.track.chars[35] + widened.format.charOffset, '1');
  EXPECT_NE(rig.Row(25).find("CRC: $00"), std::string::npos) << rig.Row(25);
}

}  // namespace
