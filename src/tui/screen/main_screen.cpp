#include "tui/screen/main_screen.h"

#include <algorithm>

namespace screen {
namespace {

// The comment stands from column 12 to the end of row 24.
constexpr int kCommentCol = 12;
constexpr int kCommentRoom = kLastCol - kCommentCol + 1;

void DrawKeyBar(kit::TextScreen& s, const KeyBarSlots& keyBar) {
  s.CursorTo(1, 1);
  s.textAttr = kBlueOnGrey;
  for (int k = 1; k <= 9; ++k) {
    s.WriteText("F");
    s.WriteNumber(k);
    s.WriteText("      ");
  }
  s.WriteText("F10");
  // Each label follows its "Fn"; F10's name is a column wider.
  for (size_t k = 0; k < keyBar.size(); ++k) {
    const int col = 1 + static_cast<int>(k) * kKeyBarSlotWidth + (k + 1 < keyBar.size() ? 2 : 3);
    s.WriteAt(keyBar[k].text, 1, col, keyBar[k].attr);
  }
}

void DrawStatusLine(kit::TextScreen& s, const StatusView& status) {
  const model::CardRecord& r = status.record;
  s.WriteAt("Buff:    Bits:     Start:     Ende:     ", 9, 1, kBlueOnGrey);
  s.WriteAt("Zeichen:     CRC:     BPI:              ", 9, 41, kBlueOnGrey);
  s.textAttr = kBufferNumber;
  s.CursorTo(7, 9);
  s.WriteNumber(status.bufferNumber);
  s.textAttr = kStatusFigure;
  const long values[] = {r.bitCount, r.decodeStart, r.decodeEnd, status.decoded.charCount};
  const int columns[] = {16, 27, 37, 50};
  for (int i = 0; i < 4; ++i) {
    s.CursorTo(columns[i], 9);
    s.WriteNumber(values[i]);
  }
  s.CursorTo(59, 9);
  s.WriteText("$" + HexText(r.bitsPerChar, status.decoded.lrc));
  s.CursorTo(68, 9);
  s.WriteNumber(status.bpi);
  s.textAttr = kLastCode;
  s.WriteText("   ");
  s.WriteNumber(status.lastCode);
  s.WriteText(" ");
}

void DrawCommentLine(kit::TextScreen& s, const model::CardRecord& record) {
  s.textAttr = kMagentaOnBlue;
  s.CursorTo(1, 8);
  s.WriteText("Kommentar: ");
  // A comment longer than the row (only from a loaded file) is cut at the
  // last column so that it never runs into the status line.
  std::string_view comment = record.comment;
  s.WriteAt(comment.substr(0, kCommentRoom), 8, kCommentCol, kWhiteOnBlue);
}

}  // namespace

void SelectBitFieldWindow(kit::TextScreen& s) {
  s.SetWindow(kFirstCol, kBitFieldFirstRow, kLastCol, kBitFieldLastRow);
  s.textAttr = kWhiteOnBlue;
}

void SelectDataWindow(kit::TextScreen& s) {
  s.SetWindow(kFirstCol, kDataFirstRow, kLastCol, kDataLastRow);
  s.textAttr = kWhiteOnBlue;
}

void ClearBitField(kit::TextScreen& s) {
  SelectBitFieldWindow(s);
  s.ClearWindow();
}

void ClearDataWindow(kit::TextScreen& s) {
  SelectDataWindow(s);
  s.ClearWindow();
}

void ShowPrompt(kit::TextScreen& s, std::string_view text) {
  s.SetWindow(kPromptFirstCol, kPromptRow, kPromptLastCol, kPromptRow);
  s.textAttr = kWhiteOnBlue;
  s.ClearWindow();
  // The line holds 78 characters. Written text that fills the last cell would
  // scroll the one-row window and blank it, so that cell is set directly.
  text = text.substr(0, 78);
  s.WriteText(text.substr(0, 77));
  if (text.size() == 78) s.WriteAt(text.substr(77), 1, 78, s.textAttr);
}

void ShowPromptNumber(kit::TextScreen& s, int col, int16_t value) {
  s.textAttr = kWhiteOnBlue;
  s.CursorTo(col - kPromptFirstCol + 1, 1);
  s.WriteNumber(value);
  s.WriteText("   ");
}

int PromptNoteColumn(const kit::TextScreen& s) {
  for (int col = kPromptLastCol; col >= kPromptFirstCol; --col)
    if (s.At(col, kPromptRow).ch != ' ') return col + 2;
  return kPromptFirstCol;
}

void ShowPromptNote(kit::TextScreen& s, int column, std::string_view note) {
  for (int col = column; col <= kPromptLastCol; ++col) {
    const size_t at = static_cast<size_t>(col - column);
    const char ch = at < note.size() ? note[at] : ' ';
    s.At(col, kPromptRow) = {static_cast<uint8_t>(ch), kWhiteOnBlue};
  }
}

void ShowRuler(kit::TextScreen& s) {
  s.SetWindow(kFirstCol, kRulerRow, kLastCol, kBitFieldLastRow);
  s.textAttr = kBlueOnGrey;
  s.CursorTo(1, 1);
  for (int i = 0; i < kLastCol / 10; ++i) s.WriteText("0----5----");
  SelectBitFieldWindow(s);
}

void ShowBitField(kit::TextScreen& s, const model::CardRecord& r) {
  SelectBitFieldWindow(s);
  s.CursorTo(1, 1);
  // A record of up to 1024 cells shows its first 960 in place, so every cell
  // stands where a click maps it.
  const int shown = std::clamp<int>(r.bitCount, 0, kBitFieldCells);
  const int highlightEnd = r.decodeEnd + r.bitsPerChar;
  // Drawn straight into the cells: the last cell must not scroll the field.
  for (int i = 0; i < shown; ++i) {
    uint8_t attr = kWhiteOnBlue;
    if (i >= r.decodeStart) attr = kBitFieldHighlight;
    if (i >= highlightEnd) attr = kWhiteOnBlue;
    const Place place = BitCellPlace(i);
    kit::Cell& cell = s.At(place.col, place.row);
    cell = {static_cast<uint8_t>('0' + r.bits[i] % 10), attr};
  }
}

void ShowLoopCounts(kit::TextScreen& s, const LoopCountsView& counts) {
  SelectBitFieldWindow(s);
  s.CursorTo(1, kBitFieldRows);
  s.WriteText("Startpuls-Loops: ");
  s.WriteNumber(counts.startPulseLoops);
  s.WriteText("  Bit0-Loops: ");
  s.WriteNumber(counts.bit0Loops);
  s.WriteText("  Bit1-Loops: ");
  s.WriteNumber(counts.bit1Loops);
  const int rest = s.window().col2 - s.cursorCol() + 1;
  if (rest > 0) s.WriteAt(std::string(rest, ' '), s.WhereY(), s.WhereX(), s.textAttr);
}

void ShowStatus(kit::TextScreen& s, const StatusView& status) {
  s.SetWindow(kFirstCol, kKeyBarRow, kLastCol, kStatusRow);
  DrawKeyBar(s, status.keyBar);
  DrawStatusLine(s, status);
  DrawCommentLine(s, status.record);
  SelectDataWindow(s);
}

std::string HexText(int16_t bitsPerChar, uint8_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  if (bitsPerChar > 4) text += kDigits[value >> 4];
  text += kDigits[value & 0x0F];
  return text;
}

}  // namespace screen
