#pragma once
// One magnetic track as the program sees it, and its 1113-byte stored form.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace model {

inline constexpr int kCellCount = 1024;
inline constexpr int kCommentMax = 80;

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

// The stored form: the cells, bitCount, decodeStart, decodeEnd, bitsPerChar
// (signed 16-bit little-endian), the comment's length byte and 80 comment
// bytes, zero behind the text.
inline constexpr size_t kRecordSize = 1113;
inline constexpr size_t kBitCountOffset = 1024;
inline constexpr size_t kDecodeStartOffset = 1026;
inline constexpr size_t kDecodeEndOffset = 1028;
inline constexpr size_t kBitsPerCharOffset = 1030;
inline constexpr size_t kCommentLengthOffset = 1032;
inline constexpr size_t kCommentOffset = 1033;

}  // namespace model
