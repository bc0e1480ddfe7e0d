/*
 * Runs WriteCard against a scripted port and checks what it writes, when, and what it reports. The
 * write notes the idle status, takes a change as the start pulse, counts passes until it ends and
 * derives the loop counts from that; then it sends eight leading changes and 1024 cells. Each
 * scripted read takes a fixed time, so read numbers double as time. After a refusal, a time-out or
 * a write that is too late, a message waits for a key, which becomes the answer.
 */
#include "tui/commands/write_card.h"

#include <gtest/gtest.h>

#include <vector>

#include "tui/commands/port_claim.h"
#include "support/slot_rig.h"
#include "tui/kit/keys.h"

namespace {

using testing_support::ScriptRig;

// Idle and pulse differ in bit 5; the pulse is told by its difference from the idle value, not by
// a fixed level.
constexpr uint8_t kIdle = 0x7F;
constexpr uint8_t kPulse = 0x5F;
constexpr int64_t kPulseFirstRead = 10;

// Idle, then a start pulse seen from read 10 on for `length` reads.
std::function<uint8_t(int64_t)> StartPulse(int64_t length, uint8_t idle = kIdle, uint8_t pulse = kPulse) {
  return [=](int64_t n) { return n >= kPulseFirstRead && n < kPulseFirstRead + length ? pulse : idle; };
}

// The line levels an F2F write of these cells produces, one per output.
std::vector<uint8_t> F2fLevels(const std::array<uint8_t, model::kCellCount>& cells) {
  std::vector<uint8_t> levels;
  uint8_t level = 0;
  for (int i = 0; i < 8; ++i) levels.push_back(level ^= 1);
  for (uint8_t cell : cells) {
    levels.push_back(level ^= 1);
    // A 1 changes again in mid-cell and a 0 repeats its level: starting from level 0, a 1 gives 1,
    // 0 and a 0 gives 1, 1. Both take two outputs.
    levels.push_back(cell == 1 ? (level ^= 1) : level);
  }
  return levels;
}

std::vector<uint8_t> Written(const testing_support::ScriptedPort& port) {
  std::vector<uint8_t> levels;
  for (const auto& w : port.writes) levels.push_back(w.value);
  return levels;
}

struct WriteRig : ScriptRig {
  explicit WriteRig(
      std::function<uint8_t(int64_t)> status, std::function<bool()> gate = [] { return false; })
      : ScriptRig(std::move(status), std::move(gate)) {
    model::CardRecord& r = session.current();
    r.bitCount = 250;
    for (int i = 0; i < model::kCellCount; ++i) r.bits[i] = (i % 3 == 0) ? 1 : 0;
  }
  // Picks up bpi, settings and record at the time of the call, so a test can change them after
  // building the rig.
  commands::ClosingKey Write() { return commands::WriteCard(io, session.ports, session.settings, bpi, session.current()); }

