#include "decode/digit_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// ISO 5-bit digits, data bits least significant first, then odd parity.
std::string Digits5(const std::string& digits) {
  std::string cells;
  for (char d : digits) {
    const int v = d - '0';
    int ones = 0;
    for (int b = 0; b < 4; ++b) {
      cells += (v >> b) & 1 ? '1' : '0';
      ones += (v >> b) & 1;
    }
    cells += ones % 2 ? '0' : '1';
  }
  return cells;
}

size_t Marked(const std::string& text) {
  std::vector<uint8_t> cells;
  for (char c : text) cells.push_back(c == '1');
  const std::vector<bool> marked = decode::DigitRunCells(cells);
  return static_cast<size_t>(std::count(marked.begin(), marked.end(), true));
}

TEST(DigitRunCells, MarksRunsOfSixDigitsInEitherDirectionAndNoShorterOnes) {
  const std::string six = Digits5("453957");
  std::string reversed(six.rbegin(), six.rend());
  const std::string zeros(13, '0');
  EXPECT_EQ(Marked(zeros + six + zeros), 30u);
  EXPECT_EQ(Marked(zeros + reversed + zeros), 30u);
  EXPECT_EQ(Marked(zeros + Digits5("45395") + zeros), 0u);
  // A bad parity in the middle leaves two runs of three: nothing to hide.
  std::string broken = six;
  broken[14] ^= 1;
  EXPECT_EQ(Marked(zeros + broken + zeros), 0u);
}

}  // namespace
