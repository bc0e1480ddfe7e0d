#include "tui/commands/capture_intervals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tui/commands/port_claim.h"
#include "support/slot_rig.h"
#include "tui/kit/keys.h"
#include "support/session_commands.h"

namespace {

using testing_support::ScriptRig;

constexpr uint8_t kLow = 0x00;
constexpr uint8_t kHigh = 0x10;

// Bit 4 changes at the given read numbers (ascending) and nowhere else.
std::function<uint8_t(int64_t)> FluxChanges(std::vector<int64_t> changes) {
  return [changes = std::move(changes)](int64_t n) {
    const auto passed = std::upper_bound(changes.begin(), changes.end(), n) - changes.begin();
    return static_cast<uint8_t>(passed % 2 ? kHigh : kLow);
  };
}

// Intervals of `passes` passes each: every interval costs one more read than
// it counts, the fresh reference read.
std::vector<int64_t> EvenChanges(int64_t first, int count, int passes) {
  std::vector<int64_t> changes{first};
  for (int k = 1; k <= count; ++k) changes.push_back(first + k * (passes + 1));
  return changes;
}

TEST(CaptureIntervals, ALineThatStopsEndsTheCaptureAfter5000PassesAndKeepsTheCellsAbove) {
  // The first change at read 5, then 100 intervals of 30, then quiet.
  ScriptRig rig(FluxChanges(EvenChanges(5, 100, 30)));
  model::CardRecord& r = rig.session.current();
  r.bits.fill(1);
  r.decodeStart = 3;
  r.decodeEnd = 8;
  testing_support::CaptureIntervals(rig.session, rig.io);
  // 100 intervals of 30, then one of 5000: the mean over 10..91 is
  // 82 x 30 / 101, so every interval is long, the cell behind them 1.
  EXPECT_EQ(r.bitCount, 101);
  for (int j = 0; j <= 100; ++j) ASSERT_EQ(r.bits[j], 0) << j;
  EXPECT_EQ(r.bits[101], 1);
  for (int j = 102; j < model::kCellCount; ++j) ASSERT_EQ(r.bits[j], 1) << j;
  EXPECT_EQ(r.decodeStart, 3);
  EXPECT_EQ(r.decodeEnd, 8);
  // Reads: 1 + 5 waiting, then per interval one reference and its count.
  EXPECT_EQ(rig.port.reads, 6 + 100 * 31 + 1 + 5000);
  EXPECT_EQ(rig.port.readsInTimedSection, rig.port.reads);
  EXPECT_EQ(rig.port.releases, 1);
}

TEST(CaptureIntervals, StopsAfter1023Intervals) {
  ScriptRig rig(FluxChanges(EvenChanges(0, 1100, 3)));
  model::CardRecord& r = rig.session.current();
  testing_support::CaptureIntervals(rig.session, rig.io);
  EXPECT_EQ(r.bitCount, 1023);
  for (int j = 0; j < 1023; ++j) ASSERT_EQ(r.bits[j], 0) << j;
  EXPECT_EQ(r.bits[1023], 1);
}

TEST(CaptureIntervals, TooFewChangesAreReportedAndTheRecordKept) {
  ScriptRig rig(FluxChanges(EvenChanges(2, 5, 30)));
  model::CardRecord& r = rig.session.current();
  r.bits.fill(1);
  r.bitCount = 250;
  rig.terminal.Type("z");
  EXPECT_EQ(testing_support::CaptureIntervals(rig.session, rig.io).answer, 'z');
  EXPECT_EQ(r.bitCount, 250);
  EXPECT_EQ(r.bits[0], 1);
  EXPECT_NE(rig.Row(2).find("Zu wenige Flusswechsel (6)"), std::string::npos) << rig.Row(2);
}

TEST(CaptureIntervals, TheWaitForAFirstChangeEndsOnEscOrAfterThirtySeconds) {
  struct Case {
    const char* name;
    bool escape;
    const char* message;
  };
  for (const Case& c :
       {Case{"Esc", true, "Flussmessung abgebrochen"}, Case{"time-out", false, "Kein Flusswechsel in 30 s"}}) {
    int64_t reads = 0;
    ScriptRig rig(
        [&](int64_t n) {
          reads = n + 1;
          return kLow;
        },
        [&] { return c.escape && reads > 20000; });
    rig.port.nsPerRead = 1'000'000;  // a slow clock, so 30 s pass in 30000 reads
    model::CardRecord& r = rig.session.current();
    r.bits.fill(1);
    r.bitCount = 250;
    if (c.escape) rig.terminal.Key(kit::key::kEsc);
    rig.terminal.Type("x");
    EXPECT_EQ(testing_support::CaptureIntervals(rig.session, rig.io).answer, 'x') << c.name;
    EXPECT_NE(rig.Row(2).find(c.message), std::string::npos) << c.name << ": " << rig.Row(2);
    EXPECT_EQ(r.bits[0], 1) << c.name;
    EXPECT_EQ(r.bitCount, 250) << c.name;
    if (c.escape) {
      EXPECT_LT(rig.port.reads, 20000 + commands::kPollsPerCheck + 2) << c.name;
    } else {
      EXPECT_GE(rig.port.reads, 30000) << c.name;
      EXPECT_LT(rig.port.reads, 30000 + commands::kPollsPerCheck + 2) << c.name;
    }
    EXPECT_EQ(rig.port.timedDepth, 0) << c.name;
    EXPECT_EQ(rig.port.releases, 1) << c.name;
  }
}

}  // namespace
