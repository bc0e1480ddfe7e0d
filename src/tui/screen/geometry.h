#pragma once
// Where each region of the 80 x 25 main screen lies: absolute rows and
// columns, 1-based; and where each cell of a record stands in the bit field.

#include "tui/kit/text_screen.h"

namespace screen {

inline constexpr int kFirstCol = 1;
inline constexpr int kLastCol = kit::kScreenCols;
inline constexpr int kFirstRow = 1;
inline constexpr int kLastRow = kit::kScreenRows;

// The title frame on rows 1-3 and, inside it, the prompt line.
inline constexpr int kTitleFrameBottom = 3;
inline constexpr int kPromptRow = 2;
inline constexpr int kPromptFirstCol = 2;
inline constexpr int kPromptLastCol = kLastCol - 1;

// The ruler row, then the bit field below it, one screen row per 80 cells.
inline constexpr int kRulerRow = 4;
inline constexpr int kBitFieldFirstRow = 5;
inline constexpr int kBitFieldRows = 12;
inline constexpr int kBitFieldLastRow = kBitFieldFirstRow + kBitFieldRows - 1;
inline constexpr int kBitFieldCells = kLastCol * kBitFieldRows;

// The key bar; below it the data window, then the comment and status lines.
inline constexpr int kKeyBarRow = 17;
inline constexpr int kDataFirstRow = 18;
inline constexpr int kDataLastRow = 24;
inline constexpr int kDecodedCharsRow = 19;  // where the character editor's field lies
inline constexpr int kRawCodesRow = 22;      // where the hex editor's field lies
inline constexpr int kCommentRow = 24;
inline constexpr int kStatusRow = kLastRow;

// An absolute screen position.
struct Place {
  int col;
  int row;
};

// Cell i of a record stands at column i mod 80 + 1, row kBitFieldFirstRow +
// i div 80 (a negative i at a column left of the screen).
constexpr Place BitCellPlace(int cell) { return {kFirstCol + cell % kLastCol, kBitFieldFirstRow + cell / kLastCol}; }

// The cell under a position in the bit field.
constexpr int BitCellAt(Place place) { return (place.row - kBitFieldFirstRow) * kLastCol + (place.col - kFirstCol); }

}  // namespace screen
