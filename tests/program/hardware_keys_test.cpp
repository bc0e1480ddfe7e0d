/*
 * Plays scripted keys into the program's main loop with a simulated card in the slot, then looks
 * at the session's buffers and the screen rows. StartUp has to run before the first pass, and each
 * pass takes its keys from the script.
 */
#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "support/slot_rig.h"
#include "tui/kit/keys.h"

namespace {

using testing_support::SlotRig;

// Buffer 0 starts as 250 zero cells; give it a pattern worth writing.
void FillPattern(model::CardRecord& r) {
  // The first twelve cells stay zero; after that a cell is 1 where i mod 5 is 0 or 3, so the first
  // 1 is at 13, as 91 mod 5 = 1.
  for (int i = 0; i < r.bitCount; ++i) r.bits[i] = (i >= 12 && (i * 7) % 5 < 2) ? 1 : 0;
}

TEST(HardwareKeys, WriteThenReadBackIntoAnotherBuffer) {
  for (bool functionKey : {false, true}) {
    SlotRig rig;
    model::Session& a = rig.session;
    app::StartUp(a, rig.io);
    FillPattern(a.current());
    if (functionKey)
      rig.terminal.Extended(kit::key::kF2);
    else
      rig.terminal.Type("w");
    while (!rig.terminal.ScriptEmpty() || rig.console.KeyWaiting()) app::MainLoopPass(a, rig.io);
    EXPECT_EQ(a.lastCode, functionKey ? kit::key::kF2 : 'w');
    EXPECT_EQ(rig.Row(16).substr(0, 17), "Startpuls-Loops: ") << "the counts stay after the redraw";

    // '2' selects the other buffer, 'r' starts the read and the space ends it.
    rig.terminal.Type("2r ");
    uint8_t ended = 0;
    while (!rig.terminal.ScriptEmpty()) ended = app::MainLoopPass(a, rig.io);
    ASSERT_EQ(a.currentBuffer, 2);
    const model::CardRecord& written = a.bank[0];
    const model::CardRecord& read = a.bank[2];
    auto firstOne = [](const model::CardRecord& r) {
      int i = 0;
      while (i < r.bitCount && r.bits[i] == 0) ++i;
      return i;
    };
    // The read may begin some cells earlier than the written record, so both are lined up on their
    // first 1. The bounds also keep the index below from going negative.
    const int leadIn = firstOne(read) - firstOne(written);
    ASSERT_GE(leadIn, 0);
    ASSERT_LE(leadIn, 8);
    for (int i = 0; i < written.bitCount; ++i) ASSERT_EQ(read.bits[leadIn + i], written.bits[i]) << i;
    EXPECT_EQ(ended, ' ');  // the key that ended the read
  }
}

TEST(HardwareKeys, TCapturesTheFluxIntervalsOfTheCardInTheSlot) {
  SlotRig rig;
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  rig.terminal.Type("t");
  app::MainLoopPass(a, rig.io);
  EXPECT_EQ(a.current().bitCount, static_cast<int>(rig.slot.track().size()));
  EXPECT_EQ(a.lastCode, 't');
}

TEST(HardwareKeys, EnterClearsTheBitFieldBeforeTheRead) {
  SlotRig rig;
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  a.current().bitCount = 900;  // rows 5 to 16 full of zeros
  // The zeros must be on the screen before the read, or blank rows afterwards would prove nothing.
  app::RefreshAll(a, rig.screen);
  rig.terminal.Key(kit::key::kEnter);
  rig.terminal.Type("x");
  app::MainLoopPass(a, rig.io);
  // The demo card holds 253 cells: rows 8 to 16 are blank again after the redraw.
  EXPECT_EQ(rig.Row(12), std::string(80, ' '));
  EXPECT_EQ(rig.Row(16), std::string(80, ' '));
}

}  // namespace
