#pragma once
// The 80 x 25 text screen: cells of a CP437 byte and a colour attribute, a
// current window, a cursor and the text attribute. Pure data: the terminal
// backend presents it, tests read it back cell by cell.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kit {

inline constexpr int kScreenCols = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

// Window and cursor positions are 1-based, column first, as on the screen.
struct Rect {
  int col1, row1, col2, row2;
};

class TextScreen {
 public:
  TextScreen();

  // Absolute coordinates; a rectangle that is inverted or reaches beyond the
  // screen is ignored. The cursor moves to the window's top-left cell.
  void SetWindow(int col1, int row1, int col2, int row2);
  // Relative to the window; a position outside it is ignored.
  void CursorTo(int col, int row);
  void ClearWindow();

  // Text output at the cursor in textAttr, with wrap, scroll, CR, LF, BS, bell.
  void WriteText(std::string_view cp437);
  void WriteChar(uint8_t ch);
  void WriteNumber(long value, int width = 0);
  void WriteLine(std::string_view cp437);  // the text, then CR LF

  // Straight into the screen at (row, col) of the current window, in attr:
  // no cursor move, no wrap, no clipping at the window (stops at the screen's end).
  void WriteAt(std::string_view cp437, int row, int col, uint8_t attr);

  // Absolute coordinates; the window is neither used nor changed.
  void DrawFrame(int col1, int row1, int col2, int row2, uint8_t frameAttr, uint8_t headerAttr,
                 std::string_view header);

  uint8_t textAttr = 0x07;
  // top-left, bottom-left, top-right, bottom-right, horizontal, vertical
  std::array<uint8_t, 6> frameChars = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};

  const Rect& window() const { return window_; }
  // Cursor, relative to the window.
  int WhereX() const { return cursorCol_ - window_.col1 + 1; }
  int WhereY() const { return cursorRow_ - window_.row1 + 1; }
  // Cursor, absolute.
  int cursorCol() const { return cursorCol_; }
  int cursorRow() const { return cursorRow_; }
  bool cursorVisible = false;

  // Absolute, 1-based.
  const Cell& At(int col, int row) const { return cells_[(row - 1) * kScreenCols + (col - 1)]; }
  Cell& At(int col, int row) { return cells_[(row - 1) * kScreenCols + (col - 1)]; }
  // The characters of one screen row, as CP437 bytes.
  std::string RowText(int row) const;

  // Bells rung by WriteText since the platform last took them.
  int TakeBells();
  void Bell() { ++bells_; }

 private:
  void Scroll();
  void LineFeed();

  std::array<Cell, kScreenCols * kScreenRows> cells_{};
  Rect window_{1, 1, kScreenCols, kScreenRows};
  int cursorCol_ = 1;
  int cursorRow_ = 1;
  int bells_ = 0;
};

}  // namespace kit
