#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tui/app/analyzer_main.h"
#include "tui/app/refresh.h"
#include "tui/commands/capture_intervals.h"
#include "tui/commands/read_card.h"
#include "support/slot_rig.h"
#include "tui/commands/write_card.h"
#include "slot/demo_card.h"
#include "support/iso_cells.h"
#include "support/session_commands.h"

namespace {

using testing_support::SlotRig;

constexpr int kLeadingZeros = 10;

// A track of `bitCount` cells: zeros, an ISO character string with its LRC
// filling most of the room, zeros.
std::vector<uint8_t> IsoTrack(int bitCount, int bitsPerChar) {
  const int room = (bitCount - 2 * kLeadingZeros) / bitsPerChar - 1;  // characters, LRC aside
  const std::string body = bitsPerChar == 5 ? "0123456789=" : "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 /^";
  std::string text(1, bitsPerChar == 5 ? ';' : '%');
  while (static_cast<int>(text.size()) < room - 1) text += body[text.size() % body.size()];
  text += '?';
  std::vector<uint8_t> cells(kLeadingZeros, 0);
  const std::vector<uint8_t> chars = testing_support::IsoTrackCells(text, bitsPerChar);
  cells.insert(cells.end(), chars.begin(), chars.end());
  cells.resize(bitCount, 0);
  return cells;
}

TEST(SimulatedCardSlot, WhatIsWrittenReadsBackAtEveryDensityAndBothCodings) {
  for (int bitCount : {200, 250, 333, 500, 700}) {
    for (int bitsPerChar : {5, 7}) {
      for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SlotRig rig(seed);
        model::Session& a = rig.session;
        app::StartUp(a, rig.io);
        const std::vector<uint8_t> track = IsoTrack(bitCount, bitsPerChar);
        a.currentBuffer = 1;
        model::CardRecord& written = a.current();
        std::copy(track.begin(), track.end(), written.bits.begin());
        written.bitCount = static_cast<int16_t>(bitCount);
        written.bitsPerChar = static_cast<int16_t>(bitsPerChar);
        testing_support::WriteCard(a, rig.io);
        const std::string counts = rig.Row(16);

        a.currentBuffer = 2;
        rig.terminal.Type(" ");
        EXPECT_EQ(testing_support::ReadCard(a, rig.io).answer, ' ');
        const model::CardRecord& read = a.current();
        const std::string where = std::to_string(bitCount) + " bits, " + std::to_string(bitsPerChar) + "-bit, seed " +
                                  std::to_string(seed) + ", " + counts;
        int firstOne = 0;
        while (firstOne < read.bitCount && read.bits[firstOne] == 0) ++firstOne;
        // Cell 0 of the record comes after what the reader took of the lead-in.
        const int leadIn = firstOne - kLeadingZeros;
        ASSERT_GE(leadIn, 0) << where;
        ASSERT_LE(leadIn, 8) << where;
        ASSERT_GE(read.bitCount, leadIn + bitCount) << where;
        for (int i = 0; i < bitCount; ++i) ASSERT_EQ(read.bits[leadIn + i], track[i]) << where << ", cell " << i;
      }
    }
  }
}

TEST(SimulatedCardSlot, CellsThatDoNotFitOnTheCardAreLost) {
  SlotRig rig;
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  model::CardRecord& r = a.current();
  r.bits.fill(1);  // 1024 cells of 1: far more than a stripe holds at this density
  r.bitCount = 1024;
  a.settings.timingFactor = 10;  // longer cells than the density asks for
  testing_support::WriteCard(a, rig.io);
  a.currentBuffer = 3;
  rig.terminal.Type(" ");
  testing_support::ReadCard(a, rig.io);
  const model::CardRecord& read = a.current();
  EXPECT_GT(read.bitCount, 200);
  EXPECT_LT(read.bitCount, 1024 + 8);
  int ones = 0;
  for (int i = 0; i < read.bitCount; ++i) ones += read.bits[i];
  EXPECT_GT(ones, read.bitCount - 10);  // the lead-in, then only ones
}

TEST(SimulatedCardSlot, TheFluxLineShowsEachZeroAsOneLongIntervalAndEachOneAsTwoShort) {
  SlotRig rig;
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  commands::Intervals intervals{};
  int intervalCount = 0;
  ASSERT_EQ(rig.slot.Claim(a.ports.dataPort, a.ports.statusPort), "");
  ASSERT_EQ(commands::MeasureIntervals(rig.io, a.ports, intervals, intervalCount), commands::WaitEnd::kDone);
  rig.slot.Release();
  // The wait takes the first transition; every later one ends an interval,
  // and the quiet after the card ends the last.
  ASSERT_EQ(intervalCount, static_cast<int>(rig.slot.track().size()));
  EXPECT_EQ(intervals[intervalCount - 1], commands::kIntervalTimeout);
  // Rebuild the cells: an interval well short of the last full cell is half
  // a cell.
  std::vector<uint8_t> cells;
  int cellLength = intervals[0];
  for (int j = 0; j < intervalCount - 1; ++j) {
    if (intervals[j] < 0.75 * cellLength) {
      ASSERT_LT(intervals[j + 1], 0.75 * cellLength) << "half cells come in pairs, interval " << j;
      cells.push_back(1);
      ++j;
    } else {
      cells.push_back(0);
      cellLength = intervals[j];
    }
  }
  EXPECT_EQ(cells, slot::DemoCardCells());
}

TEST(SimulatedCardSlot, TheFluxCaptureOfTheDemoCardClassifiesByHalfTheMeanInterval) {
  SlotRig rig;
  model::Session& a = rig.session;
  app::StartUp(a, rig.io);
  testing_support::CaptureIntervals(a, rig.io);
  const model::CardRecord& r = a.current();
  EXPECT_EQ(r.bitCount, static_cast<int>(rig.slot.track().size()));
  // Half-cell intervals are never shorter than half the mean interval (the
  // mean lies between a half and a whole cell), so every measured interval
  // comes out 0; only the cell behind them is 1.
  for (int i = 0; i < r.bitCount; ++i) ASSERT_EQ(r.bits[i], 0) << i;
  EXPECT_EQ(r.bits[r.bitCount], 1);
}

}  // namespace
