#include "decode/digit_runs.h"

#include <algorithm>

namespace decode {

namespace {

// The character whose cells start at cells[at], read in the given step: its
// data bits least significant first, then the odd parity bit; -1 where it has
// no room or its parity fails.
int CharAt(const std::vector<uint8_t>& cells, long at, long step, int width) {
  const long last = at + step * (width - 1);
  if (last < 0 || last >= static_cast<long>(cells.size())) return -1;
  int value = 0;
  int ones = 0;
  for (int b = 0; b < width; ++b) {
    const int cell = cells[static_cast<size_t>(at + step * b)] ? 1 : 0;
    ones += cell;
    if (b < width - 1) value |= cell << b;
  }
  return ones % 2 == 1 ? value : -1;
}

// '0'..'9' in 5-bit coding are 0..9, in 7-bit coding 0x10..0x19.
bool IsDigitChar(int value, int width) {
  const int zero = width == 5 ? 0 : 0x10;
  return value >= zero && value <= zero + 9;
}

void MarkRuns(const std::vector<uint8_t>& cells, long step, int width, size_t minDigits, std::vector<bool>& marked) {
  const long n = static_cast<long>(cells.size());
  // run[i]: digits in a row starting with the one whose first cell is i.
  std::vector<size_t> run(cells.size(), 0);
  const long first = step > 0 ? n - 1 : 0;
  for (long i = first; i >= 0 && i < n; i -= step) {
    if (!IsDigitChar(CharAt(cells, i, step, width), width)) continue;
    const long next = i + step * width;
    run[static_cast<size_t>(i)] = 1 + (next >= 0 && next < n ? run[static_cast<size_t>(next)] : 0);
  }
  for (long i = 0; i < n; ++i) {
    const size_t length = run[static_cast<size_t>(i)];
    const long before = i - step * width;
    const bool runStarts = before < 0 || before >= n || run[static_cast<size_t>(before)] == 0;
    if (length < minDigits || !runStarts) continue;
    for (long c = 0; c < static_cast<long>(length) * width; ++c) marked[static_cast<size_t>(i + step * c)] = true;
  }
}

}  // namespace

std::vector<bool> DigitRunCells(const std::vector<uint8_t>& cells, size_t minDigits) {
  std::vector<bool> marked(cells.size(), false);
  for (int width : {5, 7}) {
    for (long step : {1L, -1L}) MarkRuns(cells, step, width, minDigits, marked);
  }
  return marked;
}

}  // namespace decode
