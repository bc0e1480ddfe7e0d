/*
 * Turns a tmux capture into a grid of cells that can be asked for by column and row, and counts
 * bit digits in a plain capture. The constructor walks the bytes once, carrying a pen and a
 * line-drawing switch along, also across line ends. Escape sequences change the pen, and each
 * glyph is stored with the pen as it stands at that moment.
 */
#include "e2e/captured_screen.h"

#include <cstdlib>
#include <sstream>

namespace e2e {
namespace {

struct Pen {
  int foreground = -1;
  int background = -1;
  bool bold = false;
};

// The VT100 line-drawing set, as tmux reports it between SO and SI.
std::string LineDrawingGlyph(char letter) {
  switch (letter) {
    case 'l': return "\u250C";
    case 'k': return "\u2510";
    case 'm': return "\u2514";
    case 'j': return "\u2518";
    case 'q': return "\u2500";
    case 'x': return "\u2502";
    case 't': return "\u251C";
    case 'u': return "\u2524";
    case 'w': return "\u252C";
    case 'v': return "\u2534";
    case 'n': return "\u253C";
    case 'a': return "\u2592";
    case '0': return "\u2588";
    default: return std::string(1, letter);
  }
}

// An empty item counts as 0 and an empty list becomes a single 0, so ESC[m resets the pen just
// like ESC[0m.
std::vector<int> Parameters(const std::string& text) {
  std::vector<int> values;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, ';');) values.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
  if (values.empty()) values.push_back(0);
  return values;
}

// Codes take effect from left to right. The bright colours follow the eight normal ones, so 97
// becomes 15. Codes not listed here are passed over.
void ApplySgr(Pen& pen, const std::vector<int>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    int v = p[i];
    if (v == 0) pen = Pen{};
    else if (v == 1) pen.bold = true;
    else if (v == 22) pen.bold = false;
    else if (v >= 30 && v <= 37) pen.foreground = v - 30;
    else if (v == 39) pen.foreground = -1;
    else if (v >= 40 && v <= 47) pen.background = v - 40;
    else if (v == 49) pen.background = -1;
    else if (v >= 90 && v <= 97) pen.foreground = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen.background = v - 100 + 8;
    else if ((v == 38 || v == 48) && i + 2 < p.size() && p[i + 1] == 5) {
      (v == 38 ? pen.foreground : pen.background) = p[i + 2];
      // Steps over the 5 and the colour number, which would otherwise be taken for codes
      // themselves: the 1 in 38;5;1 would switch on bold.
      i += 2;
    }
  }
}

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

CapturedScreen::CapturedScreen(const std::string& capture) {
  Pen pen;
  bool lineDrawing = false;
  // The first row has to exist before any glyph arrives, because back() needs one.
  rows_.emplace_back();
  for (size_t i = 0; i < capture.size();) {
    char c = capture[i];
    if (c == '\n') {
      rows_.emplace_back();
      ++i;
    } else if (c == '\016' || c == '\017') {  // SO, SI: line drawing on, off
      lineDrawing = c == '\016';
      ++i;
    } else if (c == '\033' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = capture.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", i + 2);
      // A sequence cut off by the end of the capture has nothing usable after it.
      if (end == std::string::npos) break;
      // Only sequences that end in 'm' set colours; others are skipped whole.
      if (capture[end] == 'm') ApplySgr(pen, Parameters(capture.substr(i + 2, end - i - 2)));
      i = end + 1;
    } else {
      size_t length = Utf8Length(static_cast<unsigned char>(c));
      // The switch affects single bytes only, so UTF-8 glyphs pass through unchanged.
      std::string glyph = lineDrawing && length == 1 ? LineDrawingGlyph(c) : capture.substr(i, length);
      rows_.back().push_back({glyph, pen.foreground, pen.background, pen.bold});
      i += length;
    }
  }
}

CapturedCell CapturedScreen::At(int col, int row) const {
  if (row < 1 || row > static_cast<int>(rows_.size())) return {};
  const auto& cells = rows_[row - 1];
  if (col < 1 || col > static_cast<int>(cells.size())) return {};
  return cells[col - 1];
}

std::string CapturedScreen::Row(int row, int cols) const {
  std::string text;
  for (int col = 1; col <= cols; ++col) text += At(col, row).glyph;
  return text;
}

int BitFieldDigits(const std::string& pane) {
  std::istringstream lines(pane);
  std::string line;
  int digits = 0;
  // Counts each '0' and '1' in these rows, whatever printed it. The rows above are read only to
  // keep the line number right.
  for (int row = 1; std::getline(lines, line) && row <= 16; ++row)
    if (row >= 5)
      for (char c : line) digits += (c == '0' || c == '1');
  return digits;
}

}  // namespace e2e
