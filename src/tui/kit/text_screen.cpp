/*
 * Keeps the screen's cells and moves a cursor through the current window. Text output runs through
 * WriteChar, which wraps at the right edge and calls LineFeed, which scrolls the window at its
 * bottom. WriteAt and DrawFrame store cells directly and leave the cursor alone. The cursor is
 * held in absolute coordinates and stays inside the window, which is what lets WriteChar store
 * without a range check.
 */
#include "tui/kit/text_screen.h"

#include <algorithm>
#include <utility>

namespace kit {

TextScreen::TextScreen() = default;

void TextScreen::SetWindow(int col1, int row1, int col2, int row2) {
  if (col1 < 1 || row1 < 1 || col1 > col2 || row1 > row2 || col2 > kScreenCols || row2 > kScreenRows) return;
  window_ = {col1, row1, col2, row2};
  cursorCol_ = col1;
  cursorRow_ = row1;
}

// In a window starting at column 3, column 2 means 3 + 2 - 1 = 4. If either coordinate is outside,
// neither changes.
void TextScreen::CursorTo(int col, int row) {
  int c = window_.col1 + col - 1;
  int r = window_.row1 + row - 1;
  if (col < 1 || row < 1 || c > window_.col2 || r > window_.row2) return;
  cursorCol_ = c;
  cursorRow_ = r;
}

void TextScreen::ClearWindow() {
  for (int r = window_.row1; r <= window_.row2; ++r)
    for (int c = window_.col1; c <= window_.col2; ++c) At(c, r) = {' ', textAttr};
  cursorCol_ = window_.col1;
  cursorRow_ = window_.row1;
}

void TextScreen::Scroll() {
  // Goes from the top down, because each row takes the one below before that row is overwritten.
  for (int r = window_.row1; r < window_.row2; ++r)
    for (int c = window_.col1; c <= window_.col2; ++c) At(c, r) = At(c, r + 1);
  for (int c = window_.col1; c <= window_.col2; ++c) At(c, window_.row2) = {' ', textAttr};
}

// Keeps the column, which is why WriteLine sends CR as well.
void TextScreen::LineFeed() {
  if (cursorRow_ < window_.row2)
    ++cursorRow_;
  else
    Scroll();
}

void TextScreen::WriteChar(uint8_t ch) {
  switch (ch) {
    case '\r':
      cursorCol_ = window_.col1;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      // Only steps back; the character there stays.
      if (cursorCol_ > window_.col1) --cursorCol_;
      return;
    case 7:
      Bell();
      return;
    default:
      break;
  }
  At(cursorCol_, cursorRow_) = {ch, textAttr};
  // Wraps as soon as the last column is filled, so a character in the window's bottom right cell
  // scrolls at once.
  if (++cursorCol_ > window_.col2) {
    cursorCol_ = window_.col1;
    LineFeed();
  }
}

void TextScreen::WriteText(std::string_view cp437) {
  for (char c : cp437) WriteChar(static_cast<uint8_t>(c));
}

void TextScreen::WriteNumber(long value, int width) {
  std::string digits = std::to_string(value);
  // Pads on the left and never cuts: 7 in width 3 becomes two blanks and "7".
  if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), ' ');
  WriteText(digits);
}

void TextScreen::WriteLine(std::string_view cp437) {
  WriteText(cp437);
  WriteText("\r\n");
}

void TextScreen::WriteAt(std::string_view cp437, int row, int col, uint8_t attr) {
  // Both positions count from 1, hence the - 2: row 2, column 1 of the full window gives offset
  // 80.
  long offset = static_cast<long>(window_.row1 + row - 2) * kScreenCols + (window_.col1 + col - 2);
  for (char c : cp437) {
    if (offset >= 0 && offset < static_cast<long>(cells_.size())) cells_[offset] = {static_cast<uint8_t>(c), attr};
    ++offset;
  }
}

void TextScreen::DrawFrame(int col1, int row1, int col2, int row2, uint8_t frameAttr, uint8_t headerAttr,
                           std::string_view header) {
  col1 = std::max(col1, 1);
  row1 = std::max(row1, 1);
  col2 = std::min(col2, kScreenCols);
  row2 = std::min(row2, kScreenRows);
  if (col1 >= col2 || row1 >= row2) return;
  const auto [topLeft, bottomLeft, topRight, bottomRight, horizontal, vertical] = frameChars;
  for (int c = col1 + 1; c < col2; ++c) {
    At(c, row1) = {horizontal, frameAttr};
    At(c, row2) = {horizontal, frameAttr};
  }
  for (int r = row1 + 1; r < row2; ++r) {
    At(col1, r) = {vertical, frameAttr};
    At(col2, r) = {vertical, frameAttr};
  }
  At(col1, row1) = {topLeft, frameAttr};
  At(col2, row1) = {topRight, frameAttr};
  At(col1, row2) = {bottomLeft, frameAttr};
  At(col2, row2) = {bottomRight, frameAttr};
  if (header.empty()) return;
  int w = col2 - col1 + 1;
  // Leaves the corners free. "Hilfe" on an 80-column frame starts at 1 + (80 - 5) / 2 = 38.
  header = header.substr(0, w - 2);
  int start = col1 + (w - static_cast<int>(header.size())) / 2;
  for (size_t i = 0; i < header.size(); ++i) At(start + static_cast<int>(i), row1) = {static_cast<uint8_t>(header[i]), headerAttr};
}

std::string TextScreen::RowText(int row) const {
  std::string text;
  for (int c = 1; c <= kScreenCols; ++c) text += static_cast<char>(At(c, row).ch);
  return text;
}

int TextScreen::TakeBells() { return std::exchange(bells_, 0); }

}  // namespace kit
