#include "screen/main_screen.h"

#include <algorithm>

namespace screen {
namespace {

constexpr uint8_t kYellowOnCyan = 0x3E;
constexpr uint8_t kLightRedOnCyan = 0x3C;
constexpr uint8_t kLightBlueOnCyan = 0x39;
constexpr uint8_t kYellowOnGrey = 0x7E;
constexpr uint8_t kMagentaOnGrey = 0x7D;
constexpr uint8_t kBitFieldHighlight = 0x3F;

// The bit field shows 960 cells; a record of up to 1024 shows its first 960
// in place, so every cell stands where a click maps it.
constexpr int kBitFieldCells = 80 * kBitFieldRows;

// Room for the comment from column 12 to the end of row 24.
constexpr int kCommentRoom = 69;

void DrawKeyBar(core::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  s.CursorTo(1, 1);
  s.textAttr = kBlueOnGrey;
  for (int k = 1; k <= 9; ++k) {
    s.WriteText("F");
    s.WriteNumber(k);
    s.WriteText("      ");
  }
  s.WriteText("F10");
  const model::ViewOptions& v = a.view;
  s.WriteAt("Help  ", 1, 3, kYellowOnCyan);
  s.WriteAt("Write ", 1, 11, kYellowOnCyan);
  s.WriteAt("EdBit ", 1, 19, kYellowOnCyan);
  s.WriteAt("EdISO ", 1, 27, kYellowOnCyan);
  s.WriteAt("EdHex ", 1, 35, kYellowOnCyan);
  s.WriteAt(v.forwardDirection ? "-->-->" : "<--<--", 1, 43, kYellowOnCyan);
  s.WriteAt(v.positiveLogic ? "PosLog" : "NegLog", 1, 51, v.positiveLogic ? kLightRedOnCyan : kLightBlueOnCyan);
  s.WriteAt(v.lsbFirst ? "LSBiso" : "MSBrev", 1, 59, kYellowOnCyan);
  s.WriteAt("FindSE", 1, 67, kYellowOnCyan);
  s.WriteAt("Fill0", 1, 76, kYellowOnCyan);
}

void DrawStatusLine(core::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  const model::CardRecord& r = a.current();
  s.WriteAt("Buff:    Bits:     Start:     Ende:     ", 9, 1, kBlueOnGrey);
  s.WriteAt("Zeichen:     CRC:     BPI:              ", 9, 41, kBlueOnGrey);
  s.textAttr = kYellowOnCyan;
  s.CursorTo(7, 9);
  s.WriteNumber(a.currentBuffer);
  s.textAttr = kYellowOnGrey;
  const long values[] = {r.bitCount, r.decodeStart, r.decodeEnd, a.decoded.charCount};
  const int columns[] = {16, 27, 37, 50};
  for (int i = 0; i < 4; ++i) {
    s.CursorTo(columns[i], 9);
    s.WriteNumber(values[i]);
  }
  s.CursorTo(59, 9);
  s.WriteText("$" + HexText(a, a.decoded.lrc));
  s.CursorTo(68, 9);
  s.WriteNumber(a.bpi);
  s.textAttr = kMagentaOnGrey;
  s.WriteText("   ");
  s.WriteNumber(a.dispatchKey);
  s.WriteText(" ");
}

void DrawCommentLine(core::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  s.textAttr = kMagentaOnBlue;
  s.CursorTo(1, 8);
  s.WriteText("Kommentar: ");
  // A comment longer than the row (only from a loaded file) is cut at
  // column 80 so that it never runs into the status line.
  std::string_view comment = a.current().comment;
  s.WriteAt(comment.substr(0, kCommentRoom), 8, 12, kWhiteOnBlue);
}

}  // namespace

void SelectBitFieldWindow(core::Analyzer& a) {
  a.screen.SetWindow(1, kBitFieldFirstRow, 80, kBitFieldFirstRow + kBitFieldRows - 1);
  a.screen.textAttr = kWhiteOnBlue;
}

void SelectDataWindow(core::Analyzer& a) {
  a.screen.SetWindow(1, 18, 80, 24);
  a.screen.textAttr = kWhiteOnBlue;
}

void ShowPrompt(core::Analyzer& a, std::string_view text, bool waitKey) {
  kit::TextScreen& s = a.screen;
  s.SetWindow(2, 2, 79, 2);
  s.textAttr = kWhiteOnBlue;
  s.ClearWindow();
  // The line holds 78 characters. Written text that fills the last cell would
  // scroll the one-row window and blank it, so that cell is set directly.
  text = text.substr(0, 78);
  s.WriteText(text.substr(0, 77));
  if (text.size() == 78) s.WriteAt(text.substr(77), 1, 78, s.textAttr);
  if (waitKey) a.lastKey = static_cast<char>(a.console.ReadKeyCode());
}

void ShowRuler(core::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  s.SetWindow(1, 4, 80, 16);
  s.textAttr = kBlueOnGrey;
  s.CursorTo(1, 1);
  for (int i = 0; i < 8; ++i) s.WriteText("0----5----");
  SelectBitFieldWindow(a);
}

void ShowBitField(core::Analyzer& a) {
  SelectBitFieldWindow(a);
  kit::TextScreen& s = a.screen;
  const model::CardRecord& r = a.current();
  s.CursorTo(1, 1);
  const int shown = std::clamp<int>(r.bitCount, 0, kBitFieldCells);
  const int highlightEnd = r.decodeEnd + r.bitsPerChar;
  // Drawn straight into the cells: the last cell must not scroll the field.
  for (int i = 0; i < shown; ++i) {
    uint8_t attr = kWhiteOnBlue;
    if (i >= r.decodeStart) attr = kBitFieldHighlight;
    if (i >= highlightEnd) attr = kWhiteOnBlue;
    kit::Cell& cell = s.At(1 + i % 80, kBitFieldFirstRow + i / 80);
    cell = {static_cast<uint8_t>('0' + r.bits[i] % 10), attr};
  }
}

void ShowStatus(core::Analyzer& a) {
  kit::TextScreen& s = a.screen;
  s.SetWindow(1, kKeyBarRow, 80, 25);
  DrawKeyBar(a);
  DrawStatusLine(a);
  DrawCommentLine(a);
  SelectDataWindow(a);
}

std::string HexText(const core::Analyzer& a, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (a.current().bitsPerChar > 4) text += kDigits[value >> 4];
  text += kDigits[value & 0x0F];
  return text;
}

}  // namespace screen
