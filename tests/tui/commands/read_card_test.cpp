/*
 * Feeds ReadCard a scripted status line and checks the bits it puts into the record. The script is
 * a function of the read number; a second function, where given, decides when a key is there.
 * Reading goes on until a key comes or 1024 bits are in, and the closing key is handed back as the
 * answer. A bit is taken when the clock goes from high to low.
 */
#include "tui/commands/read_card.h"

#include <gtest/gtest.h>

#include "support/slot_rig.h"
#include "tui/kit/keys.h"
#include "support/session_commands.h"

namespace {

using testing_support::ScriptRig;

constexpr uint8_t kIdle = 0xFF;  // clock high
// Both values have the clock, bit 6, low; they differ in bit 7, the data that is stored.
constexpr uint8_t kFallWith0 = 0x3F;
constexpr uint8_t kFallWith1 = 0xBF;

// A reader clocking one bit every second read: high, then low with the data.
uint8_t Clocking(int64_t n, uint8_t low) { return n % 2 == 0 ? kIdle : low; }

TEST(ReadCard, AKeyBeforeAnyCardGivesAnEmptyRecord) {
  ScriptRig rig([](int64_t) { return kIdle; }, [] { return true; });
  model::CardRecord& r = rig.session.current();
  // Ones and a window start of 7 are planted so that the clearing can be seen.
  r.bits.fill(1);
  r.decodeStart = 7;
  rig.terminal.Type("x");
  EXPECT_EQ(testing_support::ReadCard(rig.session, rig.io).answer, 'x');
  EXPECT_EQ(r.bitCount, 0);
  for (int i = 0; i < model::kCellCount; ++i) ASSERT_EQ(r.bits[i], 0) << i;
  EXPECT_EQ(r.decodeStart, 0);   // the sentinel search ran on the empty record
  EXPECT_EQ(rig.port.reads, 1);  // the key is tested on the first pass and then every KeyPoller::kStride-th
  EXPECT_EQ(rig.port.claims, 1);
  EXPECT_EQ(rig.port.releases, 1);
  EXPECT_EQ(rig.port.statusAddresses.front(), 0x379);
  EXPECT_NE(rig.Row(2).find("Bitte Magnetkarte durchziehen und Taste drücken!"), std::string::npos);
}

TEST(ReadCard, TakesABitOnEveryFallingClockEdgeWithTheDataBitAsRead) {
  struct Case {
    const char* name;
    std::function<uint8_t(int64_t)> status;
    int64_t readsBeforeKey;
    std::vector<uint8_t> bits;
  };
  // The clock counts as high before the first read, so a line that starts low gives one bit. In
  // the second case the falls come at reads 1, 3, 5 and 7, where n % 4 is 1, 3, 1, 3, hence 0, 1,
  // 0, 1. In the last case idle becomes 0xC0 and the fall 0x80, which still gives three ones.
  const std::vector<Case> cases = {
      {"clock low on the very first pass", [](int64_t) { return kFallWith1; }, 10, {1}},
      {"0x3F stores 0, 0xBF stores 1",
       [](int64_t n) { return Clocking(n, n % 4 == 1 ? kFallWith0 : kFallWith1); },
       8,
       {0, 1, 0, 1}},
      {"a clock that stays low yields no more bits", [](int64_t n) { return n < 3 ? kIdle : kFallWith0; }, 100, {0}},
      {"bits other than 6 and 7 are ignored",
       [](int64_t n) { return static_cast<uint8_t>(Clocking(n, kFallWith1) ^ 0x3F); },
       6,
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // Shared by both functions below, so it is declared ahead of the rig that calls them.
    int64_t reads = 0;
    ScriptRig rig(
        [&](int64_t n) {
          reads = n + 1;
          // The card has passed when the key comes: the loop may look at the
          // keyboard a few passes later, but no further bit arrives.
          return n < c.readsBeforeKey ? c.status(n) : kIdle;
        },
        [&] { return reads >= c.readsBeforeKey; });
    rig.terminal.Type("k");
    testing_support::ReadCard(rig.session, rig.io);
    const model::CardRecord& r = rig.session.current();
    ASSERT_EQ(r.bitCount, static_cast<int>(c.bits.size())) << c.name;
    for (size_t i = 0; i < c.bits.size(); ++i) EXPECT_EQ(r.bits[i], c.bits[i]) << c.name << " bit " << i;
    EXPECT_EQ(rig.screen.RowText(5).substr(0, c.bits.size()).find_first_not_of("01"), std::string::npos)
        << c.name << ": every bit echoed";
    EXPECT_EQ(rig.port.readsInTimedSection, rig.port.reads) << c.name;
  }
}

TEST(ReadCard, StopsAt1024BitsAndThenWaitsForTheKey) {
  ScriptRig rig([](int64_t n) { return Clocking(n, n % 6 == 1 ? kFallWith1 : kFallWith0); });
  rig.terminal.Type("q");
  EXPECT_EQ(testing_support::ReadCard(rig.session, rig.io).answer, 'q');
  const model::CardRecord& r = rig.session.current();
  EXPECT_EQ(r.bitCount, 1024);
  // Two reads per bit, so the full record and not the typed key ended the reading.
  EXPECT_EQ(rig.port.reads, 2048);
  // Bit k falls on read 2k + 1; every third of them carries a 1.
  for (int k = 0; k < 1024; ++k) ASSERT_EQ(r.bits[k], k % 3 == 0 ? 1 : 0) << k;
  EXPECT_GT(rig.terminal.idles, 0);  // it sat waiting for the key
  EXPECT_EQ(rig.port.timedDepth, 0);
}

TEST(ReadCard, AnExtendedKeyLeavesItsScanCodeForTheMainLoop) {
  ScriptRig rig([](int64_t) { return kIdle; }, [] { return true; });
  rig.terminal.Extended(kit::key::kF1);
  // An extended key is two codes, 0 and then the scan code; the second stays in the console to be
  // read next.
  EXPECT_EQ(testing_support::ReadCard(rig.session, rig.io).answer, 0);
  EXPECT_TRUE(rig.console.KeyWaiting());
  EXPECT_EQ(rig.console.ReadKeyCode(), kit::key::kF1);
}

TEST(ReadCard, APortThatCannotBeClaimedIsReportedAndTheRecordKept) {
  ScriptRig rig([](int64_t) { return kFallWith1; });
  rig.port.refusal = "Kein Zugriff auf /dev/parport0 (Benutzer in Gruppe lp?)...";
  model::CardRecord& r = rig.session.current();
  r.bits.fill(1);
  r.bitCount = 250;
  rig.terminal.Type("a");
  EXPECT_EQ(testing_support::ReadCard(rig.session, rig.io).answer, 'a');
  // The refusal comes before anything is read or cleared, so the old record survives.
  EXPECT_EQ(rig.port.reads, 0);
  EXPECT_EQ(r.bitCount, 250);
  EXPECT_EQ(r.bits[100], 1);
  EXPECT_NE(rig.Row(2).find("Kein Zugriff auf /dev/parport0"), std::string::npos);
}

}  // namespace
