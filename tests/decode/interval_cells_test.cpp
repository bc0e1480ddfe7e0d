#include "decode/interval_cells.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(ClassifyIntervals, HundredIntervalsOfThirtyAreAllLongAndTheCellBehindThemIsOne) {
  decode::Intervals intervals{};
  std::fill(intervals.begin(), intervals.begin() + 100, int16_t{30});
  model::CardRecord r;
  r.bits.fill(1);
  decode::ClassifyIntervals(intervals, 100, r);
  for (int j = 0; j < 100; ++j) ASSERT_EQ(r.bits[j], 0) << j;  // 30 / 8.1 = 3.7 rounds to 4
  EXPECT_EQ(r.bits[100], 1);                                   // interval 100 was never measured
  EXPECT_EQ(r.bits[101], 1);                                   // untouched
  EXPECT_EQ(r.bitCount, 100);
}

TEST(ClassifyIntervals, AnIntervalOfExactlyHalfTheMeanIsLong) {
  decode::Intervals intervals{};
  // With 20 intervals only index 10 is summed.
  std::fill(intervals.begin(), intervals.begin() + 20, int16_t{5});
  intervals[10] = 400;  // the only term: mean 400 / 20 = 20, threshold 20 / 3
  intervals[3] = 10;    // exactly half the mean: ratio 1.5 rounds to 2
  intervals[4] = 9;     // below half: ratio 1.35 rounds to 1
  model::CardRecord r;
  decode::ClassifyIntervals(intervals, 20, r);
  EXPECT_EQ(r.bits[3], 0);
  EXPECT_EQ(r.bits[4], 1);
  EXPECT_EQ(r.bits[0], 1);   // 5: short
  EXPECT_EQ(r.bits[10], 0);  // 400: long
  EXPECT_EQ(r.bits[20], 1);
}

}  // namespace
