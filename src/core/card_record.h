#pragma once
// One magnetic track as the program sees it, the bank of ten of them and the
// run-wide view switches.

#include <array>
#include <cstdint>
#include <string>

namespace core {

inline constexpr int kCellCount = 1024;
inline constexpr int kCommentMax = 80;
inline constexpr int kBufferCount = 10;

struct CardRecord {
  std::array<uint8_t, kCellCount> bits{};  // cell i: the i-th bit as captured; 0 or 1 (a loaded file may hold others)
  int16_t bitCount = 0;
  int16_t decodeStart = 0;  // first cell of the first character in the decode window
  int16_t decodeEnd = 0;    // first cell of the last character in the decode window
  int16_t bitsPerChar = 5;
  std::string comment;  // CP437, at most kCommentMax characters
};

// Cells and decode window to zero; bitCount, bitsPerChar and comment stay.
void ClearRecord(CardRecord& record);

struct ViewOptions {
  bool forwardDirection = true;
  bool positiveLogic = true;
  bool lsbFirst = true;
  bool echoBits = true;
};

using BufferBank = std::array<CardRecord, kBufferCount>;

// Every buffer: 250 zero cells, 5 bits per character, window (0, 0), no comment.
void InitBufferBank(BufferBank& bank);

}  // namespace core