  int16_t bpi = 75;
};

TEST(WriteCard, TheWorkedExampleWithAPulseOf650Passes) {
  WriteRig rig(StartPulse(650));
  rig.Write();
  // Ten times the passes gives 6500 div 65 - 5 = 95, and 95 div 2 - 2 = 45.
  EXPECT_EQ(rig.Row(16), "Startpuls-Loops: 650  Bit0-Loops: 95  Bit1-Loops: 45" + std::string(28, ' '));
  EXPECT_NE(rig.Row(2).find("Karte gleichmäßig durchziehen. Warte auf Startimpuls..."), std::string::npos);
  ASSERT_EQ(rig.port.writes.size(), 8u + 2 * 1024);
  for (const auto& w : rig.port.writes) ASSERT_EQ(w.address, 0x378);
  // Read 10 finds the pulse; the 650 after it are counted, up to read 660, which sees the line
  // idle again.
  EXPECT_EQ(rig.port.reads, kPulseFirstRead + 1 + 650);
  EXPECT_EQ(rig.port.readsInTimedSection, rig.port.reads - 1);  // the idle value is read before
  EXPECT_EQ(rig.port.timedDepth, 0);
  EXPECT_EQ(rig.port.releases, 1);
}

TEST(WriteCard, EachChangeIsDueAtItsDeadlineOfPassesTimesTheMeasuredPassTime) {
  WriteRig rig(StartPulse(650));  // one read = 1 us, so one pass lasts 1 us
  rig.Write();
  const auto& w = rig.port.writes;
  ASSERT_EQ(w.size(), 2056u);
  std::vector<int64_t> due{0};
  for (int i = 1; i < 8; ++i) due.push_back(due.back() + 96'000);  // bit0Loops 95: 96 passes
  // Output 8 opens cell 0 and still comes 96 passes after the last leading change. From there on
  // each output is half a cell, 45 + 1 passes.
  for (size_t k = 8; k < w.size(); ++k) due.push_back(due.back() + (k == 8 ? 96'000 : 46'000));
  for (size_t k = 0; k < w.size(); ++k) ASSERT_EQ(w[k].ns - w[0].ns, due[k]) << "output " << k;
}

TEST(WriteCard, ALateChangeDelaysOnlyItselfAndIsReportedWhenBeyondAQuarterHalfCell) {
  struct Case {
    int64_t lateByNs;
    bool warned;
  };
  // A quarter of the 46 us half cell is 11.5 us, so 11 us is tolerated and 100 us is not.
  for (const Case& c : {Case{100'000, true}, Case{11'000, false}}) {
    WriteRig rig(StartPulse(650));
    rig.port.lateWrite = 500;
    rig.port.lateByNs = c.lateByNs;
    rig.terminal.Type("k");
    const commands::ClosingKey closing = rig.Write();
    const auto& w = rig.port.writes;
    ASSERT_EQ(w.size(), 2056u);
    const int64_t due500 = 8 * 96'000 + (500 - 8) * 46'000;
    EXPECT_EQ(w[500].ns - w[0].ns, due500 + c.lateByNs);
    // At 100 us late, output 500 runs past the deadlines of 501 and 502, 46 and 92 us after its
    // own, so the check is made further on.
    EXPECT_EQ(w[510].ns - w[0].ns, due500 + 10 * 46'000) << "later changes keep their deadlines";
    EXPECT_EQ(rig.Row(2).find("Achtung: Zellen verspätet geschrieben.") != std::string::npos, c.warned) << rig.Row(2);
    EXPECT_EQ(rig.Row(16).substr(0, 17), "Startpuls-Loops: ");
    EXPECT_EQ(closing.answer == 'k', c.warned);
  }
}

TEST(WriteCard, APulseOfThreePassesCountsAs501) {
  // Taken as 3, the pulse would give 30 div 65 - 5 = -5, which is refused.
  WriteRig rig(StartPulse(3));
  rig.Write();
  // 5010 div 65 - 5 = 72, 72 div 2 - 2 = 34.
  EXPECT_EQ(rig.Row(16).substr(0, 53), "Startpuls-Loops: 501  Bit0-Loops: 72  Bit1-Loops: 34 ");
}

TEST(WriteCard, AChangeOnlyInBits0To3IsTheStartPulse) {
  WriteRig rig(StartPulse(650, 0x70, 0x71));
  rig.Write();
  EXPECT_EQ(rig.Row(16).substr(0, 21), "Startpuls-Loops: 650 ");
}

TEST(WriteCard, WritesTheCellsUpToBitCountAndZerosBehindThem) {
  struct Case {
    int16_t bitCount;
    int firstCleared;
  };
  // The cell at index bitCount is still sent as it stands: 250 sends cells 0 to 250 and zeros from
  // 251 on. At 1023 and 1024 no cell is left to clear.
  for (const Case& c : {Case{250, 251}, Case{1024, 1024}, Case{1023, 1024}, Case{0, 1}}) {
    WriteRig rig(StartPulse(650));
    model::CardRecord& r = rig.session.current();
    r.bits.fill(1);
    r.bitCount = c.bitCount;
    const auto before = r.bits;
    rig.Write();
    std::array<uint8_t, model::kCellCount> expected{};
    for (int i = 0; i < c.firstCleared && i < model::kCellCount; ++i) expected[i] = 1;
    EXPECT_EQ(Written(rig.port), F2fLevels(expected)) << "bitCount " << c.bitCount;
    EXPECT_EQ(r.bits, before);
    EXPECT_EQ(r.bitCount, c.bitCount);
  }
}

TEST(WriteCard, TheLineIsLeftAtItsLastLevel) {
  // The 8 leading changes and the 1024 at cell starts make an even number, so the last level
  // depends on the ones: a single one ends at 1, none or two at 0.
  for (int ones : {0, 1, 2}) {
    WriteRig rig(StartPulse(650));
    model::CardRecord& r = rig.session.current();
    r.bits.fill(0);
    for (int i = 0; i < ones; ++i) r.bits[10 + i] = 1;
    rig.Write();
    ASSERT_FALSE(rig.port.writes.empty());
    EXPECT_EQ(rig.port.writes.front().value, 1) << "the write starts by driving the line to 1";
    EXPECT_EQ(rig.port.writes.back().value, ones % 2) << ones << " one cells";
    for (const auto& w : rig.port.writes) ASSERT_LE(w.value, 1);
  }
}

TEST(WriteCard, RefusesTimingThatDividesByZeroOverflows16BitsOrGivesNoPositiveLoops) {
  struct Case {
    const char* name;
    int16_t timingFactor;
    int16_t timingCorrection;
    int16_t bpi;
    int64_t pulse;
    const char* cause;
    bool pulseAwaited;
  };
  // At timing factor 20 and 75 BPI the divisor is 75 plus the correction: -75 gives 0, -80 gives
  // -5 and 600 gives 675. The product 200 x 308 = 61600 is beyond 32767, while 99 x 308 = 30492
  // fits and the refusal comes at the divisor.
  const Case cases[] = {
      {"divisor 0", 20, -75, 75, 650, "Zellteiler ist 0", false},
      {"product beyond 16 bits", 200, -10, 308, 650, "Timing-Faktor x BPI passt nicht in 16 Bit", false},
      {"divisor beyond 16 bits", 99, 32000, 308, 650, "Zellteiler passt nicht in 16 Bit", false},
      {"bit0Loops beyond 16 bits", 20, -10, 75, 250'000, "Startimpuls zu lang, Bit0-Loops über 16 Bit", true},
      // 6500 div -85 - 5 = -81: a negative timing factor.
      {"bit0Loops negative", -20, -10, 75, 650, "Bit0-Loops -81 nicht positiv", true},
      // 6500 div -5 - 5 = -1305.
      {"negative divisor", 20, -80, 75, 650, "Bit0-Loops -1305 nicht positiv", true},
      // 6500 div 675 - 5 = 4; 4 div 2 - 2 = 0.
      {"bit1Loops zero", 20, 600, 75, 650, "Bit1-Loops 0 nicht positiv", true},
  };
  for (const Case& c : cases) {
    WriteRig rig(StartPulse(c.pulse));
    rig.session.settings.timingFactor = c.timingFactor;
    rig.session.settings.timingCorrection = c.timingCorrection;
    rig.bpi = c.bpi;
    rig.terminal.Type("y");
    const commands::ClosingKey closing = rig.Write();
    EXPECT_TRUE(rig.port.writes.empty()) << c.name;
    EXPECT_NE(rig.Row(2).find(std::string("Schreiben abgelehnt: ") + c.cause), std::string::npos)
        << c.name << ": " << rig.Row(2);
    // Settings that cannot work are refused before the port is read; the other causes need the
    // length of the pulse.
    EXPECT_EQ(rig.port.reads > 0, c.pulseAwaited) << c.name;
    EXPECT_EQ(closing.answer, 'y') << c.name;
  }
}

TEST(WriteCard, TheLoopCountLineLeavesNoDigitsOfTheLastOne) {
  WriteRig rig(StartPulse(650));
  // This text has 62 characters and the new one 52, so without padding columns 53 to 62 would keep
  // old digits.
  rig.screen.WriteAt("Startpuls-Loops: 65000  Bit0-Loops: 9999  Bit1-Loops: 4999  99", 16, 1, 0x4E);
  rig.Write();
  EXPECT_EQ(rig.Row(16), "Startpuls-Loops: 650  Bit0-Loops: 95  Bit1-Loops: 45" + std::string(28, ' '));
  for (int col = 53; col <= 80; ++col) EXPECT_EQ(rig.screen.At(col, 16).attr, 0x1F) << col;
}

TEST(WriteCard, APulseThatNeverEndsIsGivenUpAfterThirtySeconds) {
  WriteRig rig(StartPulse(1'000'000'000'000));
  rig.port.nsPerRead = 1'000'000;
  rig.terminal.Type("n");
  EXPECT_EQ(rig.Write().answer, 'n');
  EXPECT_NE(rig.Row(2).find("Startimpuls endet nicht (30 s): Schreiben abgebrochen..."), std::string::npos)
      << rig.Row(2);
  EXPECT_TRUE(rig.port.writes.empty());
  // 11 reads find the pulse; the limit, 30000 reads at 1 ms, is then noticed at the eighth check.
  EXPECT_EQ(rig.port.reads, kPulseFirstRead + 1 + 8 * commands::kPollsPerCheck);
  EXPECT_EQ(rig.port.timedDepth, 0);
}

TEST(WriteCard, TheStartPulseWaitEndsOnEscOrAfterThirtySeconds) {
  for (bool escape : {true, false}) {
    // Typed at once, Esc is found at the first look at the keyboard.
    WriteRig rig([](int64_t) { return kIdle; }, [escape] { return escape; });
    rig.port.nsPerRead = 1'000'000;
    // Esc is used up by ending the wait, so the n behind it answers the message.
    if (escape) rig.terminal.Key(kit::key::kEsc);
    rig.terminal.Type("n");
    const commands::ClosingKey closing = rig.Write();
    // The clock is looked at every kPollsPerCheck polls: 30 s have passed at the eighth look.
    EXPECT_EQ(rig.port.reads, 1 + (escape ? 1 : 8) * commands::kPollsPerCheck);
    const char* message = escape ? "Schreiben abgebrochen..." : "Kein Startimpuls in 30 s: Schreiben abgebrochen...";
    EXPECT_NE(rig.Row(2).find(message), std::string::npos) << rig.Row(2);
    EXPECT_TRUE(rig.port.writes.empty());
    EXPECT_EQ(closing.answer, 'n');
    EXPECT_EQ(rig.port.timedDepth, 0);
    EXPECT_EQ(rig.port.releases, 1);
  }
}

}  // namespace
