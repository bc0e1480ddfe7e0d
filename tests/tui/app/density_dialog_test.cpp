/*
 * Checks the density list first through its plain functions, for item texts, bit counts and the
 * item it opens on, then through keys typed into the main loop. The dialog tests keep one rig
 * throughout, so the bit count and the beeps carry over from one step to the next.
 */
#include "tui/commands/density_dialog.h"

#include <gtest/gtest.h>

#include "tui/app/analyzer_main.h"
#include "decode/format.h"
#include "tui/kit/keys.h"
#include "support/analyzer_rig.h"

namespace {

namespace key = kit::key;
using testing_support::AnalyzerRig;

// A script may hold several commands, such as f and then c, so passes repeat until no key is left.
void Drive(AnalyzerRig& rig) {
  while (!rig.terminal.ScriptEmpty()) app::MainLoopPass(rig.session, rig.io);
}

TEST(DensityItemText, SixItems) {
  const char* texts[] = {" 60 BpI (200 Bits)", " 75 BpI (250 Bits)", "100 BpI (335 Bits)",
                         "150 BpI (500 Bits)", "210 BpI (700 Bits)", "Eigener Wert..."};
  for (int item = 1; item <= 6; ++item) EXPECT_EQ(commands::DensityItemText(item), texts[item - 1]);
  // Item 3 is labelled 335 bits but sets 333; the other four counts match their labels.
  const int16_t counts[] = {200, 250, 333, 500, 700};
  for (int item = 1; item <= 5; ++item) EXPECT_EQ(commands::DensityBitCount(item), counts[item - 1]);
}

TEST(InitialDensityItem, FromTheDensityFigure) {
  // The pairs sit on both sides of each limit: 65 is still item 1 and 66 is item 2, 250 is still
  // item 5, while 49 and 251 fall back to item 2.
  const std::pair<int16_t, int> cases[] = {{-5, 2},  {49, 2},  {50, 1},  {65, 1},  {66, 2},   {75, 2},
                                           {88, 2},  {89, 3},  {100, 3}, {120, 3}, {121, 4},  {179, 4},
                                           {180, 5}, {250, 5}, {251, 2}, {300, 2}, {308, 2}};
  for (auto [bpi, item] : cases) EXPECT_EQ(commands::InitialDensityItem(bpi), item) << bpi;
}

TEST(DensityDialog, OpensOnTheCurrentDensityAndItemThreeGives333) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type("fc\r");  // after a redraw bpi is 75: the list opens on item 2
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 250);

  rig.terminal.Type("c");
  rig.terminal.Extended(key::kDown);
  rig.terminal.Key(key::kEnter);
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 333);
  // 333 bits give the figure 100, which belongs to item 3, so the next opening starts there and
  // Enter alone keeps 333.
  EXPECT_EQ(decode::DensityFigure(rig.session.current().bitCount), 100);

  rig.terminal.Type("c\r");  // now it opens on item 3
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 333);

  // Escape closes the list and leaves the count alone.
  rig.terminal.Type("c\x1b");
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 333);
}

TEST(DensityDialog, OwnValueFrom1To999) {
  AnalyzerRig rig;
  app::StartUp(rig.session, rig.io);
  rig.terminal.Type("c");
  rig.terminal.Extended(key::kEnd);
  // End goes to the last item; the first Enter chooses it, the second ends the number.
  rig.terminal.Type("\r999\r");
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 999);
  EXPECT_EQ(rig.terminal.beeps, 0);
  EXPECT_EQ(rig.screen.RowText(2).substr(1, 12), "Anzahl Bits:");

  rig.terminal.Type("c");  // bpi 300 opens on item 2; End, then 0 is refused
  rig.terminal.Extended(key::kEnd);
  // The refused 0 leaves the dialog open, so Escape is needed to get out.
  rig.terminal.Type("\r0\r\x1b");
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 999);
  EXPECT_EQ(rig.terminal.beeps, 1);

  // A fourth digit still gets into the three-character field: 1000 beeps.
  rig.terminal.Type("c");
  rig.terminal.Extended(key::kEnd);
  rig.terminal.Type("\r1000\r\x1b");
  Drive(rig);
  EXPECT_EQ(rig.session.current().bitCount, 999);
  // Beeps add up over the test: one for 0, one for 1000.
  EXPECT_EQ(rig.terminal.beeps, 2);
}

}  // namespace
